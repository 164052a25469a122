#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace parlovox::http {

/// Reads an HTTP/1.0 response as it arrives, in pieces cut anywhere: the head runs up to the
/// first CR LF CR LF, the body is everything after it. The connection's close ends the body.
class ResponseReader {
public:
    struct Limits {
        /// Whether the head is kept, for its status and fields, or only read past.
        bool KeepHead = true;
        /// The most bytes kept: head, blank line and body, or the body alone when the head is
        /// not kept. A response that grows past it is no answer the reader takes, so that no
        /// server can make the program grow without bound.
        qsizetype MaxKept = 0;
    };

    enum class Outcome {
        Taken,
        /// The arrival would have taken the response past MaxKept; it was not taken, and
        /// nothing more is.
        TooLong,
    };

    explicit ResponseReader(Limits limits);

    /// Adds one arrival to the response.
    Outcome Take(QByteArrayView arrival);
    /// Forgets the response, to read a new one.
    void Clear();

    /// The first CR LF CR LF has arrived.
    [[nodiscard]] bool HeadComplete() const { return m_bodyStart >= 0; }
    [[nodiscard]] bool TooLong() const { return m_tooLong; }
    /// The head without the blank line that ends it; empty until it is complete, or when the
    /// head is not kept.
    [[nodiscard]] QByteArrayView Head() const;
    /// The body so far.
    [[nodiscard]] QByteArrayView Body() const;

    /// Whether the head says 200 OK: one of its lines but the last ends with "200 OK", letter
    /// case ignored. A status line with no header line after it therefore does not count.
    [[nodiscard]] bool StatusOk() const;
    /// The number the value of the head's Content-Length field starts with (name in any case):
    /// blanks skipped, digits with an optional decimal part, 0 when no number comes first.
    /// Nothing when the head has no such field.
    [[nodiscard]] std::optional<double> ContentLength() const;
    /// The head gives a length above 0 and fewer body bytes than that have come.
    [[nodiscard]] bool BodyShort() const;

private:
    /// Bytes that fit within the limit.
    [[nodiscard]] bool Fits(qsizetype more) const {
        return m_kept.size() + more <= m_limits.MaxKept;
    }

    Limits m_limits;
    /// The head (when kept), the blank line and the body, as they arrived.
    QByteArray m_kept;
    /// Where the body starts in m_kept; -1 until the head is complete.
    qsizetype m_bodyStart = -1;
    /// Where the blank line starts in m_kept once the head is complete and kept.
    qsizetype m_headEnd = 0;
    /// The last bytes of a head that is not kept, to find a CR LF CR LF cut between arrivals.
    QByteArray m_headTail;
    bool m_tooLong = false;
};

}  // namespace parlovox::http
