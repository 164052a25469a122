#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable failure messages: Qt strings printed as quoted text with CR and LF spelled out.

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    QByteArray shown = bytes;
    shown.replace("\r", "\\r").replace("\n", "\\n");
    *out << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QString& text, std::ostream* out) {
    PrintTo(text.toUtf8(), out);
}
