#include "charserver/charfile/ImageCodec.h"

#include "charserver/charfile/CharFileError.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace parlovox::platform::charfile {
namespace {

// Distance classes: the prefix of 1-bits selects the width of the distance field and what is
// added to it. The last class also lengthens the copy by one, and its all-ones field ends the
// stream.
constexpr int DistanceBits[4] = {6, 9, 12, 20};
constexpr quint32 DistanceAdd[4] = {1, 65, 577, 4673};
constexpr quint32 EndMarker = 0xFFFFF;
constexpr int MaxLengthBits = 11;
constexpr qsizetype MaxLength = 4096;
constexpr qsizetype MaxDistance = 4673 + 0xFFFFE;
// The longest copy (4096 bytes) costs 31 bits, so no stream yields more than 1057 bytes per
// input byte; a claimed size beyond that is refused before any memory is taken for it.
constexpr qsizetype MaxBytesPerInputByte = 1060;

[[noreturn]] void Damaged(const char* what) {
    throw CharFileError(std::string("the character file is damaged: ") + what);
}

/// Reads bits least-significant first; bits beyond the end read as 1, so that running off
/// the data decodes as the end marker.
class BitReader {
public:
    explicit BitReader(QByteArrayView bits) : m_data(bits) {}

    quint32 Bits(int count) {
        const qsizetype byte = qsizetype(m_pos >> 3);
        quint32 window = 0;
        for (int i = 0; i < 4; ++i) {
            const qsizetype at = byte + i;
            const quint32 value = at < m_data.size() ? quint8(m_data[at]) : 0xFFu;
            window |= value << (8 * i);
        }
        m_pos += quint64(count);
        const int shift = int((m_pos - quint64(count)) & 7);
        return (window >> shift) & ((1u << count) - 1u);
    }
    bool Bit() { return Bits(1) != 0; }

private:
    QByteArrayView m_data;
    quint64 m_pos = 0;
};

/// Writes bits least-significant first.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}

    void Put(quint32 value, int count) {
        for (int i = 0; i < count; ++i) {
            if ((value >> i) & 1u) m_acc |= quint8(1u << m_filled);
            if (++m_filled == 8) Flush();
        }
    }
    /// Fills the last byte with 1-bits.
    void PadWithOnes() {
        while (m_filled != 0)
            Put(1, 1);
    }

private:
    void Flush() {
        m_out.append(char(m_acc));
        m_acc = 0;
        m_filled = 0;
    }
    QByteArray& m_out;
    quint8 m_acc = 0;
    int m_filled = 0;
};

void PutLength(BitWriter& bits, qsizetype length, int bonus) {
    const quint32 r = quint32(length - 2 - bonus);
    int n = 0;
    while (n < MaxLengthBits && r >= (2u << n) - 1u)
        ++n;
    bits.Put((1u << n) - 1u, n);  // n ones
    bits.Put(0, 1);
    bits.Put(r - ((1u << n) - 1u), n);
}

void PutMatch(BitWriter& bits, qsizetype distance, qsizetype length) {
    bits.Put(1, 1);
    for (int cls = 0; cls < 4; ++cls) {
        const quint32 field = quint32(distance) - DistanceAdd[cls];
        if (cls == 3 || field < (1u << DistanceBits[cls])) {
            bits.Put((1u << cls) - 1u, cls);  // cls ones
            if (cls < 3) bits.Put(0, 1);
            bits.Put(field, DistanceBits[cls]);
            PutLength(bits, length, cls == 3 ? 1 : 0);
            return;
        }
    }
}

}  // namespace

QByteArray Decompress(QByteArrayView stream, qsizetype expectedSize) {
    if (stream.isEmpty() || stream[0] != '\0') Damaged("compressed data does not start with 0");
    if (expectedSize < 0 || expectedSize / MaxBytesPerInputByte > stream.size())
        Damaged("compressed data is too short for its size");
    QByteArray out(expectedSize, Qt::Uninitialized);
    char* const o = out.data();
    qsizetype size = 0;
    BitReader bits(stream.sliced(1));
    for (;;) {
        if (!bits.Bit()) {
            if (size == expectedSize) Damaged("compressed data is longer than its image");
            o[size++] = char(bits.Bits(8));
            continue;
        }
        int cls = 0;
        while (cls < 3 && bits.Bit())
            ++cls;
        const quint32 field = bits.Bits(DistanceBits[cls]);
        if (cls == 3 && field == EndMarker) break;
        const qsizetype distance = qsizetype(field) + DistanceAdd[cls];
        int n = 0;
        while (bits.Bit()) {
            if (++n > MaxLengthBits) Damaged("compressed data has a bad length");
        }
        const qsizetype length =
            2 + (cls == 3 ? 1 : 0) + ((qsizetype(1) << n) - 1) + qsizetype(bits.Bits(n));
        if (distance > size) Damaged("compressed data refers before its start");
        if (length > expectedSize - size) Damaged("compressed data is longer than its image");
        for (qsizetype i = 0; i < length; ++i, ++size)
            o[size] = o[size - distance];
    }
    if (size != expectedSize) Damaged("compressed data is shorter than its image");
    return out;
}

QByteArray Compress(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size() / 2 + 16);
    out.append('\0');
    BitWriter bits(out);

    // Hash chains over 3-byte prefixes; a bounded walk keeps the cost linear.
    constexpr int HashBits = 15;
    constexpr int MaxChain = 48;
    std::vector<qint32> head(size_t(1) << HashBits, -1);
    std::vector<qint32> previous(size_t(data.size()), -1);
    const auto* bytes = reinterpret_cast<const quint8*>(data.data());
    const qsizetype n = data.size();
    const auto hashAt = [&](qsizetype i) {
        const quint32 v =
            quint32(bytes[i]) | (quint32(bytes[i + 1]) << 8) | (quint32(bytes[i + 2]) << 16);
        return (v * 2654435761u) >> (32 - HashBits);
    };
    const auto insert = [&](qsizetype i) {
        if (i + 2 >= n) return;
        const quint32 h = hashAt(i);
        previous[size_t(i)] = head[h];
        head[h] = qint32(i);
    };

    qsizetype i = 0;
    while (i < n) {
        qsizetype bestLength = 0;
        qsizetype bestDistance = 0;
        if (i + 2 < n) {
            qint32 candidate = head[hashAt(i)];
            const qsizetype limit = std::min(MaxLength, n - i);
            for (int chain = 0; candidate >= 0 && chain < MaxChain; ++chain) {
                const qsizetype distance = i - candidate;
                if (distance > MaxDistance) break;
                qsizetype length = 0;
                while (length < limit && bytes[candidate + length] == bytes[i + length])
                    ++length;
                // The far class needs one byte more than it encodes.
                const bool usable = distance < 4673 ? length >= 3 : length >= 4;
                if (usable && length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
                candidate = previous[size_t(candidate)];
            }
        }
        if (bestLength == 0) {
            bits.Put(0, 1);
            bits.Put(bytes[i], 8);
            insert(i);
            ++i;
            continue;
        }
        PutMatch(bits, bestDistance, bestLength);
        for (qsizetype k = 0; k < bestLength; ++k)
            insert(i + k);
        i += bestLength;
    }
    // The end marker: a back-reference of the far class with an all-ones field.
    bits.Put(1, 1);
    bits.Put(0x7, 3);
    bits.Put(EndMarker, 20);
    bits.PadWithOnes();
    out.append(3, char(0xFF));
    return out;
}

QByteArray DecodePixels(const Image& image) {
    if (image.Empty) return {};
    if (image.Width > MaxImageSide || image.Height > MaxImageSide) Damaged("an image is too large");
    const qsizetype size = image.Stride() * image.Height;
    if (image.Compressed) return Decompress(image.Pixels.View(), size);
    if (image.Pixels.Size < size) Damaged("an image has too few pixels");
    return image.Pixels.View().first(size).toByteArray();
}

QByteArray OutlineRegion(int width, int height, QByteArrayView topDownPixels,
                         quint8 transparentIndex) {
    QByteArray rects;
    qint32 left = width, top = height, right = 0, bottom = 0;
    qint32 count = 0;
    const auto putRect = [&rects](qint32 l, qint32 t, qint32 r, qint32 b) {
        for (const qint32 v : {l, t, r, b}) {
            char le[4];
            qToLittleEndian(v, le);
            rects.append(le, 4);
        }
    };
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const quint8*>(topDownPixels.data()) + qsizetype(y) * width;
        int x = 0;
        while (x < width) {
            if (row[x] == transparentIndex) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && row[x] != transparentIndex)
                ++x;
            putRect(start, y, x, y + 1);
            ++count;
            left = std::min(left, start);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    if (count == 0) left = top = right = bottom = 0;
    QByteArray region;
    region.reserve(32 + rects.size());
    for (const qint32 v : {32, 1, count, count * 16, left, top, right, bottom}) {
        char le[4];
        qToLittleEndian(v, le);
        region.append(le, 4);
    }
    region.append(rects);
    return region;
}

Image MakeImage(int width, int height, QByteArrayView topDownPixels, quint8 transparentIndex,
                bool compress) {
    Q_ASSERT(width >= 0 && height >= 0 && width <= MaxImageSide && height <= MaxImageSide);
    Q_ASSERT(topDownPixels.size() == qsizetype(width) * height);
    Image image;
    image.Width = quint16(width);
    image.Height = quint16(height);
    const qsizetype stride = image.Stride();
    QByteArray stored(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        std::copy_n(topDownPixels.data() + qsizetype(y) * width, width,
                    stored.data() + qsizetype(height - 1 - y) * stride);
    }
    const QByteArray region = OutlineRegion(width, height, topDownPixels, transparentIndex);
    image.RegionSize = quint32(region.size());
    image.Compressed = compress;
    if (compress) {
        image.Pixels = Blob::Of(Compress(stored));
        QByteArray packed = Compress(region);
        image.RegionCompressedSize = quint32(packed.size());
        image.Region = Blob::Of(std::move(packed));
    } else {
        image.Pixels = Blob::Of(std::move(stored));
        image.Region = Blob::Of(region);
    }
    return image;
}

}  // namespace parlovox::platform::charfile
