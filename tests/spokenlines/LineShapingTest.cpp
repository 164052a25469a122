#include "spokenlines/LineShaping.h"

#include "spokenlines/ReaderPipeline.h"

#include <gtest/gtest.h>

namespace parlovox::spokenlines {
namespace {

using namespace Qt::StringLiterals;

const app::ExtraOptionsRecord kLinks = SwitchedOn({"ReadLinksAsDomain"});
const app::ExtraOptionsRecord kAllOff;

QString Marker(qsizetype index) {
    return QString(QChar(char16_t(LineShaping::kFirstMarker + index)));
}

TEST(LinksAsDomain, AddressesAreSpokenAsTheirHostAndShownAsTyped) {
    const QString tooLongHost = u"http://"_s + QString(250, u'a') + u".com/x"_s;
    const struct {
        QString message;
        QString shown;  // empty: the message is read exactly as without the option
        QString spoken;
    } cases[] = {
        // The address is gone before the rules run: its "brb" is not expanded, so the character
        // does not leave.
        {u"see http://example.com/brb now"_s, u"See http://example.com/brb Now"_s,
         u"See link to example.com Now"_s},
        {u"www.Example.com."_s, u"www.Example.com."_s, u"link to example.com."_s},
        {u"http://Example.com./x"_s, u"http://Example.com./x"_s, u"link to example.com"_s},
        {u"(https://User:pw@WWW.Example.COM:8080/a?b=c#d)"_s,
         u"https://User:pw@WWW.Example.COM:8080/a?b=c#d"_s, u"link to example.com"_s},
        // Nothing of the host is touched by the rules: no laugh, no collapsed letters.
        {u"lol www.lol.com"_s, u"{(lol)} www.lol.com"_s, u"{(lol)} link to lol.com"_s},
        {u"www.aaa.com!!!"_s, u"www.aaa.com!"_s, u"link to aaa.com!"_s},
        {u"ic: http://ic.example"_s, u"I See: http://ic.example"_s, u"I See: link to ic.example"_s},
        // A bracket of the address stays with it; the one that closes the sentence does not.
        {u"wiki https://de.wikipedia.org/wiki/Straße_(Begriff)."_s,
         u"Wiki https://de.wikipedia.org/wiki/Straße_(Begriff)."_s,
         u"Wiki link to de.wikipedia.org."_s},
        {u"(see www.a-b.org)"_s, u"See www.a-b.org"_s, u"See link to a-b.org"_s},
        {u"https://Bücher.Example/x"_s, u"https://Bücher.Example/x"_s, u"link to bücher.example"_s},
        {u"http://a.com and HTTPS://b.org/x?y, ok"_s, u"http://a.com And HTTPS://b.org/x?y, Ok"_s,
         u"link to a.com And link to b.org, Ok"_s},
        // An emoticon right after the address is still acted.
        {u"go to http://www.abc.com:)"_s, u"Go To http://www.abc.com{:)}"_s,
         u"Go To link to abc.com{:)}"_s},
        // Ignored characters removed around the address do not glue words to it.
        {u"a(http://b.com)c"_s, u"Ahttp://b.comc"_s, u"A link to b.com c"_s},
        // Not links.
        {u"mail me@www.example.com"_s, {}, {}},
        {u"awww.cute"_s, {}, {}},
        {u"http:// and www."_s, {}, {}},
        {u"http://my_host/x"_s, {}, {}},
        {u"http://[::1]:80/"_s, {}, {}},
        {tooLongHost, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        LineShaping shaping;
        const ReadMessage read = ReadThrough(shaping, c.message, kLinks);
        if (c.shown.isEmpty()) {
            LineShaping plain;
            const ReadMessage without = ReadThrough(plain, c.message, kAllOff);
            EXPECT_EQ(read.Shown, without.Shown);
            EXPECT_EQ(read.Spoken, without.Spoken);
        } else {
            EXPECT_EQ(read.Shown, c.shown);
            EXPECT_EQ(read.Spoken, c.spoken);
        }
    }
}

TEST(LinksAsDomain, OffChangesNothing) {
    LineShaping shaping;
    for (const QString& text : {u"see http://example.com/brb now"_s, u""_s, u"plain 😀 text"_s}) {
        const SpokenLine line = shaping.Shape(text, kAllOff);
        EXPECT_EQ(line.Shown, text);
        EXPECT_EQ(line.Spoken, text);
    }
}

TEST(LinksAsDomain, SendersCannotForgeOrReachMarkers) {
    LineShaping shaping;
    shaping.BeginMessage();
    // Marker characters in the message itself are removed before the links are marked;
    // private-use characters that are not markers are kept.
    const QString marked =
        shaping.MarkLinks(Marker(0) + u"x http://a.com "_s + Marker(1) + u"\uE100"_s);
    EXPECT_EQ(marked, u"x "_s + Marker(0) + u" \uE100"_s);
    SpokenLine line = shaping.Shape(marked, kLinks);
    EXPECT_EQ(line.Shown, u"x http://a.com \uE100"_s);
    EXPECT_EQ(line.Spoken, u"x link to a.com \uE100"_s);

    // A marker this message did not record is left as it is.
    line = shaping.Shape(Marker(0) + Marker(5), kLinks);
    EXPECT_EQ(line.Shown, u"http://a.com"_s + Marker(5));
    EXPECT_EQ(line.Spoken, u"link to a.com"_s + Marker(5));

    // A new message forgets the links of the one before.
    shaping.BeginMessage();
    line = shaping.Shape(Marker(0), kLinks);
    EXPECT_EQ(line.Shown, Marker(0));
    EXPECT_EQ(line.Spoken, Marker(0));
}

TEST(LinksAsDomain, KeepsAtMostTheCapOfLinksPerMessage) {
    QStringList addresses;
    for (int i = 0; i < 300; ++i)
        addresses << u"http://h%1.com"_s.arg(i);
    const QString first = addresses.mid(0, 200).join(u' ');
    const QString second = addresses.mid(200).join(u' ');

    LineShaping shaping;
    shaping.BeginMessage();
    const SpokenLine one = shaping.Shape(shaping.MarkLinks(first), kLinks);
    const SpokenLine two = shaping.Shape(shaping.MarkLinks(second), kLinks);
    EXPECT_EQ(one.Shown, first);
    EXPECT_EQ(two.Shown, second);
    EXPECT_EQ(one.Spoken.count(u"link to "_s), 200);
    EXPECT_EQ(two.Spoken.count(u"link to "_s), LineShaping::kMaxLinks - 200);
    EXPECT_TRUE(two.Spoken.endsWith(u"link to h255.com http://h256.com"_s +
                                    second.sliced(second.indexOf(u" http://h257"_s))));
}

TEST(LinksAsDomain, HugeHostileMessagesComeBackWhole) {
    const QString megabyte[] = {
        u"http://a.com/"_s + QString(1 << 20, u')'),
        u"www."_s.repeated(1 << 18),
        u"http://x.co "_s.repeated(1 << 17),
        u"http://"_s.repeated(1 << 17),
        (u"see "_s + Marker(3) + u" ("_s).repeated(1 << 17),
    };
    for (const QString& message : megabyte) {
        LineShaping shaping;
        shaping.BeginMessage();
        const QString marked = shaping.MarkLinks(message);
        const SpokenLine line = shaping.Shape(marked, kLinks);
        QString withoutMarkers = message;
        withoutMarkers.removeIf(LineShaping::IsMarker);
        EXPECT_EQ(line.Shown, withoutMarkers);
        EXPECT_LE(line.Spoken.size(), message.size() + 40 * LineShaping::kMaxLinks);
    }
}

TEST(ShortenLongLines, CutsTheSpokenTextAtAWordBoundary) {
    constexpr qsizetype limit = LineShaping::kLongLineLimit;
    const QString emoji = u"😀"_s;
    const struct {
        const char* name;
        QString text;
        QString spoken;
    } cases[] = {
        {"exactly at the limit", u"abcd "_s.repeated(limit / 5 - 1) + u"abcde"_s, {}},
        {"spaces after the limit", u"abcd "_s.repeated(limit / 5) + u"   "_s, {}},
        {"words", u"abcd "_s.repeated(50), u"abcd "_s.repeated(40).chopped(1) + u" and so on"_s},
        {"a space right after the limit",
         u"abcd "_s.repeated(limit / 5 - 1) + u"abcde more words"_s,
         u"abcd "_s.repeated(limit / 5 - 1) + u"abcde and so on"_s},
        {"one giant word", QString(1000, u'x'), QString(limit, u'x') + u" and so on"_s},
        {"a word over the limit after a short one", u"Hi "_s + QString(500, u'x'),
         u"Hi and so on"_s},
        {"a surrogate pair on the limit", QString(limit - 1, u'x') + emoji + QString(9, u'x'),
         QString(limit - 1, u'x') + u" and so on"_s},
    };
    LineShaping shaping;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SpokenLine line = shaping.Shape(c.text, SwitchedOn({"ShortenLongLines"}));
        EXPECT_EQ(line.Shown, c.text);
        EXPECT_EQ(line.Spoken, c.spoken.isEmpty() ? c.text : c.spoken);
        EXPECT_EQ(shaping.Shape(c.text, kAllOff).Spoken, c.text);
    }
}

}  // namespace
}  // namespace parlovox::spokenlines
