#include "spokenlines/Emoji.h"

#include "characters/Emoticons.h"
#include "spokenlines/LineShaping.h"
#include "spokenlines/ReaderPipeline.h"

#include <gtest/gtest.h>

namespace parlovox::spokenlines {
namespace {

using namespace Qt::StringLiterals;

const app::ExtraOptionsRecord kEmoji = SwitchedOn({"ActEmoji"});

TEST(EmojiAsEmoticons, TableEmojiBecomeCodesThatStandApart) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"😀"_s, u":)"_s},
        // The code never runs into its neighbours: ":" + "(lol)" would read as ":(".
        {u":😂"_s, u": (lol)"_s},
        {u"a😀b"_s, u"a :) b"_s},
        {u"(😀)"_s, u"( :) )"_s},
        {u"😀😀"_s, u":) :)"_s},
        {u"hi 😀 there"_s, u"hi :) there"_s},
        {u"hi\n😀"_s, u"hi\n:)"_s},
        // A variation selector or skin tone goes with the emoji.
        {u"👍🏽!"_s, u"(y) !"_s},
        {u"❤\uFE0F"_s, u"(l)"_s},
        {u"☺\uFE0E"_s, u":)"_s},
        {u"😴"_s, u"(S)"_s},
        // Joined sequences mean something else; other emoji, flags and keycaps stay.
        {u"❤\uFE0F\u200D🔥"_s, u"❤\uFE0F\u200D🔥"_s},
        {u"👨\u200D❤\uFE0F\u200D👨"_s, u"👨\u200D❤\uFE0F\u200D👨"_s},
        {u"🌧\uFE0F 🎉"_s, u"🌧\uFE0F 🎉"_s},
        {u"🇩🇪 1\uFE0F\u20E3"_s, u"🇩🇪 1\uFE0F\u20E3"_s},
        {u""_s, u""_s},
        {u"plain: (text) ;-)"_s, u"plain: (text) ;-)"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineShaping::EmojiAsEmoticons(c.in), c.out) << c.in.toStdString();
    }
}

TEST(EmojiAsEmoticons, EveryTableCodeIsAnEmoticonOfTheList) {
    const QString& marker = characters::EmoticonMarker;
    for (const EmojiCode& entry : EmoticonEmoji()) {
        const QString emoji = QString::fromUcs4(&entry.Emoji, 1);
        const QString code = QString::fromLatin1(entry.Code.data(), qsizetype(entry.Code.size()));
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(LineShaping::EmojiAsEmoticons(emoji), code);
        // The emoticon pass claims the whole code, as written, as one emoticon.
        EXPECT_EQ(characters::ReplaceEmoticons(code, true, marker),
                  marker + marker + characters::EmoticonPrefix + code + marker + marker);
    }
}

TEST(EmojiAsEmoticons, ThroughTheReaderTheEmojiIsActedAndNothingIsSpelled) {
    const struct {
        QString message;
        QString shown;
        QString spoken;
    } cases[] = {
        {u"hi 😀 and 👍🏽!"_s, u"Hi {:)} And {(y)} !"_s, u"Hi {:)} And {(y)} !"_s},
        {u"lol:😂"_s, u"{(lol)}: {(lol)}"_s, u"{(lol)}: {(lol)}"_s},
        // Emoji without a code are shown but not spoken.
        {u"great 🎉 news 👨\u200D👩\u200D👧"_s, u"Great 🎉 News 👨\u200D👩\u200D👧"_s, u"Great  News "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        LineShaping shaping;
        const ReadMessage read = ReadThrough(shaping, c.message, kEmoji);
        EXPECT_EQ(read.Shown, c.shown);
        EXPECT_EQ(read.Spoken, c.spoken);
    }
}

TEST(ActEmoji, SpokenTextLosesEveryEmojiWhole) {
    const struct {
        QString in;
        QString spoken;
    } cases[] = {
        {u"hi 😀"_s, u"hi "_s},
        {u"👩\u200D👩\u200D👧\u200D👦 family"_s, u" family"_s},
        {u"👋🏽"_s, u""_s},
        {u"🏽 alone"_s, u" alone"_s},
        {u"flag 🇩🇪!"_s, u"flag !"_s},
        {u"🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"_s, u""_s},
        {u"1\uFE0F\u20E3 first #\u20E3"_s, u" first "_s},
        {u"😀\u200D"_s, u""_s},
        {u"©\uFE0F x"_s, u" x"_s},
        // Everyday symbols and joiners of other scripts are text.
        {u"© 2024 ™ ‼ ↔\uFE0E"_s, u"© 2024 ™ ‼ ↔\uFE0E"_s},
        {u"क्\u200Dष a\u200Db"_s, u"क्\u200Dष a\u200Db"_s},
        {u"1 2 3 #hash *"_s, u"1 2 3 #hash *"_s},
        {QString(QChar(0xD83D)) + u"x"_s, QString(QChar(0xD83D)) + u"x"_s},
    };
    LineShaping shaping;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const SpokenLine line = shaping.Shape(c.in, kEmoji);
        EXPECT_EQ(line.Shown, c.in);
        EXPECT_EQ(line.Spoken, c.spoken);
        EXPECT_EQ(shaping.Shape(c.in, {}).Spoken, c.in);
    }
}

TEST(ActEmoji, HugeMessagesStayLinear) {
    const QString flood = u"😀👍🏽x\u200D"_s.repeated(1 << 17);
    const QString mapped = LineShaping::EmojiAsEmoticons(flood);
    EXPECT_TRUE(mapped.startsWith(u":) (y) x\u200D :) (y) x"_s));
    EXPECT_EQ(LineShaping().Shape(flood, kEmoji).Spoken, u"x\u200D"_s.repeated(1 << 17));
}

}  // namespace
}  // namespace parlovox::spokenlines
