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
    // Markup takes room too: the text of a message that is kept is seldom a tenth of its HTML.
    const qsizetype htmlRead = std::min(html.size(), 10 * kMaxMessageLength);
    QString text = HtmlToPlainText(html.first(htmlRead));
    if (text.size() > kMaxMessageLength || htmlRead < html.size()) {
        qsizetype length = std::min(text.size(), kMaxMessageLength);
        if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
        text.truncate(length);
        text.append(u'\u2026');
    }
    AppendMessage(displayName, text);
}

}  // namespace parlovox::platform::purple
