// Every caption of every window fits its control at the fonts of this desktop.
//
// Each window is opened as the program opens it, and every visible control that shows a text
// is measured with its own font: a button's text against the inside of the button, a check
// box's text against the room right of its box, a label against its rectangle (a wrapping
// label by the height its wrapped text needs), a frame's title against the frame, a text
// box's text and placeholder against its editing area, a drop-down list's entries against its
// field, the entries of a menu bar against the bar, and a window's title against the title bar
// that a window manager draws. A text that does not fit is reported with the window, the
// control and the text.

#include "characters/MatchupStore.h"
#include "ui/main/ProgramFixture.h"
#include "ui/main/SmallForms.h"
#include "ui/windows/LangFRM.h"
#include "ui/windows/MatchupFrm.h"
#include "ui/windows/QuickMsgFRM.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

/// The title bar a window manager draws: the title in a bold face of the desktop font at ten
/// points, centred between the window icon or the buttons on either side.
constexpr double kTitlePoints = 10;
constexpr int kTitleEdge = 8;     // frame and padding at each end of the bar
constexpr int kTitleButton = 26;  // one title-bar button or the window icon, with its spacing

class CaptionCheck {
public:
    /// Measures the window's title and every visible control of it.
    void Window(QWidget& window, const QString& name) {
        window.ensurePolished();
        Title(window, name);
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&window) || control->isWindow()) continue;
            control->ensurePolished();
            Control(*control, name);
        }
    }

    QStringList misfits;

private:
    void Fit(const QString& window, const QWidget& control, const QString& what,
             const QString& text, int need, int room) {
        if (need <= room) return;
        const QString name = control.objectName().isEmpty()
                                 ? QString::fromLatin1(control.metaObject()->className())
                                 : control.objectName();
        misfits << u"%1 / %2 %3 \"%4\": needs %5 px, has %6"_s.arg(window, name, what, text)
                       .arg(need)
                       .arg(room);
    }

    static int TextWidth(const QFontMetrics& metrics, const QString& text) {
        // The mnemonic marks are not drawn; "&&" is one ampersand.
        return metrics.size(Qt::TextShowMnemonic, text).width();
    }

    void Title(const QWidget& window, const QString& name) {
        const Qt::WindowFlags flags = window.windowFlags();
        if (flags.testFlag(Qt::FramelessWindowHint) || window.windowTitle().isEmpty()) return;
        int buttons = 0;
        if (flags.testFlag(Qt::CustomizeWindowHint)) {
            buttons = int(flags.testFlag(Qt::WindowCloseButtonHint)) +
                      int(flags.testFlag(Qt::WindowMinimizeButtonHint)) +
                      int(flags.testFlag(Qt::WindowMaximizeButtonHint));
        } else {
            buttons = window.windowType() == Qt::Dialog ? 1 : 3;
        }
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setPointSizeF(kTitlePoints);
        font.setBold(true);
        // Centred: the wider end of the bar, icon or buttons, is taken from both sides.
        const int side = kTitleEdge + std::max(1, buttons) * kTitleButton;
        Fit(name, window, u"title"_s, window.windowTitle(),
            QFontMetrics(font).horizontalAdvance(window.windowTitle()), window.width() - 2 * side);
    }

    void Control(const QWidget& control, const QString& window) {
        const QFontMetrics metrics = control.fontMetrics();
        QStyle* style = control.style();
        if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
            CheckBox(*box, window);
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
            CheckBox(*radio, window);
        } else if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
            if (button->text().isEmpty()) return;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
            if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
            const QRect inside =
                style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            Fit(window, control, u"caption"_s, button->text(),
                TextWidth(metrics, button->text()) + icon, inside.width());
        } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
            Label(*label, window);
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) {
            if (frame->title().isEmpty()) return;
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.lineWidth = 1;
            option.textAlignment = frame->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, frame);
            // The title keeps as much room from the right end of the frame as from its left.
            Fit(window, control, u"title"_s, frame->title(), title.width(),
                frame->width() - 2 * std::max(0, title.left()));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->hasFrame()
                                   ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                                   : 0;
            const QRect area = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
            constexpr int kEditMargin = 2;  // the line edit's own inner margin on each side
            const int room = area.width() - 2 * kEditMargin;
            for (const auto& [what, text] :
                 {std::pair{u"text"_s, edit->text()},
                  std::pair{u"placeholder"_s, edit->placeholderText()}}) {
                if (!text.isEmpty()) {
                    Fit(window, control, what, text, metrics.horizontalAdvance(text), room);
                }
            }
        } else if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            option.frame = list->hasFrame();
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i) {
                const int icon = list->itemIcon(i).isNull() ? 0 : list->iconSize().width() + 4;
                Fit(window, control, u"entry"_s, list->itemText(i),
                    metrics.horizontalAdvance(list->itemText(i)) + icon, field.width());
            }
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(&control)) {
            for (QAction* action : bar->actions()) {
                if (!action->isVisible() || action->isSeparator()) continue;
                const QRect place = bar->actionGeometry(action);
                // An entry without room goes into the bar's overflow menu.
                const int need = TextWidth(metrics, action->text());
                Fit(window, control, u"entry"_s, action->text(),
                    place.isEmpty() ? need : place.right() + 1, place.isEmpty() ? 0 : bar->width());
            }
        }
    }

    void CheckBox(const QAbstractButton& box, const QString& window) {
        if (box.text().isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(&box);
        option.text = box.text();
        option.icon = box.icon();
        option.iconSize = box.iconSize();
        const bool radio = qobject_cast<const QRadioButton*>(&box) != nullptr;
        const QRect label = box.style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, &box);
        const int icon = box.icon().isNull() ? 0 : box.iconSize().width() + 4;
        Fit(window, box, u"caption"_s, box.text(), TextWidth(box.fontMetrics(), box.text()) + icon,
            label.width());
    }

    void Label(const QLabel& label, const QString& window) {
        if (label.text().isEmpty()) return;
        const QFontMetrics metrics = label.fontMetrics();
        const int margin = label.margin();
        const QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
        int flags = int(label.alignment());
        if (label.wordWrap()) flags |= Qt::TextWordWrap;
        if (label.buddy() != nullptr) flags |= Qt::TextShowMnemonic;
        // A wrapped text breaks at spaces only: a word wider than the label shows up as a
        // width that does not fit.
        const QRect text =
            metrics.boundingRect(QRect(0, 0, area.width(), 100000), flags, label.text());
        Fit(window, label, u"text"_s, label.text(), text.width(), area.width());
        Fit(window, label, u"text height"_s, label.text(), text.height(), area.height());
    }
};

/// Every window of the program, on the real main window.
class CaptionFitTest : public test::ProgramFixture {};

TEST_F(CaptionFitTest, EveryCaptionOfEveryWindowFitsItsControl) {
    CaptionCheck check;

    QTest::mouseClick(Find<QPushButton>("ReadOptnsButt"), Qt::LeftButton);
    ASSERT_TRUE(Find<QGroupBox>("CharFrame")->isEnabled()) << "the options panel is open";
    ASSERT_GT(Find<QComboBox>("SoundSchemeList")->count(), 0);
    check.Window(window, u"MainFrm with options"_s);
    messenger.RaiseSignout();
    ASSERT_TRUE(Find<QWidget>("SignOutFrame")->isVisible());
    check.Window(window, u"MainFrm signed out"_s);

    const auto small = [&](QDialog& dialog) {
        dialog.show();
        check.Window(dialog, dialog.objectName());
    };
    TipForm gettingStarted(
        TipForm::GettingStarted(), [](bool) {}, [] {}, &window);
    small(gettingStarted);
    TipForm emoticons(
        TipForm::Emoticons(), [](bool) {}, [] {}, &window);
    small(emoticons);
    for (const bool tray : {true, false}) {
        MinimizeForm alert([](bool) {}, tray, &window);
        alert.show();
        check.Window(alert, tray ? u"MinimizeFrm to the tray"_s : u"MinimizeFrm to the task bar"_s);
    }
    AboutForm about(
        u"2.1.0"_s, u"support@parlovox.com"_s, u"http://www.parlovox.com/parlovox/"_s,
        [](const QString&) {}, &window);
    small(about);

    app::LanguageChoice english{1033};
    LangFRM language({english, shell, app::SiteAddress{u"localhost"_s, 80}, [] {}}, &window);
    small(language);

    program->State().AccountKey = u"Software\\Parlovox\\me@x"_s;
    messenger.Contacts = {{u"ann@x"_s, u"Ann"_s}, {u"bob@x"_s, u"Bob"_s}};
    characters::MatchupStore matchups(program->Reg(), program->State());
    MatchupFrm matchup(
        {matchups, program->State().CharPicsFolder, forms, clock, shell,
         app::SiteAddress{u"localhost"_s, 80}, [this] { return messenger.MyContacts(); },
         [] {
             return QStringList{u"genie.acs"_s, u"merlin.acs"_s, u"peedy.acs"_s};
         },
         [](const QString&) { return false; }, [] {}},
        &window);
    small(matchup);

    QuickMsgFRM bar(
        {program->State(), shell, u"support@parlovox.com"_s, [](qint32) { return nullptr; }, [] {}},
        &window);
    bar.show();
    check.Window(bar, u"QuickMsgFRM"_s);

    EXPECT_TRUE(check.misfits.isEmpty()) << check.misfits.join(u'\n').toStdString();
}

}  // namespace
}  // namespace parlovox::ui
