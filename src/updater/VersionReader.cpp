#include "updater/VersionReader.h"

namespace parlovox::updater {
namespace {

constexpr QByteArrayView HeaderEnd = "\r\n\r\n";

}  // namespace

VersionReader::Outcome VersionReader::Examine(const QByteArray& arrival) {
    // Once decided, the answer stays decided: what follows is not looked at.
    if (m_found) return Outcome::Found;
    if (m_body.size() > MaxBody) return Outcome::TooLong;
    if (arrival.isEmpty()) return Outcome::Waiting;
    if (m_headerEnded) {
        m_body += arrival;
    } else {
        // The header itself is not kept, only enough of its end to find a separator that is
        // cut between two arrivals.
        const QByteArray joined = m_headerTail + arrival;
        const qsizetype end = joined.indexOf(HeaderEnd);
        if (end >= 0) {
            m_headerEnded = true;
            m_headerTail.clear();
            m_body = joined.sliced(end + HeaderEnd.size());
        } else {
            m_headerTail = joined.right(HeaderEnd.size() - 1);
        }
    }
    if (m_body.size() > MaxBody) return Outcome::TooLong;
    // The received text ends with this arrival's last byte. A "%" before any header end is no
    // answer of the web server's: the wait goes on.
    if (!m_headerEnded || !arrival.endsWith('%')) return Outcome::Waiting;
    m_version = m_body.chopped(1);
    m_found = true;
    return Outcome::Found;
}

}  // namespace parlovox::updater
