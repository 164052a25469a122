#pragma once

#include <QString>
#include <QStringView>

namespace parlovox::platform {

/// Appends one message to a conversation's history text the way every adapter writes it: CR LF,
/// the header line, CR LF, then the message's text with each of its line breaks (CR LF, CR or
/// LF) written as LF alone.
///
/// The reader cuts the history at CR LF and takes the start of each piece for a header that may
/// name a participant. A message whose own lines were joined by CR LF could start one of them
/// with another participant's name and be read in that participant's voice; with LF alone no
/// line of a message ever starts a piece, while a balloon still shows its line breaks. A line
/// break in the header (which a caller should not give) becomes a space for the same reason.
inline void AppendHistoryMessage(QString& history, QStringView header, QStringView text) {
    history.append(u"\r\n");
    const qsizetype headerStart = history.size();
    history.append(header);
    for (qsizetype i = headerStart; i < history.size(); ++i)
        if (history[i] == u'\r' || history[i] == u'\n') history[i] = u' ';
    history.append(u"\r\n");
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') continue;
        history.append(text.sliced(start, i - start));
        history.append(u'\n');
        if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    history.append(text.sliced(start));
}

}  // namespace parlovox::platform
