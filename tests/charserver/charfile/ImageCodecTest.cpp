#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/ImageCodec.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace parlovox::platform::charfile {
namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

TEST(Decompress, ReadsTheDocumentedRegionExample) {
    const QByteArray region = Decompress(Hex("00400004 10D09080 42ED9801 B7FFFFFF FFFFFF"), 32);
    // An empty region: size 32, rectangles, no rectangles, 168 bytes, a zero bound.
    const QByteArray expected =
        Hex("20000000 01000000 00000000 A8000000 00000000 00000000 00000000 00000000");
    EXPECT_EQ(region, expected);
}

TEST(Decompress, HandBuiltStreams) {
    // A literal 'A', a copy of distance 1 and length 5, the end marker.
    const QByteArray sixAs = Hex("0082 02C6 FFFF FFFF FFFF");
    EXPECT_EQ(Decompress(sixAs, 6), QByteArray("AAAAAA"));
    // The encoder picks that same copy.
    EXPECT_EQ(Compress("AAAAAA"), sixAs);
    // Only the end marker.
    EXPECT_EQ(Decompress(Hex("00FFFFFF FFFFFF"), 0), QByteArray());
}

TEST(Decompress, RefusesDamagedStreams) {
    const struct {
        const char* name;
        QByteArray stream;
        qsizetype expected;
    } cases[] = {
        {"first byte not 0", Hex("0182 02C6 FFFF FFFF FFFF"), 6},
        {"empty", QByteArray(), 0},
        {"copy before the start", Hex("0001 FEFF FFFF FF"), 2},
        {"twelve length bits", Hex("0082 02FE FFFF FFFF FFFF"), 100},
        {"longer than the image", Hex("0082 02C6 FFFF FFFF FFFF"), 3},
        {"shorter than the image", Hex("0082 02C6 FFFF FFFF FFFF"), 7},
        {"a size no stream this short can give", Hex("0082 02C6 FFFF FFFF FFFF"), 1 << 30},
    };
    for (const auto& c : cases) {
        EXPECT_THROW((void)Decompress(c.stream, c.expected), CharFileError) << c.name;
    }
}

TEST(Compress, RoundTripsEveryKindOfData) {
    QRandomGenerator random(7);
    QByteArray noise(20000, Qt::Uninitialized);
    for (char& b : noise)
        b = char(random.bounded(256));
    QByteArray sprite(160 * 160, '\0');  // runs, repeats at a row's distance, and noise
    for (int i = 0; i < sprite.size(); ++i) {
        const int x = i % 160, y = i / 160;
        if ((x - 80) * (x - 80) + (y - 80) * (y - 80) < 3600)
            sprite[i] = char(1 + (x / 7 + y / 5) % 9);
    }
    // A block repeated far away: copies beyond 4673 bytes use the widest distance class.
    QByteArray far = noise.first(3000) + QByteArray(6000, '\x05') + noise.first(3000);
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"long run", QByteArray(10000, '\x07')},
        {"noise", noise},
        {"sprite", sprite},
        {"far repeat", far},
        {"every distance class", noise.first(70) + noise.first(70) + noise.first(600) +
                                     noise.first(600) + noise.first(5000) + noise.first(5000)},
    };
    for (const auto& c : cases) {
        const QByteArray packed = Compress(c.data);
        EXPECT_EQ(Decompress(packed, c.data.size()), c.data) << c.name;
        EXPECT_TRUE(packed.endsWith(QByteArray(6, '\xFF'))) << c.name;
    }
    EXPECT_LT(Compress(sprite).size(), sprite.size() / 4);
    EXPECT_LT(Compress(far).size(), 7000);
}

TEST(MakeImage, StoresRowsBottomUpPaddedAndComputesTheOutline) {
    // 3 × 2: top row "120", bottom row "003".
    const QByteArray pixels("\x01\x02\x00\x00\x00\x03", 6);
    for (const bool compress : {false, true}) {
        const Image image = MakeImage(3, 2, pixels, 0, compress);
        EXPECT_EQ(image.Stride(), 4);
        EXPECT_EQ(DecodePixels(image), QByteArray("\x00\x00\x03\x00\x01\x02\x00\x00", 8));
        const QByteArray region = image.RegionCompressedSize != 0
                                      ? Decompress(image.Region.View(), image.RegionSize)
                                      : image.Region.View().toByteArray();
        // Two runs: (0,0)-(2,1) and (2,1)-(3,2); the bound (0,0)-(3,2).
        EXPECT_EQ(region, Hex("20000000 01000000 02000000 20000000"
                              "00000000 00000000 03000000 02000000"
                              "00000000 00000000 02000000 01000000"
                              "02000000 01000000 03000000 02000000"));
    }
}

TEST(DecodePixels, RefusesImagesThatAreTooLargeOrShort) {
    Image huge;
    huge.Width = MaxImageSide + 1;
    huge.Height = 1;
    huge.Pixels = Blob::Of(QByteArray(huge.Stride(), '\0'));
    EXPECT_THROW((void)DecodePixels(huge), CharFileError);
    Image shortRaw;
    shortRaw.Width = 4;
    shortRaw.Height = 2;
    shortRaw.Pixels = Blob::Of(QByteArray(7, '\0'));
    EXPECT_THROW((void)DecodePixels(shortRaw), CharFileError);
}

}  // namespace
}  // namespace parlovox::platform::charfile
