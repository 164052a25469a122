// Secondary windows and message boxes are centred on the main window while it is on screen,
// and on the screen while it is hidden (started with "/Min", or in the tray) or minimised.

#include "platform/shell/qt/QtShell.h"
#include "ui/main/QtFormHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

QPoint ScreenCentre(const QWidget& widget) {
    return widget.screen()->availableGeometry().center();
}

/// Whether two points lie within a pixel or two of each other (halving rounds).
bool Near(const QPoint& a, const QPoint& b) {
    return (a - b).manhattanLength() <= 2;
}

class CentringTest : public ::testing::Test {
protected:
    QWidget owner;
    QtFormHost forms{&owner};

    void SetUp() override {
        owner.setGeometry(40, 60, 300, 200);
        forms.Register(u"Tip"_s, [](QWidget* parent) -> QWidget* {
            auto* tip = new QDialog(parent);
            tip->setFixedSize(120, 80);
            return tip;
        });
    }
    QPoint TipCentre() const { return forms.Form(u"Tip"_s)->geometry().center(); }
};

TEST_F(CentringTest, AWindowIsCentredOnItsOwnerWhileTheOwnerIsShown) {
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    forms.ShowForm(u"Tip"_s, false);
    EXPECT_TRUE(Near(TipCentre(), owner.frameGeometry().center()));
}

TEST_F(CentringTest, AWindowIsCentredOnTheScreenWhileItsOwnerIsHiddenOrMinimised) {
    ASSERT_FALSE(Near(owner.frameGeometry().center(), ScreenCentre(owner)));
    // Never shown, as after a start with "/Min".
    forms.ShowForm(u"Tip"_s, false);
    EXPECT_TRUE(Near(TipCentre(), ScreenCentre(owner)));
    forms.UnloadForm(u"Tip"_s);

    owner.showMinimized();
    forms.ShowForm(u"Tip"_s, false);
    EXPECT_TRUE(Near(TipCentre(), ScreenCentre(owner)));
}

TEST_F(CentringTest, AMessageBoxOfAHiddenOwnerIsCentredOnTheScreen) {
    platform::QtShell shell([this] { return &owner; });
    for (const bool shown : {false, true}) {
        if (shown) owner.show();
        std::optional<QPoint> centre;
        QWidget* parent = nullptr;
        // The box runs its own event loop: look at it from there and answer it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            centre = box->frameGeometry().center();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        shell.MsgBox(u"Character Directory not found!"_s, u"text"_s, platform::MsgIcon::Critical,
                     platform::MsgButtons::Ok);
        ASSERT_TRUE(centre.has_value());
        if (shown) {
            EXPECT_EQ(parent, &owner);
        } else {
            EXPECT_EQ(parent, nullptr);
            EXPECT_TRUE(Near(*centre, ScreenCentre(owner)))
                << centre->x() << "," << centre->y() << " vs " << ScreenCentre(owner).x() << ","
                << ScreenCentre(owner).y();
        }
    }
}

}  // namespace
}  // namespace parlovox::ui
