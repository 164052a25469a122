#pragma once

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharacterData.h"

#include <QByteArrayView>
#include <QString>

namespace parlovox::platform::charfile {

/// A block of the file: an absolute offset and a size.
struct Locator {
    quint32 Offset = 0;
    quint32 Size = 0;
};

/// Reads little-endian fields from one block of a file and never passes the block's end:
/// any read beyond it throws CharFileError naming what was being read.
class ByteCursor {
public:
    /// A cursor over the whole file.
    explicit ByteCursor(QByteArrayView file) : m_file(file), m_pos(0), m_end(file.size()) {}
    /// A cursor over one block; throws when the block does not lie inside the file.
    ByteCursor(QByteArrayView file, Locator block, const char* what);

    [[nodiscard]] quint8 U8(const char* what) { return quint8(Take(1, what)[0]); }
    [[nodiscard]] quint16 U16(const char* what);
    [[nodiscard]] quint32 U32(const char* what);
    [[nodiscard]] qint16 I16(const char* what) { return qint16(U16(what)); }
    [[nodiscard]] qint32 I32(const char* what) { return qint32(U32(what)); }
    [[nodiscard]] Guid ReadGuid(const char* what);
    [[nodiscard]] Locator ReadLocator(const char* what);
    /// A count followed by UTF-16 code units and, when the count is not 0, a terminator.
    [[nodiscard]] QString String(const char* what);
    /// Skips n bytes and returns the absolute offset where they start.
    qsizetype Skip(quint64 n, const char* what);

    /// A count of items that each take at least minItemSize bytes; throws when that many
    /// items cannot fit in what is left, so that no list is ever sized beyond the file.
    [[nodiscard]] qsizetype Count(quint64 count, qsizetype minItemSize, const char* what) const;

    [[nodiscard]] qsizetype Position() const { return m_pos; }
    [[nodiscard]] qsizetype Remaining() const { return m_end - m_pos; }

    /// Throws the error for damaged data at the cursor's position.
    [[noreturn]] void Fail(const char* what) const;

private:
    const char* Take(qsizetype n, const char* what);

    QByteArrayView m_file;
    qsizetype m_pos;
    qsizetype m_end;
};

}  // namespace parlovox::platform::charfile
