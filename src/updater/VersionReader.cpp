#include "updater/VersionReader.h"

namespace parlovox::updater {

VersionReader::Outcome VersionReader::Examine(const QByteArray& arrival) {
    // Once decided, the answer stays decided: what follows is not looked at.
    if (m_found) return Outcome::Found;
    if (m_answer.Take(arrival) == http::ResponseReader::Outcome::TooLong) return Outcome::TooLong;
    // The received text ends with this arrival's last byte. A "%" before any header end is no
    // answer of the web server's: the wait goes on.
    if (!m_answer.HeadComplete() || !arrival.endsWith('%')) return Outcome::Waiting;
    m_version = m_answer.Body().chopped(1).toByteArray();
    m_found = true;
    return Outcome::Found;
}

}  // namespace parlovox::updater
