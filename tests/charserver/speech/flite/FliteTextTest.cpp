#include "charserver/speech/flite/FliteText.h"
#include "charserver/speech/flite/PhoneMouth.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace parlovox::speech;
using namespace Qt::StringLiterals;

QStringList PiecesOf(const FliteText& text) {
    QStringList pieces;
    for (const TextRange& piece : text.Pieces())
        pieces.append(QString::fromLatin1(text.Ascii().mid(piece.Offset, piece.Length)));
    return pieces;
}

TEST(FliteTextTest, EveryCharacterBecomesOnePlainByte) {
    struct Case {
        QString Line;
        QByteArray Ascii;
    };
    const Case cases[] = {
        {u"Plain words."_s, "Plain words."},
        {u"na\u00efve \u00c9cole se\u00f1or"_s, "naive Ecole senor"},
        {u"\u201cit\u2019s\u201d \u2013 ok\u2026"_s, "\"it's\" - ok."},
        {u"a\tb\nc\u0000d\u007f"_s, "a b c d "},
        {u"smile \U0001F600!"_s, "smile  !"},  // a pair is one character
        {QString(u"x\xd800y"_s), "x y"},       // a lone surrogate
        {u"\u4f60\u597d \u0416"_s, "    "},    // letters without a plain form
    };
    for (const Case& c : cases) {
        const FliteText text(c.Line);
        EXPECT_EQ(text.Ascii(), c.Ascii) << c.Line.toStdString();
    }
}

TEST(FliteTextTest, RangesLeadBackToTheLine) {
    const QString line = u"ab \U0001F600 caf\u00e9"_s;
    const FliteText text(line);
    ASSERT_EQ(text.Ascii(), "ab   cafe");
    EXPECT_EQ(text.LineRange(5, 4), (TextRange{6, 4}));
    EXPECT_EQ(line.mid(6, 4), u"caf\u00e9"_s);
    EXPECT_EQ(text.LineRange(3, 1), (TextRange{3, 2}));   // the emoji, both code units
    EXPECT_EQ(text.LineRange(7, 50), (TextRange{8, 2}));  // clipped to the line
    EXPECT_EQ(text.LineRange(-3, 2), (TextRange{0, 2}));
}

TEST(FliteTextTest, PiecesAreSentencesAndLongRunsAreCut) {
    EXPECT_EQ(
        PiecesOf(FliteText(u"Hi! How are you? Fine; thanks. 3.5 km."_s)),
        QStringList({u"Hi!"_s, u" How are you?"_s, u" Fine;"_s, u" thanks."_s, u" 3.5 km."_s}));
    EXPECT_TRUE(PiecesOf(FliteText(u"   \u0001  "_s)).isEmpty());

    // An endless token is cut into runs of kMaxToken.
    const QStringList token = PiecesOf(FliteText(QString(100, u'7')));
    ASSERT_EQ(token.size(), 4);
    EXPECT_EQ(token.front().size(), FliteText::kMaxToken);

    // A long sentence is cut at a space, each piece at most kMaxPiece.
    const QString words = u"word "_s.repeated(100);
    const FliteText text(words);
    ASSERT_GT(text.Pieces().size(), 2u);
    qsizetype covered = 0;
    for (const TextRange& piece : text.Pieces()) {
        EXPECT_LE(piece.Length, FliteText::kMaxPiece);
        EXPECT_EQ(piece.Offset, covered) << "pieces follow each other";
        covered = piece.Offset + piece.Length;
        EXPECT_FALSE(QString::fromLatin1(text.Ascii().mid(piece.Offset, piece.Length))
                         .trimmed()
                         .endsWith(u"wor"_s))
            << "a word was cut";
    }
}

TEST(PhoneMouthTest, PhonesTakeTheShapeOfTheLips) {
    struct Case {
        const char* Phone;
        MouthShape Mouth;
    };
    const Case cases[] = {
        {"pau", MouthShape::Closed}, {"m", MouthShape::Closed},  {"b", MouthShape::Closed},
        {"iy", MouthShape::Wide1},   {"y", MouthShape::Wide1},   {"t", MouthShape::Wide2},
        {"s", MouthShape::Wide2},    {"eh", MouthShape::Wide3},  {"ae", MouthShape::Wide3},
        {"aa", MouthShape::Wide4},   {"ay", MouthShape::Wide4},  {"ax", MouthShape::Medium},
        {"f", MouthShape::Medium},   {"uw", MouthShape::Narrow}, {"w", MouthShape::Narrow},
        {"ow", MouthShape::Narrow},  {"", MouthShape::Wide2},    {"zzz", MouthShape::Wide2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MouthForPhone(c.Phone), c.Mouth) << c.Phone;
}

}  // namespace
