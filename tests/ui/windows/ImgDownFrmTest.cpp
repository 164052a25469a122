#include "ui/windows/ImgDownFrm.h"

#include "platform/shell/recording/RecordingShell.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class ImgDownFrmTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    platform::RecordingShell shell;
    platform::VirtualClock clock;
    const QString charPics = temp.Path(u"CharPics"_s);
    std::unique_ptr<ImgDownFrm> frm;

    ImgDownFrmTest() { Make(u"<b>Rufo</b>"_s); }

    /// The window for one character's picture.
    void Make(const QString& name) {
        // Port 9 on 127.0.0.1: nothing listens there, and these tests never start the download.
        frm = std::make_unique<ImgDownFrm>(ImgDownFrm::Setup{
            {u"127.0.0.1"_s, 9}, u"help@example.com"_s, shell, clock, charPics, name});
    }

    template <typename Widget>
    Widget* Find(const QString& name) const {
        auto* widget = frm->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
};

TEST_F(ImgDownFrmTest, LaysOutItsControlsInAFramelessWindow) {
    EXPECT_EQ(frm->objectName(), u"ImgDownFrm"_s);
    EXPECT_EQ(frm->size(), QSize(311, 101));
    EXPECT_TRUE(frm->windowFlags().testFlag(Qt::FramelessWindowHint));

    auto* dowldFrm = Find<QGroupBox>(u"DowldFrm"_s);
    auto* msgLbl = Find<QLabel>(u"MsgLbl"_s);
    auto* progress = Find<QLabel>(u"progress"_s);
    auto* cancel = Find<QPushButton>(u"CancelDoldButt"_s);
    ASSERT_TRUE(dowldFrm && msgLbl && progress && cancel);
    EXPECT_EQ(dowldFrm->geometry(), QRect(8, 0, 297, 98));
    EXPECT_TRUE(dowldFrm->title().isEmpty());
    EXPECT_EQ(msgLbl->parentWidget(), dowldFrm);
    EXPECT_EQ(msgLbl->geometry(), QRect(8, 16, 281, 33));
    EXPECT_EQ(progress->geometry(), QRect(8, 48, 281, 17));
    EXPECT_EQ(cancel->geometry(), QRect(96, 72, 113, 21));
    EXPECT_EQ(cancel->text(), u"&Cancel Download"_s);
    EXPECT_EQ(cancel->toolTip(), u"Cancel the character image download"_s);
    EXPECT_EQ(cancel->palette().color(QPalette::Button), QColor(211, 197, 254));
    EXPECT_EQ(msgLbl->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // The name is someone else's text: shown as it is, never as markup.
    frm->SetMessage(u"Please wait while Parlovox downloads an image for <b>Rufo</b>"_s);
    EXPECT_EQ(msgLbl->textFormat(), Qt::PlainText);
    EXPECT_TRUE(msgLbl->wordWrap());
    EXPECT_EQ(msgLbl->text(), u"Please wait while Parlovox downloads an image for <b>Rufo</b>"_s);
}

TEST_F(ImgDownFrmTest, EscCancelsButUnloadingKeepsThePicture) {
    ASSERT_TRUE(QDir().mkpath(charPics));
    const QString picture = charPics + u"/Rufo.gif"_s;
    const auto makePicture = [&picture] {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    const auto makeFrm = [this] { Make(u"Rufo"_s); };

    // The form host hides a window and then rejects it when it unloads it (signing out).
    makePicture();
    makeFrm();
    frm->reject();
    EXPECT_TRUE(QFile::exists(picture));

    // Esc on the shown window cancels the download, which removes the picture; the window
    // closes on the next pass of the event loop, before the download has started.
    makeFrm();
    bool finished = false;
    QEventLoop loop;
    QObject::connect(frm.get(), &QDialog::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5s, &loop, &QEventLoop::quit);
    frm->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(frm.get(), &esc);
    EXPECT_FALSE(QFile::exists(picture));
    loop.exec();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(shell.MessageBoxes.isEmpty());
}

TEST_F(ImgDownFrmTest, TheBarIsRedOverTheBackgroundAndInvertsTheTextItCovers) {
    const auto* progress = Find<QLabel>(u"progress"_s);
    ASSERT_NE(progress, nullptr);
    frm->DrawProgress(50, u"Downloading..."_s);
    const QImage strip = progress->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(strip.size(), QSize(279, 15));

    const QColor background = frm->palette().color(QPalette::Base);
    // NOT XOR of the pen (192, 0, 0) with the background.
    const QColor bar(~(192 ^ background.red()) & 0xff, ~(0 ^ background.green()) & 0xff,
                     ~(0 ^ background.blue()) & 0xff);
    const int half = 140;
    // Well clear of the centred text.
    for (const QPoint at : {QPoint(0, 0), QPoint(2, 7), QPoint(40, 14)}) {
        EXPECT_EQ(strip.pixelColor(at), bar) << at.x() << "," << at.y();
    }
    for (const QPoint at : {QPoint(240, 0), QPoint(260, 7), QPoint(278, 14)}) {
        EXPECT_EQ(strip.pixelColor(at), background) << at.x() << "," << at.y();
    }

    // Across the line of text: under the bar its strokes leave the bar's colour (inverted
    // text), beside the bar they are drawn in the pen colour.
    int invertedUnderBar = 0;
    int penBesideBar = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QColor pixel = strip.pixelColor(x, y);
            if (x < half && pixel != bar) ++invertedUnderBar;
            if (x >= half && pixel != background) {
                ++penBesideBar;
                EXPECT_GT(pixel.red(), pixel.green()) << x << "," << y << " is not red ink";
            }
        }
    }
    EXPECT_GT(invertedUnderBar, 10);
    EXPECT_GT(penBesideBar, 10);
}

TEST_F(ImgDownFrmTest, TheMovingBlockShowsTheStatusWithoutAPercentage) {
    const auto* progress = Find<QLabel>(u"progress"_s);
    ASSERT_NE(progress, nullptr);
    const QColor background = frm->palette().color(QPalette::Base);
    const QColor bar(~(192 ^ background.red()) & 0xff, ~(0 ^ background.green()) & 0xff,
                     ~(0 ^ background.blue()) & 0xff);
    const QString status = u"Downloading..."_s;
    const QFontMetrics metrics(progress->font());

    // At both ends of its sweep the block is clear of the centred text.
    for (const int step : {0, 224 / 5}) {
        SCOPED_TRACE(step);
        frm->DrawActivity(step, status);
        const QImage strip = progress->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(strip.size(), QSize(279, 15));
        const BarSpan block = ActivityBlock(step, strip.width());
        const int textLeft = (strip.width() - metrics.horizontalAdvance(status)) / 2;
        const int textRight = textLeft + metrics.horizontalAdvance(status);
        ASSERT_TRUE(block.Left + block.Width < textLeft || block.Left > textRight);

        int inkLeft = strip.width();
        int inkRight = -1;
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < strip.width(); ++x) {
                const QColor pixel = strip.pixelColor(x, y);
                if (x >= block.Left && x < block.Left + block.Width) {
                    EXPECT_EQ(pixel, bar) << x << "," << y;
                } else if (pixel != background) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        // The ink is the status alone: a "%" before it would start further left.
        EXPECT_GE(inkLeft, textLeft - 1);
        EXPECT_LE(inkRight, textRight + 1);
        EXPECT_GT(inkRight - inkLeft, metrics.horizontalAdvance(status) / 2);
    }
}

}  // namespace
}  // namespace parlovox::ui
