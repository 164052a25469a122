#include "updater/VersionReader.h"

#include <algorithm>

namespace parlovox::updater {
namespace {

constexpr QByteArrayView HeaderEnd = "\r\n\r\n";

}  // namespace

std::optional<QByteArray> VersionReader::Examine(const QByteArray& arrival) {
    // Where the body begins in this arrival: 0 when the header ended in an earlier one,
    // nothing while the header goes on.
    std::optional<qsizetype> bodyStart;
    if (m_headerEnded) {
        bodyStart = 0;
    } else {
        const QByteArray joined = m_headerTail + arrival;
        const qsizetype end = joined.indexOf(HeaderEnd);
        if (end >= 0) {
            m_headerEnded = true;
            bodyStart = std::max<qsizetype>(0, end + HeaderEnd.size() - m_headerTail.size());
        } else {
            m_headerTail = joined.right(HeaderEnd.size() - 1);
        }
    }

    if (arrival.isEmpty() || !arrival.endsWith('%')) return std::nullopt;
    // An arrival that holds a header end of its own is read from its first one. One whose
    // header came in earlier arrivals is the body from its start: the whole arrival.
    const qsizetype ownEnd = arrival.indexOf(HeaderEnd);
    if (ownEnd >= 0) bodyStart = ownEnd + HeaderEnd.size();
    // A "%" before any header end is no answer of the web server's: ignored.
    if (!bodyStart) return std::nullopt;
    return arrival.mid(*bodyStart, arrival.size() - 1 - *bodyStart);
}

}  // namespace parlovox::updater
