#pragma once

#include <QString>
#include <QStringView>

namespace parlovox::platform::purple {

/// The history text of one conversation, built as its messages are written: each message
/// appends CR LF, the sender's display name, CR LF, and the message's lines joined by LF alone
/// (AppendHistoryMessage), so that no line a participant writes can pass for a header.
/// It only ever grows, and each message costs time in proportion to its own length, so a
/// conversation of any length is built in linear time. Reading it shares the text (no copy).
class HistoryText {
public:
    /// Appends a message of plain text (lines separated by LF, CR LF or CR). The name is made
    /// one line (SingleLineName) so that it is exactly one header line.
    void AppendMessage(QStringView displayName, QStringView plainText);

    /// Appends a message whose body is libpurple HTML: at most kMaxMessageLength characters of
    /// its text.
    void AppendHtmlMessage(QStringView displayName, QStringView html);

    [[nodiscard]] const QString& Text() const { return text_; }

private:
    QString text_;
};

}  // namespace parlovox::platform::purple
