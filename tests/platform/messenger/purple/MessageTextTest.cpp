// Message bodies from libpurple clients to plain text: real shapes of the HTML they send, and
// hostile ones.

#include "platform/messenger/purple/MessageText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace parlovox::platform::purple;
using namespace Qt::StringLiterals;

struct TextCase {
    const char* Name;
    QString Html;
    QString Expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.Name;
}

const QString kFffd = QString(QChar(0xFFFD));

class HtmlToPlainTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HtmlToPlainTextTest, GivesThePlainText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(HtmlToPlainText(QStringView(c.Html)), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HtmlToPlainTextTest,
    ::testing::Values(
        TextCase{"plain", u"hello there"_s, u"hello there"_s},
        TextCase{"received escaped", u"second line &amp; bold"_s, u"second line & bold"_s},
        TextCase{"inline markup", u"<b>bold</b> and <I>it</I> <span style=\"x\">s</span>"_s,
                 u"bold and it s"_s},
        TextCase{"nested markup", u"<font color=\"red\"><b><u><i>x</i></u></b></font>y"_s, u"xy"_s},
        TextCase{"link keeps its text", u"see <a href=\"http://h/?a=1&amp;b=2\">site</a>"_s,
                 u"see site"_s},
        TextCase{"br forms", u"a<br>b<BR/>c<br />d<br\n>e"_s, u"a\nb\nc\nd\ne"_s},
        TextCase{"empty lines between br kept", u"a<br><br>b"_s, u"a\n\nb"_s},
        TextCase{"blocks", u"<p>one</p><p>two</p><div>three</div>"_s, u"one\ntwo\nthree"_s},
        TextCase{"line breaks trimmed at the ends", u"<br>\r\nhi<br><br>\n"_s, u"hi"_s},
        TextCase{"raw line breaks", u"a\r\nb\rc\nd"_s, u"a\nb\nc\nd"_s},
        TextCase{"spaces and tabs kept", u"a  b\tc "_s, u"a  b\tc "_s},
        TextCase{"named entities", u"&lt;b&gt; &quot;q&quot; &apos;a&apos; x&nbsp;y &copy;"_s,
                 u"<b> \"q\" 'a' x y \u00A9"_s},
        TextCase{"numeric entities", u"&#65;&#x42;&#X43;&#128512;"_s, u"ABC\U0001F600"_s},
        TextCase{"decoded once", u"&amp;lt;b&amp;gt; &amp;#65;"_s, u"&lt;b&gt; &#65;"_s},
        TextCase{"not entities", u"&bogus; &amp &#; &#x; &#65 AT&T &;"_s,
                 u"&bogus; &amp &#; &#x; &#65 AT&T &;"_s},
        TextCase{"invalid code points", u"&#0;&#xD800;&#1114112;&#99999999999999999999;"_s,
                 kFffd + kFffd + kFffd + kFffd},
        TextCase{"entity line breaks count once", u"a&#13;&#10;b&#10;c&#x2028;d"_s,
                 u"a\nb\nc\nd"_s},
        TextCase{"control characters dropped", u"a&#7;b\u0001c&#x9B;d\u007F"_s, u"abcd"_s},
        TextCase{"script content dropped", u"hi <script>alert('<b>x</b>')</script>there"_s,
                 u"hi there"_s},
        TextCase{"script end tag any case", u"a<SCRIPT type=x>1<2</ScRiPt >b"_s, u"ab"_s},
        TextCase{"style content dropped", u"<style>p { color: red }</style>text"_s, u"text"_s},
        TextCase{"unterminated script hides the rest", u"ok<script>evil()"_s, u"ok"_s},
        TextCase{"self-closed script hides nothing", u"a<script/>b"_s, u"ab"_s},
        TextCase{"comment dropped", u"a<!-- <b>hidden</b> -->b"_s, u"ab"_s},
        TextCase{"unterminated comment hides the rest", u"a<!-- b"_s, u"a"_s},
        TextCase{"declarations dropped", u"<!DOCTYPE html><?xml version='1.0'?>a"_s, u"a"_s},
        TextCase{"lone angle brackets are text", u"1 < 2 and 3 > 2, a<3, <<>>"_s,
                 u"1 < 2 and 3 > 2, a<3, <<>>"_s},
        TextCase{"unterminated tag is text", u"a <b then text & more"_s,
                 u"a <b then text & more"_s},
        TextCase{"emoticon codes stay text", u"hi :-) (y) &lt;3 ;)"_s, u"hi :-) (y) <3 ;)"_s},
        TextCase{"emoticon marker passes through", u" .0%// Emot+:) .0%// <b>x</b>"_s,
                 u" .0%// Emot+:) .0%// x"_s},
        TextCase{"surrogate pair kept", u"\U0001F600 ok"_s, u"\U0001F600 ok"_s},
        TextCase{"lone surrogates replaced",
                 u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + QChar(0xDBFF),
                 u"a"_s + kFffd + u"b"_s + kFffd + kFffd},
        TextCase{"empty", QString(), QString()}));

struct BytesCase {
    const char* Name;
    QByteArray Utf8;
    QString Expected;
};

TEST(HtmlToPlainTextBytesTest, InvalidUtf8BecomesReplacementCharacters) {
    const BytesCase cases[] = {
        {"stray bytes",
         QByteArray("a\xff"
                    "b"),
         u"a"_s + kFffd + u"b"_s},
        {"overlong slash",
         QByteArray("a\xc0\xaf"
                    "b"),
         u"a"_s + kFffd + kFffd + u"b"_s},
        {"encoded surrogate",
         QByteArray("a\xed\xa0\x80"
                    "b"),
         u"a"_s + kFffd + kFffd + kFffd + u"b"_s},
        {"truncated at the end", QByteArray("<b>a</b>\xe2\x82"), u"a"_s + kFffd},
        {"valid multibyte", QByteArray("caf\xc3\xa9 &amp; \xe2\x82\xac"), u"caf\u00E9 & \u20AC"_s},
    };
    for (const BytesCase& c : cases) {
        const QString text = HtmlToPlainText(c.Utf8);
        // However many replacement characters the decoder makes, the valid text around the
        // damage survives and nothing invalid is left.
        if (c.Expected.contains(kFffd)) {
            EXPECT_TRUE(text.startsWith(c.Expected.first(1))) << c.Name;
            EXPECT_TRUE(text.contains(kFffd)) << c.Name;
            EXPECT_EQ(QString(text).remove(kFffd), QString(c.Expected).remove(kFffd)) << c.Name;
        } else {
            EXPECT_EQ(text, c.Expected) << c.Name;
        }
        EXPECT_TRUE(text.isValidUtf16()) << c.Name;
    }
}

TEST(HtmlToPlainTextLargeTest, MegabyteBodiesOfEveryShapeComeOutWhole) {
    constexpr qsizetype kSize = 1 << 20;
    const QString xs(kSize, u'x');
    // A long body with markup around it keeps all its text.
    EXPECT_EQ(HtmlToPlainText(QStringView(u"<b><i>"_s + xs + u"</i></b>"_s)), xs);
    // "<a" again and again never closes a tag: all of it is text.
    const QString openers = u"<a"_s.repeated(kSize / 2);
    EXPECT_EQ(HtmlToPlainText(QStringView(openers)), openers);
    // Entities that never end are text, entities that do are decoded.
    const QString ampersands = u"&#"_s.repeated(kSize / 2);
    EXPECT_EQ(HtmlToPlainText(QStringView(ampersands)), ampersands);
    EXPECT_EQ(HtmlToPlainText(QStringView(u"&amp;"_s.repeated(kSize / 5))),
              u"&"_s.repeated(kSize / 5));
    // Script starts without an end hide everything after the first.
    EXPECT_EQ(HtmlToPlainText(QStringView(u"a<script>"_s.repeated(kSize / 9))), u"a"_s);
    // A megabyte of line breaks between words keeps every break.
    const QString lines = u"w<br>"_s.repeated(kSize / 5);
    EXPECT_EQ(HtmlToPlainText(QStringView(lines)).count(u'\n'), kSize / 5 - 1);
}

TEST(SingleLineNameTest, NamesBecomeOneLineOfText) {
    const TextCase cases[] = {
        {"plain", u"Bob Builder"_s, u"Bob Builder"_s},
        {"line breaks", u"Bob\r\nAnn\nX\u2028Y"_s, u"Bob  Ann X Y"_s},
        {"controls", u"a\u0000b\u0007c\tz"_s, u"a b c z"_s},
        {"markup stays text", u"<b>Bob</b> &amp;"_s, u"<b>Bob</b> &amp;"_s},
        {"emoji kept", u"Ann \U0001F600"_s, u"Ann \U0001F600"_s},
        {"lone surrogate", u"A"_s + QChar(0xD800), u"A"_s + kFffd},
        {"direction controls dropped", u"\u202Eevil\u202C \u2067Ann\u2069 \u202Ax\u202B"_s,
         u"evil Ann x"_s},
        {"long name cut", u"n"_s.repeated(1'000'000), u"n"_s.repeated(128) + u"\u2026"_s},
        {"cut after a whole pair", u"n"_s.repeated(127) + u"\U0001F600 tail"_s,
         u"n"_s.repeated(127) + u"\U0001F600\u2026"_s},
        {"exactly the longest", u"n"_s.repeated(128), u"n"_s.repeated(128)},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(SingleLineName(c.Html), c.Expected) << c.Name;
}

TEST(ContactKeyTest, KeysAreCutNeverInsideAPair) {
    EXPECT_EQ(ContactKey(u"bob@x"_s), u"bob@x"_s);
    EXPECT_EQ(ContactKey(u"k"_s.repeated(5000)), u"k"_s.repeated(1024));
    EXPECT_EQ(ContactKey(u"k"_s.repeated(1023) + u"\U0001F600"_s), u"k"_s.repeated(1023));
}

}  // namespace
