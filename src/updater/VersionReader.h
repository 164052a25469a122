#pragma once

#include "http/ResponseReader.h"

#include <QByteArray>

namespace parlovox::updater {

/// Finds the published version in the web site's answer, which may arrive in any number of
/// pieces. The answer's body is kept across arrivals; whenever the text received so far ends
/// with "%", the version is the text after the end of the HTTP header with that final "%"
/// removed. The page is only the version and "%".
class VersionReader {
public:
    /// The most of the body that is kept: the version and its "%". A body that grows past it
    /// is no version page, so nothing the server sends can make the program grow.
    static constexpr qsizetype MaxBody = 4096;

    enum class Outcome {
        /// Nothing to decide yet: more may come.
        Waiting,
        /// The text so far ends with "%" after the header: Version() holds the version.
        Found,
        /// The body went past MaxBody without a version.
        TooLong,
    };

    /// Adds one arrival to the answer and says what the answer holds now. Once Found or
    /// TooLong, it stays so.
    [[nodiscard]] Outcome Examine(const QByteArray& arrival);
    /// The version bytes once Examine() has given Found.
    [[nodiscard]] const QByteArray& Version() const { return m_version; }

private:
    /// The header is only read past; the body is kept.
    http::ResponseReader m_answer{{.KeepHead = false, .MaxKept = MaxBody}};
    bool m_found = false;
    QByteArray m_version;
};

}  // namespace parlovox::updater
