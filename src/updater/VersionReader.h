#pragma once

#include <QByteArray>

#include <optional>

namespace parlovox::updater {

/// Finds the published version in the web site's answer. Each arrival of data is examined on
/// its own: an arrival whose last byte is "%" carries the version, which is the text after the
/// end of the HTTP header with the final "%" removed. The page is only the version and "%".
class VersionReader {
public:
    /// Examines one arrival; gives the version bytes when this arrival carries them.
    [[nodiscard]] std::optional<QByteArray> Examine(const QByteArray& arrival);

private:
    bool m_headerEnded = false;
    /// The last bytes of the header so far, to find a CR LF CR LF cut between two arrivals.
    QByteArray m_headerTail;
};

}  // namespace parlovox::updater
