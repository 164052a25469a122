#include "http/ResponseReader.h"

#include <algorithm>

namespace parlovox::http {
namespace {

constexpr QByteArrayView HeadEnd = "\r\n\r\n";
/// Looked for in the lower-cased head.
constexpr QByteArrayView StatusOkLine = "200 ok\r\n";
constexpr QByteArrayView ContentLengthField = "\r\ncontent-length:";

/// The number text starts with: leading spaces and tabs skipped, then digits with an optional
/// decimal part; reading stops at the first character that is not part of it. 0 when there is
/// no number.
double LeadingNumber(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    const qsizetype start = at;
    const auto isDigit = [&text](qsizetype i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    while (isDigit(at)) {
        ++at;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (isDigit(at)) {
            ++at;
        }
    }
    bool ok = false;
    const double value = text.sliced(start, at - start).toByteArray().toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

ResponseReader::ResponseReader(Limits limits) : m_limits(limits) {}

ResponseReader::Outcome ResponseReader::Take(QByteArrayView arrival) {
    if (m_tooLong) return Outcome::TooLong;
    if (arrival.isEmpty()) return Outcome::Taken;
    const auto tooLong = [this] {
        m_tooLong = true;
        return Outcome::TooLong;
    };

    if (HeadComplete()) {
        if (!Fits(arrival.size())) return tooLong();
        m_kept.append(arrival);
        return Outcome::Taken;
    }
    if (m_limits.KeepHead) {
        if (!Fits(arrival.size())) return tooLong();
        // A blank line cut between two arrivals starts at most three bytes back.
        const qsizetype searchFrom = std::max<qsizetype>(0, m_kept.size() - 3);
        m_kept.append(arrival);
        const qsizetype end = m_kept.indexOf(HeadEnd, searchFrom);
        if (end >= 0) {
            m_headEnd = end;
            m_bodyStart = end + HeadEnd.size();
        }
        return Outcome::Taken;
    }

    // The head itself is not kept, only enough of its end to find a blank line cut between
    // two arrivals.
    QByteArray joined = m_headTail;
    joined.append(arrival);
    const qsizetype end = joined.indexOf(HeadEnd);
    if (end < 0) {
        m_headTail = joined.right(HeadEnd.size() - 1);
        return Outcome::Taken;
    }
    const QByteArrayView body = QByteArrayView(joined).sliced(end + HeadEnd.size());
    if (!Fits(body.size())) return tooLong();
    m_headTail.clear();
    m_kept = body.toByteArray();
    m_bodyStart = 0;
    return Outcome::Taken;
}

void ResponseReader::Clear() {
    m_kept.clear();
    m_bodyStart = -1;
    m_headEnd = 0;
    m_headTail.clear();
    m_tooLong = false;
}

QByteArrayView ResponseReader::Head() const {
    if (!HeadComplete() || !m_limits.KeepHead) return {};
    return QByteArrayView(m_kept).first(m_headEnd);
}

QByteArrayView ResponseReader::Body() const {
    if (!HeadComplete()) return {};
    return QByteArrayView(m_kept).sliced(m_bodyStart);
}

bool ResponseReader::StatusOk() const {
    return Head().toByteArray().toLower().contains(StatusOkLine);
}

std::optional<double> ResponseReader::ContentLength() const {
    const QByteArray head = Head().toByteArray().toLower();
    const qsizetype field = head.indexOf(ContentLengthField);
    if (field < 0) return std::nullopt;
    // The number ends at the line's CR at the latest.
    return LeadingNumber(QByteArrayView(head).sliced(field + ContentLengthField.size()));
}

bool ResponseReader::BodyShort() const {
    const std::optional<double> length = ContentLength();
    return length && *length > 0 && static_cast<double>(Body().size()) < *length;
}

}  // namespace parlovox::http
