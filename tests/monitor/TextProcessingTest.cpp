#include "monitor/TextProcessing.h"

#include <gtest/gtest.h>

namespace parlovox::monitor {
namespace {

using namespace Qt::StringLiterals;

TEST(PrepareMessageText, ExpandsAbbreviationsAndCollapsesRepeats) {
    const struct {
        QString in;
        QString out;
        bool autoCorrect = true;
    } cases[] = {
        {u"brb"_s, u"be right back"_s},
        {u"BRB!!"_s, u"be right back!!"_s},
        {u"brbx"_s, u"brbx"_s},
        {u"see ya, brb."_s, u"see ya, be right back."_s},
        {u"lol"_s, u"(lol)"_s},
        {u"(lol)"_s, u"((lol))"_s},
        {u"nice"_s, u"nice"_s},
        {u"IC"_s, u"I see"_s},
        {u"soooo goood!!!!"_s, u"so god!"_s},
        {u"sooo goood"_s, u"sooo goood"_s, false},
        {u"AAAH"_s, u"aH"_s},
        {u"1000 ... ???"_s, u"1000 ... ?"_s},
        {u"go to http://www.abc.com"_s, u"go to http://www.abc.com"_s},
        {u"HTTP://WWW.Abc.com"_s, u"http://www.Abc.com"_s},
        {u"www.abc.com"_s, u"w.abc.com"_s},
        {u"  hi  "_s, u"hi"_s},
        {u"\r\nhi \r\n"_s, u"\r\nhi \r\n"_s},
        {u"I will be right back"_s, u"I will be right back"_s},
        {u"lol lol"_s, u"(lol) (lol)"_s},
        {u"ic;ic"_s, u"I see;I see"_s},
        {u"aAaA::::;;;\"\"\""_s, u"a:;\""_s},
        {u"ééé"_s, u"ééé"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrepareMessageText(c.in, c.autoCorrect), c.out) << c.in.toStdString();
    }
}

TEST(ExpandAbbreviation, GoesOnAfterAnInsertedReplacement) {
    // The search restarts right after the abbreviation's length inside the new text, so a
    // replacement that contains the abbreviation is not expanded again.
    EXPECT_EQ(ExpandAbbreviation(u"lol"_s, u"lol"_s, u"(lol)"_s), u"(lol)"_s);
    EXPECT_EQ(ExpandAbbreviation(u"x lol y lol"_s, u"lol"_s, u"(lol)"_s), u"x (lol) y (lol)"_s);
    EXPECT_EQ(ExpandAbbreviation(u"lol2 2lol"_s, u"lol"_s, u"(lol)"_s), u"lol2 2lol"_s);
}

TEST(RepeatText, RepeatsTwoMoreTimesThanTheCount) {
    EXPECT_EQ(RepeatText(u"a"_s, 1), u"aaa"_s);
    EXPECT_EQ(RepeatText(u"ab"_s, 0), u"abab"_s);
}

}  // namespace
}  // namespace parlovox::monitor
