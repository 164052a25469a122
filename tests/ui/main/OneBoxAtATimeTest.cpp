// A message box runs an event loop of its own, in which timers go on: a box asked for from
// there waits until the open one is answered, and the open one keeps being painted.

#include "platform/shell/qt/QtShell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

/// The titles of the message boxes on screen, in one line.
std::string OpenBoxes() {
    QStringList titles;
    for (QWidget* const window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible())
            titles << box->windowTitle();
    }
    return titles.join(u", "_s).toStdString();
}

QMessageBox* OpenBox(const QString& title) {
    for (QWidget* const window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible() && box->windowTitle() == title) return box;
    }
    return nullptr;
}

/// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(OneBoxAtATime, ABoxAskedForWhileOneIsOpenWaitsForItsAnswer) {
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    platform::QtShell shell([&owner] { return &owner; });

    // A script played by a timer, which fires in whichever event loop runs: the first box's,
    // the one the second request waits in, or the second box's.
    enum class Step { AskSecond, AnswerFirst, AnswerSecond, Done };
    Step step = Step::AskSecond;
    bool secondAsked = false;
    std::optional<int> secondAnswer;
    std::string whileSecondWaits;
    std::string whenSecondShows;
    bool firstRepainted = false;
    QTimer script;
    script.setInterval(1);
    QObject::connect(&script, &QTimer::timeout, [&] {
        switch (step) {
            case Step::AskSecond:
                if (OpenBox(u"First"_s) == nullptr) return;
                step = Step::AnswerFirst;
                // As the demo's timer or the reader's tick would: a box from inside the first.
                QTimer::singleShot(0, [&] {
                    secondAsked = true;
                    secondAnswer =
                        shell.MsgBox(u"Second"_s, u"second text"_s, platform::MsgIcon::Critical,
                                     platform::MsgButtons::YesNo);
                });
                return;
            case Step::AnswerFirst: {
                if (!secondAsked) return;
                step = Step::AnswerSecond;
                whileSecondWaits = OpenBoxes();
                QMessageBox* const first = OpenBox(u"First"_s);
                if (first == nullptr) return;
                PaintCounter paints;
                first->installEventFilter(&paints);
                first->update();
                firstRepainted = QTest::qWaitFor([&] { return paints.Paints > 0; }, 5000);
                first->removeEventFilter(&paints);
                first->button(QMessageBox::Ok)->click();
                return;
            }
            case Step::AnswerSecond:
                if (QMessageBox* const second = OpenBox(u"Second"_s)) {
                    step = Step::Done;
                    whenSecondShows = OpenBoxes();
                    second->button(QMessageBox::Yes)->click();
                }
                return;
            case Step::Done:
                return;
        }
    });
    script.start();

    const int firstAnswer = shell.MsgBox(u"First"_s, u"first text"_s, platform::MsgIcon::Critical,
                                         platform::MsgButtons::Ok);
    script.stop();

    EXPECT_EQ(whileSecondWaits, "First") << "the second box came up over the first";
    EXPECT_TRUE(firstRepainted) << "the open box was not painted while the second waited";
    EXPECT_EQ(whenSecondShows, "Second");
    EXPECT_EQ(firstAnswer, platform::MsgOk);
    EXPECT_EQ(secondAnswer, std::optional<int>(platform::MsgYes));
    EXPECT_EQ(OpenBoxes(), "");
}

TEST(OneBoxAtATime, BoxesOneAfterAnotherEachShow) {
    // Nothing is left waiting after a box: the next box, asked for later, comes up at once.
    platform::QtShell shell;
    for (const QString& title : {u"One"_s, u"Two"_s}) {
        std::string seen;
        QTimer::singleShot(0, [&] {
            seen = OpenBoxes();
            if (QMessageBox* const box = OpenBox(title)) box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(shell.MsgBox(title, u"text"_s, platform::MsgIcon::Information,
                               platform::MsgButtons::Ok),
                  platform::MsgOk);
        EXPECT_EQ(seen, title.toStdString());
    }
}

}  // namespace
}  // namespace parlovox::ui
