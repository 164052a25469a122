#include "charserver/charfile/ByteCursor.h"

#include <QtEndian>

#include <string>

namespace parlovox::platform::charfile {
namespace {

// Far more than any real string; a longer count is damage, not text.
constexpr quint32 MaxStringUnits = 0x100000;

}  // namespace

ByteCursor::ByteCursor(QByteArrayView file, Locator block, const char* what)
    : m_file(file), m_pos(0), m_end(0) {
    // 64-bit sum: a 32-bit offset plus a 32-bit size cannot overflow it.
    const quint64 end = quint64(block.Offset) + quint64(block.Size);
    if (end > quint64(file.size())) {
        throw CharFileError(std::string("the character file is damaged: ") + what +
                            " lies outside the file");
    }
    m_pos = qsizetype(block.Offset);
    m_end = qsizetype(end);
}

void ByteCursor::Fail(const char* what) const {
    throw CharFileError(std::string("the character file is damaged: ") + what + " at offset " +
                        std::to_string(m_pos));
}

const char* ByteCursor::Take(qsizetype n, const char* what) {
    if (n > m_end - m_pos) Fail(what);
    const char* bytes = m_file.data() + m_pos;
    m_pos += n;
    return bytes;
}

quint16 ByteCursor::U16(const char* what) {
    return qFromLittleEndian<quint16>(Take(2, what));
}

quint32 ByteCursor::U32(const char* what) {
    return qFromLittleEndian<quint32>(Take(4, what));
}

Guid ByteCursor::ReadGuid(const char* what) {
    const char* bytes = Take(16, what);
    Guid guid;
    for (int i = 0; i < 16; ++i)
        guid[size_t(i)] = quint8(bytes[i]);
    return guid;
}

Locator ByteCursor::ReadLocator(const char* what) {
    Locator locator;
    locator.Offset = U32(what);
    locator.Size = U32(what);
    return locator;
}

QString ByteCursor::String(const char* what) {
    const quint32 units = U32(what);
    if (units == 0) return {};
    if (units > MaxStringUnits) Fail(what);
    // The units and the terminator; the bound check comes before any allocation.
    const char* bytes = Take(qsizetype(units) * 2 + 2, what);
    QString text(qsizetype(units), Qt::Uninitialized);
    for (quint32 i = 0; i < units; ++i)
        text[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(bytes + 2 * i));
    return text;
}

qsizetype ByteCursor::Skip(quint64 n, const char* what) {
    if (n > quint64(m_end - m_pos)) Fail(what);
    const qsizetype start = m_pos;
    m_pos += qsizetype(n);
    return start;
}

qsizetype ByteCursor::Count(quint64 count, qsizetype minItemSize, const char* what) const {
    if (count > quint64(Remaining()) / quint64(minItemSize)) Fail(what);
    return qsizetype(count);
}

}  // namespace parlovox::platform::charfile
