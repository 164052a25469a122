// The word balloon's wrapping, size and paging, and where it goes on the screen.

#include "charserver/balloon/BalloonLayout.h"
#include "charserver/balloon/BalloonPlacement.h"
#include "platform/agent/Agent.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;

constexpr qint32 Fixed = BalloonOn | BalloonAutoPace;
constexpr qint32 ToText = BalloonOn | BalloonSizeToText | BalloonAutoPace;

charfile::BalloonInfo Info(quint8 lines = 2, quint8 charsPerLine = 20) {
    charfile::BalloonInfo info;
    info.Lines = lines;
    info.CharsPerLine = charsPerLine;
    info.FontName = u"DejaVu Sans"_s;
    return info;
}

BalloonLayout Layout(const QString& text, qint32 style, const charfile::BalloonInfo& info = Info(),
                     const QSize& maxSize = {}) {
    return BalloonLayout(text, info, style, BalloonFont(info), maxSize);
}

QStringList LineTexts(const BalloonLayout& layout) {
    QStringList texts;
    for (const BalloonLine& line : layout.Lines())
        texts.append(layout.Text().mid(line.Offset, line.Length));
    return texts;
}

/// Every line fits, and each line but a paragraph's last would overflow with the next line's
/// first word: the wrapping is greedy at the line width.
void ExpectGreedyWrap(const BalloonLayout& layout) {
    const QFontMetrics metrics(layout.Font());
    const auto& lines = layout.Lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BalloonLine& line = lines.at(i);
        EXPECT_LE(line.Width, layout.LineWidth()) << "line " << i;
        // The ink too: nothing is drawn past the width.
        EXPECT_LT(metrics.boundingRect(layout.Text().mid(line.Offset, line.Length)).right(),
                  layout.LineWidth());
        EXPECT_GE(line.Width,
                  metrics.horizontalAdvance(layout.Text().mid(line.Offset, line.Length)));
        if (i + 1 == lines.size()) continue;
        const BalloonLine& next = lines.at(i + 1);
        const QString nextWord = layout.Text().mid(next.Offset, next.Length).section(u' ', 0, 0);
        const QString longer = layout.Text().mid(line.Offset, next.Offset - line.Offset) + nextWord;
        const int extent =
            std::max(metrics.horizontalAdvance(longer), metrics.boundingRect(longer).right() + 1);
        EXPECT_GT(extent, layout.LineWidth()) << "line " << i;
    }
}

/// The ink of every line lies inside the text area.
void ExpectInkInside(const BalloonLayout& layout) {
    const QFontMetrics metrics(layout.Font());
    for (const BalloonLine& line : layout.Lines()) {
        const QString text = layout.Text().mid(line.Offset, line.Length);
        EXPECT_LT(metrics.boundingRect(text).right(), layout.TextSize().width())
            << text.toStdString();
    }
}

const QString Story =
    u"The quick brown fox jumps over the lazy dog while the cat sleeps on a warm windowsill "
    "and the birds sing in the garden until the evening comes."_s;

TEST(BalloonLayoutTest, TextWrapsGreedilyAtTheFileLineWidth) {
    const BalloonLayout layout = Layout(Story, Fixed);
    const QFontMetrics metrics(layout.Font());
    EXPECT_EQ(layout.LineWidth(), 20 * metrics.averageCharWidth());
    ASSERT_GT(layout.Lines().size(), 4);
    ExpectGreedyWrap(layout);
    // Nothing is lost or doubled: the lines are the words in order.
    EXPECT_EQ(LineTexts(layout).join(u' '), Story);
}

TEST(BalloonLayoutTest, LineFeedsStartLinesAndControlCharactersShowAsSpaces) {
    const QString text = u"one\ntwo\n\nthree\tfour\r\n"_s + QChar(0) + u"five"_s;
    const BalloonLayout layout = Layout(text, ToText);
    EXPECT_EQ(LineTexts(layout),
              (QStringList{u"one"_s, u"two"_s, u""_s, u"three four"_s, u" five"_s}));
    EXPECT_EQ(layout.Text().size(), text.size());
}

TEST(BalloonLayoutTest, SizeToTextFitsTheTextAndFixedKeepsLinesByCharactersPerLine) {
    const BalloonLayout fixedShort = Layout(u"Hi"_s, Fixed);
    const BalloonLayout fixedLong = Layout(Story, Fixed);
    const int spacing = fixedShort.LineSpacing();
    const QSize chrome(2 * BalloonGeometry::PaddingX,
                       2 * BalloonGeometry::PaddingY + BalloonGeometry::TailHeight);
    // Fixed: the file's two lines by twenty characters, whatever the text.
    EXPECT_EQ(fixedShort.Size().height(), 2 * spacing + chrome.height());
    EXPECT_EQ(fixedShort.TextSize().width(), fixedShort.LineWidth());
    EXPECT_EQ(fixedLong.Size(), fixedShort.Size());
    EXPECT_EQ(fixedLong.LinesPerPage(), 2);

    // Size to text: as wide as the widest line, as tall as all lines.
    const BalloonLayout toTextShort = Layout(u"Hi"_s, ToText);
    EXPECT_EQ(toTextShort.TextSize().height(), spacing);
    EXPECT_LT(toTextShort.Size().width(), fixedShort.Size().width());
    EXPECT_GE(toTextShort.TextSize().width(), toTextShort.Lines().at(0).Width);

    const BalloonLayout toTextLong = Layout(Story, ToText);
    int widest = 0;
    for (const BalloonLine& line : toTextLong.Lines())
        widest = std::max(widest, line.Width);
    EXPECT_EQ(toTextLong.TextSize().height(), int(toTextLong.Lines().size()) * spacing);
    EXPECT_EQ(toTextLong.TextSize().width(), widest);
    EXPECT_EQ(toTextLong.PageCount(), 1);
    EXPECT_EQ(toTextLong.PageText(0, Story.size()), LineTexts(toTextLong));
}

TEST(BalloonLayoutTest, ItalicTextStaysInsideTheBalloon) {
    charfile::BalloonInfo info = Info(3, 24);
    info.Italic = true;
    info.FontHeight = -18;
    for (const qint32 style : {Fixed, ToText}) {
        SCOPED_TRACE(style);
        for (const QString& text : {Story, u"Near the top right corner:"_s, u"fff WWW ///"_s})
            ExpectInkInside(Layout(text, style, info));
    }
}

TEST(BalloonLayoutTest, AFixedBalloonPagesAsTheRevealedTextOverflows) {
    const BalloonLayout layout = Layout(Story, Fixed);
    const auto& lines = layout.Lines();
    ASSERT_GE(lines.size(), 5);
    const qsizetype endOfSecond = lines.at(1).Offset + lines.at(1).Length;
    const qsizetype thirdStart = lines.at(2).Offset;

    EXPECT_EQ(layout.PageOf(0), 0);
    EXPECT_EQ(layout.PageText(0, 0), (QStringList{u""_s, u""_s}));
    EXPECT_EQ(layout.PageText(0, 3), (QStringList{u"The"_s, u""_s}));
    // The second line completed, and the space after it: still the first page.
    EXPECT_EQ(layout.PageOf(endOfSecond), 0);
    EXPECT_EQ(layout.PageOf(thirdStart), 0);
    // The first character of the third line moves the page on.
    EXPECT_EQ(layout.PageOf(thirdStart + 1), 1);
    const QStringList second = layout.PageText(1, thirdStart + 1);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second.at(0), layout.Text().mid(thirdStart, 1));
    EXPECT_EQ(second.at(1), u""_s);
    EXPECT_EQ(layout.PageEnd(0), thirdStart);
    // The whole text shows the last page.
    EXPECT_EQ(layout.PageOf(Story.size()), layout.PageCount() - 1);
    EXPECT_EQ(layout.PageEnd(layout.PageCount() - 1), Story.size());
}

TEST(BalloonLayoutTest, EmptyTextHasNoLinesButABalloon) {
    for (const qint32 style : {Fixed, ToText}) {
        SCOPED_TRACE(style);
        const BalloonLayout layout = Layout(QString(), style);
        EXPECT_TRUE(layout.Lines().isEmpty());
        EXPECT_FALSE(layout.Size().isEmpty());
        // Wide enough for the corners and the tail.
        EXPECT_GE(layout.BodySize().width(),
                  2 * BalloonGeometry::CornerRadius + BalloonGeometry::TailBaseWidth);
        EXPECT_EQ(layout.PageOf(0), 0);
        EXPECT_EQ(layout.PageCount(), 1);
    }
    EXPECT_TRUE(BalloonLayout().Size().isEmpty());
}

/// Text that has no spaces to break at.
struct UnbrokenCase {
    const char* Name;
    QString Text;
};

class UnbrokenTextTest : public ::testing::TestWithParam<UnbrokenCase> {};

TEST_P(UnbrokenTextTest, BreaksBetweenCharactersWithinTheWidth) {
    const QString& text = GetParam().Text;
    const BalloonLayout layout = Layout(text, ToText, Info(2, 10));
    const auto& lines = layout.Lines();
    ASSERT_GT(lines.size(), 2);
    qsizetype next = 0;
    for (const BalloonLine& line : lines) {
        EXPECT_EQ(line.Offset, next);  // nothing skipped
        EXPECT_GT(line.Length, 0);
        EXPECT_LE(line.Width, layout.LineWidth());
        // A line never ends inside a surrogate pair.
        EXPECT_FALSE(text.at(line.Offset + line.Length - 1).isHighSurrogate());
        next = line.Offset + line.Length;
    }
    EXPECT_EQ(next, text.size());
    // Revealing up to the middle of a pair shows the pair's start not at all.
    for (qsizetype revealed = 0; revealed <= text.size(); ++revealed) {
        const QStringList shown = layout.PageText(layout.PageOf(revealed), revealed);
        for (const QString& line : shown)
            EXPECT_FALSE(!line.isEmpty() && line.back().isHighSurrogate()) << revealed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balloon, UnbrokenTextTest,
    ::testing::Values(
        UnbrokenCase{"LatinWord", QString(70, u'w')},
        UnbrokenCase{"Japanese",
                     u"日本語のテキストは単語の間に空白を置かないので文字の間で折り返されます"_s},
        UnbrokenCase{
            "Emoji",
            u"😀😃😄😁😆😅😂🤣😊😇🙂🙃😉😌😍🥰😘😗😙😚😋😛😝😜"_s},
        UnbrokenCase{"UrlLike",
                     u"https://example.org/a/very/long/path/without/any/spaces/at/all"_s}),
    [](const ::testing::TestParamInfo<UnbrokenCase>& info) { return info.param.Name; });

TEST(BalloonLayoutTest, ALongTextIsWrappedOnlyAsFarAsItShows) {
    // Ten million characters in one paragraph: the first page costs what a page costs.
    const QString huge = Story.repeated(10'000'000 / Story.size() + 1);
    for (const qint32 style : {Fixed, ToText}) {
        SCOPED_TRACE(style);
        const BalloonLayout layout = Layout(huge, style, Info(3, 30), QSize(1024, 768));
        const QStringList first = layout.PageText(layout.PageOf(40), 40);
        EXPECT_TRUE(huge.startsWith(first.first()));
        EXPECT_LT(layout.WrappedTo(), 20'000);
        // A page further on wraps the text up to it only.
        const qsizetype middle = 100'000;
        const QStringList later = layout.PageText(layout.PageOf(middle), middle);
        EXPECT_FALSE(later.isEmpty());
        EXPECT_LT(layout.WrappedTo(), middle + 10'000);
    }
}

TEST(BalloonLayoutTest, TextWrappedPieceByPieceBreaksWhereAWholeParagraphWould) {
    // A paragraph far longer than a piece, with a word longer than a piece: no line ends early
    // where a piece ended.
    const QString long1 = Story.repeated(40);
    const QString text = long1 + QString(5000, u'w') + u" "_s + long1;
    const BalloonLayout layout = Layout(text, Fixed, Info(2, 27));
    ExpectGreedyWrap(layout);
    // Every character is on a line, in order, with only spaces and line feeds between lines.
    qsizetype next = 0;
    for (const BalloonLine& line : layout.Lines()) {
        ASSERT_GE(line.Offset, next);
        EXPECT_TRUE(text.mid(next, line.Offset - next).trimmed().isEmpty()) << line.Offset;
        next = line.Offset + line.Length;
    }
    EXPECT_EQ(next, text.size());
}

TEST(BalloonLayoutTest, TheBalloonFitsTheGivenMaximumSize) {
    const QSize screen(300, 120);
    for (const qint32 style : {Fixed, ToText}) {
        SCOPED_TRACE(style);
        const BalloonLayout layout = Layout(Story + Story + Story, style, Info(20, 255), screen);
        EXPECT_LE(layout.Size().width(), screen.width());
        EXPECT_LE(layout.Size().height(), screen.height());
        ExpectGreedyWrap(layout);
        // What does not fit goes to further pages.
        EXPECT_GT(layout.PageCount(), 1);
    }
}

TEST(BalloonLayoutTest, FontFollowsTheFileWithinSaneBounds) {
    struct Case {
        const char* Name;
        QString Face;
        qint32 Height;
        qint32 Weight;
        int Pixels;
        int ExpectedWeight;
    };
    const Case cases[] = {
        {"usual", u"DejaVu Sans"_s, -13, 400, 13, 400},
        {"positive height", u"DejaVu Sans"_s, 16, 700, 16, 700},
        {"zero height and weight", u"DejaVu Sans"_s, 0, 0, 13, 400},
        {"most negative height", u"DejaVu Sans"_s, std::numeric_limits<qint32>::min(), 99999, 72,
         900},
        {"tiny", u"DejaVu Sans"_s, -1, -5, 6, 400},
        {"missing face", u"No Such Face 12345"_s, -13, 400, 13, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        charfile::BalloonInfo info;
        info.FontName = c.Face;
        info.FontHeight = c.Height;
        info.FontWeight = c.Weight;
        info.Italic = true;
        const QFont font = BalloonFont(info);
        EXPECT_EQ(font.pixelSize(), c.Pixels);
        EXPECT_EQ(font.weight(), c.ExpectedWeight);
        EXPECT_TRUE(font.italic());
        // A missing face becomes a sans-serif one, not whatever the default happens to be.
        const QString family = QFontInfo(font).family();
        EXPECT_TRUE(family.contains(u"Sans"_s)) << family.toStdString();
        EXPECT_FALSE(family.contains(u"Serif"_s)) << family.toStdString();
    }
}

/// One placement: where the character is, on which screen, and where the balloon must go.
struct PlacementCase {
    const char* Name;
    QRect Character;
    QRect Screen;
    QRect Frame;
    BalloonPlacement::TailSide Side;
    int TipX;
};

class BalloonPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

constexpr QSize BalloonSize(200, 80);
const QRect Screen(0, 0, 1280, 1024);
using Side = BalloonPlacement::TailSide;

TEST_P(BalloonPlacementTest, PlacesTheBalloonOnScreenWithTheTailAtTheCharacter) {
    const PlacementCase& c = GetParam();
    const BalloonPlacement placement = BalloonPlacement::Place(c.Character, BalloonSize, c.Screen);
    EXPECT_EQ(placement.Frame, c.Frame);
    EXPECT_EQ(placement.Side, c.Side);
    EXPECT_EQ(placement.TailTipX, c.TipX);
    EXPECT_TRUE(c.Screen.contains(placement.Frame));
    // The tail's base stays on the straight part of the body's edge.
    const int halfBase = BalloonGeometry::TailBaseWidth / 2;
    EXPECT_GE(placement.TailBaseX - halfBase,
              placement.Frame.left() + BalloonGeometry::CornerRadius);
    EXPECT_LE(placement.TailBaseX + halfBase,
              placement.Frame.right() - BalloonGeometry::CornerRadius);
    // The shape holds the body and reaches the tip, which touches the frame's edge.
    const QPainterPath shape = placement.Shape();
    const int tipY = c.Side == Side::Bottom ? placement.Frame.height() - 1 : 0;
    const QPointF tip(placement.TailTipX - placement.Frame.left() + 0.5, tipY + 0.5);
    EXPECT_TRUE(shape.intersects(QRectF(tip - QPointF(1, 1), QSizeF(2, 2))));
    EXPECT_TRUE(shape.contains(QRectF(placement.Body()).center()));
    EXPECT_FALSE(shape.contains(
        QPointF(0.5, c.Side == Side::Bottom ? 0.5 : placement.Frame.height() - 0.5)));
}

INSTANTIATE_TEST_SUITE_P(
    Balloon, BalloonPlacementTest,
    ::testing::Values(
        PlacementCase{
            "Above", {500, 500, 100, 120}, Screen, {450, 420, 200, 80}, Side::Bottom, 550},
        PlacementCase{"BelowWhenNoRoomAbove",
                      {500, 30, 100, 120},
                      Screen,
                      {450, 150, 200, 80},
                      Side::Top,
                      550},
        PlacementCase{
            "ClampedAtTheLeftEdge", {0, 500, 60, 100}, Screen, {0, 420, 200, 80}, Side::Bottom, 30},
        PlacementCase{"ClampedAtTheRightEdge",
                      {1200, 500, 80, 100},
                      Screen,
                      {1080, 420, 200, 80},
                      Side::Bottom,
                      1240},
        PlacementCase{"CharacterPartlyOffTheRight",
                      {1240, 500, 100, 100},
                      Screen,
                      {1080, 420, 200, 80},
                      Side::Bottom,
                      1278},
        PlacementCase{"CharacterPartlyOffTheTop",
                      {500, -50, 100, 120},
                      Screen,
                      {450, 70, 200, 80},
                      Side::Top,
                      550},
        PlacementCase{"NoRoomEitherSideGoesWhereMore",
                      {500, 60, 100, 80},
                      {0, 0, 1280, 200},
                      {450, 0, 200, 80},
                      Side::Bottom,
                      550},
        PlacementCase{"SecondMonitor",
                      {1300, 400, 100, 100},
                      {1280, 0, 1024, 768},
                      {1280, 320, 200, 80},
                      Side::Bottom,
                      1350},
        PlacementCase{"MonitorAbove",
                      {300, -500, 100, 100},
                      {0, -768, 1024, 768},
                      {250, -580, 200, 80},
                      Side::Bottom,
                      350}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace parlovox::platform::desktop
