#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <utility>

namespace parlovox::sim {

/// One trace line: a JSON object whose keys keep the order they are added in.
class TraceLine {
public:
    explicit TraceLine(const char* type) { Add("t", QString::fromLatin1(type)); }

    TraceLine& Add(const char* key, const QString& value);
    TraceLine& Add(const char* key, const char* value) {
        return Add(key, QString::fromUtf8(value));
    }
    TraceLine& Add(const char* key, qint64 value);
    TraceLine& Add(const char* key, int value) { return Add(key, qint64(value)); }
    TraceLine& Add(const char* key, bool value);

    [[nodiscard]] QByteArray Json() const { return m_json + '}'; }

private:
    void Key(const char* key);
    QByteArray m_json = "{";
    bool m_first = true;
};

/// A JSON string literal for any text; unpaired surrogates are written as \u escapes.
[[nodiscard]] QByteArray JsonString(const QString& text);

/// Where trace lines go, one per line, flushed as they come.
class TraceSink {
public:
    explicit TraceSink(std::FILE* out) : m_out(out) {}
    void Write(const TraceLine& line);

private:
    std::FILE* m_out;
};

}  // namespace parlovox::sim
