#include "sim/Trace.h"

namespace parlovox::sim {

QByteArray JsonString(const QString& text) {
    QByteArray out = "\"";
    const auto escape = [&out](char16_t unit) {
        out += "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
            case u'"':
                out += "\\\"";
                continue;
            case u'\\':
                out += "\\\\";
                continue;
            case u'\n':
                out += "\\n";
                continue;
            case u'\r':
                out += "\\r";
                continue;
            case u'\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7f) {
            escape(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text.at(i + 1).isLowSurrogate()) {
            out += QString(text.constData() + i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            escape(c);
        } else {
            out += QString(QChar(c)).toUtf8();
        }
    }
    return out + '"';
}

void TraceLine::Key(const char* key) {
    if (!m_first) m_json += ',';
    m_first = false;
    m_json += '"';
    m_json += key;
    m_json += "\":";
}

TraceLine& TraceLine::Add(const char* key, const QString& value) {
    Key(key);
    m_json += JsonString(value);
    return *this;
}

TraceLine& TraceLine::Add(const char* key, qint64 value) {
    Key(key);
    m_json += QByteArray::number(value);
    return *this;
}

TraceLine& TraceLine::Add(const char* key, bool value) {
    Key(key);
    m_json += value ? "true" : "false";
    return *this;
}

void TraceSink::Write(const TraceLine& line) {
    const QByteArray json = line.Json();
    std::fwrite(json.constData(), 1, size_t(json.size()), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

}  // namespace parlovox::sim
