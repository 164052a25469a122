// The one-pass text rules of the reading path against the plain step-by-step ones, on many
// random texts made of pieces that make the tricky cases frequent: abbreviations next to
// letters, runs that mix letter case, codes that overlap, web addresses, the URL tag itself.

#include "ReferenceTextRules.h"
#include "characters/Emoticons.h"
#include "monitor/TextProcessing.h"

#include <gtest/gtest.h>

#include <random>

namespace parlovox::monitor {
namespace {

using namespace Qt::StringLiterals;

class RandomTexts {
public:
    explicit RandomTexts(quint32 seed) : m_generator(seed) {}

    /// Up to maxPieces pieces of the alphabet, joined.
    QString Next(int maxPieces) { return Next(maxPieces, Alphabet()); }

    QString Next(int maxPieces, const QStringList& pieces) {
        QString text;
        const int count = int(m_generator() % quint32(maxPieces + 1));
        for (int i = 0; i < count; ++i)
            text += pieces[qsizetype(m_generator() % quint32(pieces.size()))];
        return text;
    }

private:
    /// Abbreviations in several cases, letters and marks that join runs, line breaks, web
    /// addresses, the URL tag and the emoticon marker themselves, emoticon codes and their
    /// pieces, and characters whose case folding is not plain ASCII (the Kelvin sign, the long
    /// s, the capital I with a dot, a character outside the basic plane).
    static const QStringList& Alphabet() {
        static const QStringList pieces{
            u"brb"_s,    u"BRB"_s,         u"Brb"_s,         u"lol"_s,
            u"LoL"_s,    u"ic"_s,          u"IC"_s,          u"a"_s,
            u"A"_s,      u"o"_s,           u"O"_s,           u"b"_s,
            u"l"_s,      u"i"_s,           u"c"_s,           u"s"_s,
            u"S"_s,      u"w"_s,           u"!"_s,           u"?"_s,
            u":"_s,      u";"_s,           u"-"_s,           u"'"_s,
            u" "_s,      u"  "_s,          u"\r"_s,          u"\n"_s,
            u"\r\n"_s,   u"http://www."_s, u"HTTP://WWW."_s, u"www"_s,
            u"0"_s,      u"7"_s,           u"("_s,           u")"_s,
            u":)"_s,     u":-D"_s,         u":'("_s,         u"(S)"_s,
            u"(s)"_s,    u"(l)"_s,         u"(lol)"_s,       u"(h)"_s,
            u"(a)"_s,    u"({)"_s,         u"%"_s,           u"<%PARLO%URL%TAG%>"_s,
            u"\""_s,     u"\u00e9"_s,      u"\u212a"_s,      u"\u017f"_s,
            u"\u0130"_s, u"\U0001F600"_s,  u" .0%// "_s,     u"Emot+"_s};
        return pieces;
    }

    std::mt19937 m_generator;
};

TEST(TextRulesAgainstReference, PrepareMessageTextGivesWhatThePlainStepsGive) {
    RandomTexts texts(20240601);
    for (int round = 0; round < 20000; ++round) {
        const QString text = texts.Next(round % 100 == 0 ? 400 : 24);
        for (const bool autoCorrect : {true, false}) {
            ASSERT_EQ(PrepareMessageText(text, autoCorrect),
                      reference::PrepareMessageText(text, autoCorrect))
                << text.toStdString() << (autoCorrect ? " (collapsing)" : "");
        }
    }
}

TEST(TextRulesAgainstReference, CollapseRepeatsGivesWhatTheListOrderGives) {
    RandomTexts texts(777);
    for (int round = 0; round < 20000; ++round) {
        const QString text = texts.Next(round % 100 == 0 ? 400 : 30);
        ASSERT_EQ(CollapseRepeats(text), reference::CollapseRepeats(text)) << text.toStdString();
    }
}

TEST(TextRulesAgainstReference, ExpandAbbreviationResumesWhereThePlainLoopDoes) {
    // Replacements longer and shorter than the abbreviation, empty ones, and ones whose end can
    // start a match that runs on into the text, so that the search restarts inside them.
    const struct {
        QString Abbreviation;
        QString Replacement;
    } pairs[] = {
        {u"brb"_s, u"be right back"_s},
        {u"lol"_s, u"(lol)"_s},
        {u"ic"_s, u"I see"_s},
        {u"!!"_s, u"xy!"_s},
        {u"!!"_s, u"!!!"_s},
        {u"::"_s, u" :"_s},
        {u"lol"_s, u"l"_s},
        {u"ic"_s, QString()},
        {u"a"_s, u"A"_s},
        {u"ab"_s, u"b a"_s},
    };
    // Few pieces, so that matches follow each other closely.
    const QStringList pieces{u"!"_s,  u"!"_s, u":"_s,    u" "_s,      u"x"_s,
                             u"y"_s,  u"a"_s, u"A"_s,    u"b"_s,      u"l"_s,
                             u"o"_s,  u"i"_s, u"c"_s,    u"brb"_s,    u"lol"_s,
                             u"IC"_s, u"1"_s, u"\r\n"_s, u"\u212a"_s, u"\u0131"_s};
    RandomTexts texts(31337);
    for (int round = 0; round < 20000; ++round) {
        const QString text = texts.Next(round % 100 == 0 ? 300 : 16, pieces);
        for (const auto& pair : pairs) {
            ASSERT_EQ(ExpandAbbreviation(text, pair.Abbreviation, pair.Replacement),
                      reference::ExpandAbbreviation(text, pair.Abbreviation, pair.Replacement))
                << text.toStdString() << " with " << pair.Abbreviation.toStdString() << " -> "
                << pair.Replacement.toStdString();
        }
    }
}

TEST(TextRulesAgainstReference, ReplaceEmoticonsGivesWhatOneCodeAfterAnotherGives) {
    RandomTexts texts(4242);
    for (int round = 0; round < 20000; ++round) {
        const QString text = texts.Next(round % 100 == 0 ? 400 : 24);
        for (const bool mark : {false, true}) {
            const QString marker = mark ? characters::EmoticonMarker : QString();
            ASSERT_EQ(characters::ReplaceEmoticons(text, mark, marker),
                      reference::ReplaceEmoticons(text, mark, marker))
                << text.toStdString() << (mark ? " marked" : "");
        }
    }
}

}  // namespace
}  // namespace parlovox::monitor
