// The history text of a libpurple conversation, built message by message in the layout the
// conversation reader cuts into pieces.

#include "platform/messenger/purple/HistoryText.h"
#include "platform/messenger/purple/MessageText.h"

#include <gtest/gtest.h>

namespace {

using namespace parlovox::platform::purple;
using namespace Qt::StringLiterals;

TEST(HistoryTextTest, EachMessageIsBreakNameBreakAndItsLinesJoinedByLf) {
    struct Case {
        const char* Name;
        QString Sender;
        QString Body;
        QString Appended;
    };
    const Case cases[] = {
        {"one line", u"Ann"_s, u"Hi"_s, u"\r\nAnn\r\nHi"_s},
        {"several lines", u"Ann"_s, u"Hi\nHow are you"_s, u"\r\nAnn\r\nHi\nHow are you"_s},
        {"every kind of break", u"Ann"_s, u"a\r\nb\rc\nd"_s, u"\r\nAnn\r\na\nb\nc\nd"_s},
        {"empty line kept", u"Ann"_s, u"a\n\nb"_s, u"\r\nAnn\r\na\n\nb"_s},
        // Every line of a message stays inside it: none can start a piece of its own and be
        // taken for another participant's header.
        {"a line like another's header", u"Ann"_s, u"hi\r\nBob Builder\r\nI am Bob"_s,
         u"\r\nAnn\r\nhi\nBob Builder\nI am Bob"_s},
        {"empty body", u"Ann"_s, QString(), u"\r\nAnn\r\n"_s},
        {"name with line breaks stays one header line", u"Eve\r\nAnn"_s, u"x"_s,
         u"\r\nEve  Ann\r\nx"_s},
        {"empty name", QString(), u"x"_s, u"\r\n\r\nx"_s},
    };
    for (const Case& c : cases) {
        HistoryText history;
        history.AppendMessage(u"Bob Builder", u"before");
        const QString before = history.Text();
        history.AppendMessage(c.Sender, c.Body);
        EXPECT_EQ(history.Text(), before + c.Appended) << c.Name;
    }
}

TEST(HistoryTextTest, HtmlBodiesArriveAsPlainText) {
    HistoryText history;
    history.AppendHtmlMessage(u"Bob Builder", u"second line &amp; <b>bold</b><br>end");
    history.AppendHtmlMessage(u"Alice Liddell", u"hi :-) <script>x()</script>(y)");
    EXPECT_EQ(history.Text(),
              u"\r\nBob Builder\r\nsecond line & bold\nend\r\nAlice Liddell\r\nhi :-) (y)"_s);
}

TEST(HistoryTextTest, AMessageLongerThanAnyoneWritesIsCut) {
    struct Case {
        const char* Name;
        QString Html;
        QString Kept;
    };
    const QString longest = u"w"_s.repeated(kMaxMessageLength);
    const Case cases[] = {
        {"the longest kept whole", longest, longest},
        {"one more cut", longest + u"x"_s, longest + u"\u2026"_s},
        {"ten million characters", u"y"_s.repeated(10'000'000),
         u"y"_s.repeated(kMaxMessageLength) + u"\u2026"_s},
        {"markup read only so far", u"<b></b>"_s.repeated(2 * kMaxMessageLength) + u"text"_s,
         u"\u2026"_s},
        {"never half a pair", u"w"_s.repeated(kMaxMessageLength - 1) + u"\U0001F600"_s,
         u"w"_s.repeated(kMaxMessageLength - 1) + u"\u2026"_s},
    };
    for (const Case& c : cases) {
        HistoryText history;
        history.AppendHtmlMessage(u"Bob", c.Html);
        EXPECT_EQ(history.Text(), u"\r\nBob\r\n"_s + c.Kept) << c.Name;
    }
}

TEST(HistoryTextTest, OnlyEverGrowsByAppending) {
    HistoryText history;
    QString expected;
    for (int i = 0; i < 2000; ++i) {
        const QString before = history.Text();
        const QString body = u"line %1\nsecond"_s.arg(i);
        history.AppendMessage(i % 2 ? u"Ann" : u"Bob", body);
        ASSERT_TRUE(history.Text().startsWith(before)) << i;
        expected += u"\r\n"_s + (i % 2 ? u"Ann"_s : u"Bob"_s) + u"\r\nline %1\nsecond"_s.arg(i);
    }
    EXPECT_EQ(history.Text(), expected);
}

}  // namespace
