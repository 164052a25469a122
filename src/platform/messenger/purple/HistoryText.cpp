#include "platform/messenger/purple/HistoryText.h"

#include "platform/messenger/HistoryFormat.h"
#include "platform/messenger/purple/MessageText.h"

#include <algorithm>

namespace parlovox::platform::purple {

void HistoryText::AppendMessage(QStringView displayName, QStringView plainText) {
    const QString name = SingleLineName(displayName);
    // Reserving grows the text geometrically, so appending stays amortised constant per
    // character however long the conversation gets.
    const qsizetype needed = text_.size() + 4 + name.size() + plainText.size();
    if (needed > text_.capacity()) text_.reserve(std::max(needed, text_.capacity() * 2));
    AppendHistoryMessage(text_, name, plainText);
}

void HistoryText::AppendHtmlMessage(QStringView displayName, QStringView html) {
    AppendMessage(displayName, HtmlToPlainText(html));
}

}  // namespace parlovox::platform::purple
