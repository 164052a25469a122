#include "platform/messenger/purple/HistoryText.h"

#include "platform/messenger/purple/MessageText.h"

#include <algorithm>

namespace parlovox::platform::purple {

void HistoryText::AppendMessage(QStringView displayName, QStringView plainText) {
    const QString name = SingleLineName(displayName);
    qsizetype breaks = 0;
    for (const QChar c : plainText)
        if (c == u'\n' || c == u'\r') ++breaks;
    // Reserving grows the text geometrically, so appending stays amortised constant per
    // character however long the conversation gets.
    const qsizetype needed = text_.size() + 4 + name.size() + plainText.size() + breaks;
    if (needed > text_.capacity()) text_.reserve(std::max(needed, text_.capacity() * 2));
    text_.append(u"\r\n");
    text_.append(name);
    text_.append(u"\r\n");
    qsizetype start = 0;
    for (qsizetype i = 0; i < plainText.size(); ++i) {
        // Any line break of the text (LF, CR LF or a lone CR) separates two lines.
        if (plainText[i] != u'\n' && plainText[i] != u'\r') continue;
        text_.append(plainText.sliced(start, i - start));
        text_.append(u"\r\n");
        if (plainText[i] == u'\r' && i + 1 < plainText.size() && plainText[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    text_.append(plainText.sliced(start));
}

void HistoryText::AppendHtmlMessage(QStringView displayName, QStringView html) {
    AppendMessage(displayName, HtmlToPlainText(html));
}

}  // namespace parlovox::platform::purple
