#include "charserver/speech/TextPositions.h"

#include <gtest/gtest.h>

namespace {

using namespace parlovox::speech;
using namespace Qt::StringLiterals;

struct PositionCase {
    const char* Name;
    QString Text;
    QByteArray Utf8;  ///< what the synthesiser gets, without the terminating NUL
    int Position;     ///< the synthesiser's 1-based character position
    int Length;
    QString Cut;  ///< what the range cuts out of Text
};

class TextPositionsTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TextPositionsTest, MapsCharactersBackToTheOriginalText) {
    const PositionCase& row = GetParam();
    const TextPositions positions(row.Text);
    EXPECT_EQ(positions.Utf8(), row.Utf8);
    // Exactly one NUL, at the end, so the synthesiser reads the whole text.
    EXPECT_EQ(qstrlen(positions.Utf8().constData()), positions.Utf8().size());
    const TextRange range = positions.Range(row.Position, row.Length);
    EXPECT_EQ(row.Text.mid(range.Offset, range.Length), row.Cut);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPositionsTest,
    ::testing::Values(
        PositionCase{"Ascii", u"Hello big world"_s, "Hello big world", 7, 3, u"big"_s},
        PositionCase{"Umlauts", u"Grüße, Welt"_s,
                     "Gr\xC3\xBC\xC3\x9F"
                     "e, Welt",
                     8, 4, u"Welt"_s},
        PositionCase{"Cjk", u"Grüße, 世界 ok"_s,
                     "Gr\xC3\xBC\xC3\x9F"
                     "e, \xE4\xB8\x96\xE7\x95\x8C ok",
                     8, 2, u"世界"_s},
        // A surrogate pair is one character for the synthesiser and two code units here.
        PositionCase{"SurrogatePair", u"a 😀 ok"_s, "a \xF0\x9F\x98\x80 ok", 3, 1, u"😀"_s},
        PositionCase{"AfterSurrogatePair", u"a 😀 ok"_s, "a \xF0\x9F\x98\x80 ok", 5, 2, u"ok"_s},
        PositionCase{"MathLetter", u"x 𝒜bc d"_s,
                     "x \xF0\x9D\x92\x9C"
                     "bc d",
                     3, 3, u"𝒜bc"_s},
        PositionCase{"NulKeepsTheRest", u"one\u0000two"_s, "one two", 5, 3, u"two"_s},
        PositionCase{"ControlsBecomeSpaces", u"a\u0001\u001B\u007F\u0085b"_s, "a    b", 6, 1,
                     u"b"_s},
        PositionCase{"LoneSurrogate", u"a"_s + QChar(0xD800) + u"b"_s, "a b", 3, 1, u"b"_s},
        PositionCase{"ReversedPair", u"a"_s + QChar(0xDE00) + QChar(0xD83D) + u"b"_s, "a  b", 4, 1,
                     u"b"_s},
        PositionCase{"PastTheEndIsClipped", u"ab cd"_s, "ab cd", 4, 10, u"cd"_s},
        PositionCase{"FarPastTheEnd", u"ab"_s, "ab", 50, 2, QString()},
        PositionCase{"ZeroPosition", u"ab"_s, "ab", 0, 1, u"a"_s},
        PositionCase{"NegativeLength", u"ab"_s, "ab", 1, -4, QString()},
        PositionCase{"Empty", QString(), "", 1, 1, QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextPositions, LongTextKeepsItsPositions) {
    QString text = u"x"_s + QString(100000, u' ') + u"😀end"_s;
    const TextPositions positions(text);
    const TextRange range = positions.Range(100003, 3);
    EXPECT_EQ(text.mid(range.Offset, range.Length), u"end"_s);
}

}  // namespace
