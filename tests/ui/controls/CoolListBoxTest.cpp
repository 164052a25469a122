#include "ui/controls/CoolListBox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace parlovox::controls {
namespace {

using namespace Qt::StringLiterals;

/// Records the events a hosting window receives.
class Host final : public CoolListListener {
public:
    QStringList events;
    QString dropped;
    void OnSelect() override { events << u"select"_s; }
    void Click() override { events << u"click"_s; }
    void DblClick() override { events << u"dblclick"_s; }
    void DragDropAlert(const std::shared_ptr<CItem>& data, qint32&, qint16, qint16, float,
                       float) override {
        events << u"drop"_s;
        dropped = data->Text;
    }
};

class CoolListBoxTest : public ::testing::Test {
protected:
    CoolListSettings Settings() {
        CoolListSettings s;
        s.ItemHeight = 20;
        s.NoItemCaption = u"Nothing here yet[ENTER] [ENTER]Drag contacts here"_s;
        return s;
    }
    Host host;
    CoolListModel model{Settings(), &host};
    CoolListBox list{model, {}};

    void SetUp() override {
        list.resize(200, 100);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void Fill(int count) {
        for (int i = 1; i <= count; ++i) {
            model.AddItem(u"Caption %1"_s.arg(i), u"text %1"_s.arg(i), u"k%1"_s.arg(i));
        }
    }
    /// Whether the canvas holds a pixel of this colour in a rectangle.
    bool HasColour(const QRect& area, const QColor& colour) {
        const QImage image = list.Canvas().toImage();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixelColor(x, y) == colour) return true;
            }
        }
        return false;
    }
};

TEST_F(CoolListBoxTest, PaintsTheSelectedRowInTheHighlightColours) {
    Fill(3);
    model.SetSelected(2);
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    const QImage image = list.Canvas().toImage();
    EXPECT_EQ(image.pixelColor(190 - 20, 20 + 10), highlight) << "row 2, right of its texts";
    EXPECT_NE(image.pixelColor(190 - 20, 10), highlight) << "row 1 is not selected";
    EXPECT_TRUE(HasColour(QRect(0, 20, 120, 20),
                          list.palette().color(QPalette::Active, QPalette::HighlightedText)));
}

TEST_F(CoolListBoxTest, DrawsEntriesGreyWhileDisabled) {
    Fill(2);
    const QColor grey = list.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_FALSE(HasColour(QRect(0, 20, 150, 20), grey));
    model.SetEnabledIt(false);
    EXPECT_TRUE(HasColour(QRect(0, 20, 150, 20), grey));
}

TEST_F(CoolListBoxTest, ShowsTheEmptyListTextCentredAndGrey) {
    const QColor grey = list.palette().color(QPalette::Disabled, QPalette::Text);
    const int w = list.Canvas().width();
    const int h = list.Canvas().height();
    EXPECT_TRUE(HasColour(QRect(w / 4, h / 4, w / 2, h / 2), grey));
    EXPECT_FALSE(HasColour(QRect(0, 0, w, 8), grey)) << "nothing at the very top: centred";
    Fill(1);
    EXPECT_FALSE(HasColour(QRect(0, 25, w, h - 25), grey)) << "gone once the list has entries";
}

TEST_F(CoolListBoxTest, MouseSelectsAndKeysScrollTheView) {
    Fill(10);  // 5 rows visible in 100 pixels (less the frame): the scroll bar shows
    EXPECT_TRUE(list.Scroll()->isVisible());
    host.events.clear();
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(40, list.contentsRect().top() + 30));
    EXPECT_EQ(model.Selected(), 2);
    EXPECT_EQ(host.events, (QStringList{u"select"_s, u"click"_s}));

    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(model.ScrollValue(), 1);
    EXPECT_EQ(list.Scroll()->value(), 1);
    EXPECT_EQ(model.Selected(), 2) << "the arrows move the view, not the selection";
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(model.ScrollValue(), 0);

    list.Scroll()->setValue(3);
    EXPECT_EQ(model.ScrollValue(), 3);
}

/// A turn of the mouse wheel over the list; 120 is one notch, positive turns away from the user.
bool Wheel(QWidget* target, int turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

TEST_F(CoolListBoxTest, TheWheelScrollsWholeRowsAsTheScrollBarDoes) {
    Fill(40);
    const int max = model.ScrollMax();
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GT(max, 4 * lines);
    const struct {
        int turn;
        Qt::KeyboardModifiers modifiers;
        int expected;
        bool accepted;
    } steps[] = {
        {-120, Qt::NoModifier, lines, true},  // one notch down
        // Half a notch scrolls the whole rows in it; the rest waits for the other half.
        {-60, Qt::NoModifier, lines + lines / 2, true},
        {-60, Qt::NoModifier, 2 * lines, true},
        {-2400, Qt::NoModifier, max, true},         // no further than the end
        {-120, Qt::NoModifier, max, false},         // at the end: left to the window around
        {120, Qt::ControlModifier, max - 1, true},  // a page, which is one row
        {2400, Qt::NoModifier, 0, true},
        {120, Qt::NoModifier, 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.turn);
        EXPECT_EQ(Wheel(&list, step.turn, step.modifiers), step.accepted);
        EXPECT_EQ(model.ScrollValue(), step.expected);
        EXPECT_EQ(list.Scroll()->value(), step.expected) << "the bar follows";
    }
    EXPECT_EQ(model.Selected(), 1) << "the wheel moves the view, not the selection";
}

TEST_F(CoolListBoxTest, NeitherTheWheelNorTheBarScrollsADisabledList) {
    Fill(10);
    model.SetEnabledIt(false);
    EXPECT_FALSE(Wheel(&list, -120));
    EXPECT_EQ(model.ScrollValue(), 0);
    EXPECT_FALSE(list.Scroll()->isEnabled());
    model.SetEnabledIt(true);
    EXPECT_TRUE(list.Scroll()->isEnabled());
    EXPECT_TRUE(Wheel(&list, -120));
    EXPECT_GT(model.ScrollValue(), 0);
}

TEST_F(CoolListBoxTest, DragCarriesTheSelectedTextAndADropIsReported) {
    Fill(2);
    model.SetSelected(2);
    const auto data = CoolListBox::DragData(model);
    EXPECT_EQ(data->text(), u"text 2"_s);
    model.SetSelected(0);
    EXPECT_FALSE(CoolListBox::DragData(model)->hasText());

    // The other end: a list without drag zone still takes drops; it adds nothing itself.
    Host otherHost;
    CoolListModel other({}, &otherHost);
    CoolListBox target(other, {});
    target.resize(150, 80);
    QMimeData mime;
    mime.setText(u"<b>bob@x</b>"_s);
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    EXPECT_EQ(otherHost.dropped, u"<b>bob@x</b>"_s);
    EXPECT_EQ(other.GetItemCount(), 0);
}

}  // namespace
}  // namespace parlovox::controls
