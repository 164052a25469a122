// A brand-new user's first minute with Parlovox, the way the user has it: on an X server with a
// window manager and a recorded sound server, with no messenger client running, so that the
// built-in demo conversation is the one read. It skips, saying why, where a program it needs is
// missing.

#include "support/ChatDesktop.h"

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace parlovox::test {
namespace {

using namespace Qt::StringLiterals;
using platform::purple::ClientWindow;

QRect RectOf(const ClientWindow& window) {
    return {window.Rect.Left, window.Rect.Top, window.Rect.Width, window.Rect.Height};
}

QString Describe(const ClientWindow& window) {
    const QRect r = RectOf(window);
    return u"\"%1\" at %2,%3 %4x%5"_s.arg(window.Title)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

::testing::AssertionResult Done(const QString& failed) {
    if (failed.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failed.toStdString();
}

class FirstRunDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = MissingProgram(TrialDesktop::Programs() << u"pactl"_s);
            !missing.isEmpty())
            GTEST_SKIP() << "skipped: needs " << missing.toStdString()
                         << " (scripts/setup.sh installs it)";
        ASSERT_TRUE(Done(desktop.Start()));
        ASSERT_TRUE(desktop.StartRecording());
        ASSERT_TRUE(
            Done(parlovox.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, desktop.Environment())));
    }

    /// The program's own windows (the main window, tips, dialogs) that a character is drawn
    /// over: where they overlap, the character stands higher in the window manager's stack.
    [[nodiscard]] QStringList CoveredWindows() const {
        const QList<quint32> stack = desktop.Stacking();
        const QList<ClientWindow> characters = parlovox.Characters();
        QStringList covered;
        for (const ClientWindow& window : desktop.Windows(parlovox.Process()->processId())) {
            const bool own = !window.Title.endsWith(u" says"_s) &&
                             !window.Title.startsWith(u"Conversation with"_s) &&
                             !ParlovoxOnDesktop::ShippedCharacters().contains(window.Title);
            if (!own || window.Rect.Minimised) continue;
            for (const ClientWindow& character : characters)
                if (RectOf(character).intersects(RectOf(window)) &&
                    stack.indexOf(character.Id) > stack.indexOf(window.Id))
                    covered << Describe(window) + u" under "_s + Describe(character);
        }
        return covered;
    }

    QTemporaryDir folder;
    Processes processes;
    TrialDesktop desktop{processes, folder.path()};
    ParlovoxOnDesktop parlovox{processes, desktop, folder.path()};
};

TEST_F(FirstRunDesktopTest, TheFirstStartSpeaksAndTheCharactersKeepTheirManners) {
    // The user closes the welcome tip and presses Start: characters come beside the demo
    // conversation and speak within a few seconds, above no window of the program's own (the
    // emoticon tip is open now).
    ASSERT_TRUE(Done(parlovox.CloseTip(u"Getting Started"_s)));
    const double started = desktop.NowMsExact();
    ASSERT_TRUE(Done(parlovox.PressStart()));
    ASSERT_TRUE(WaitUntil([&] { return parlovox.Window(u"Emoticons into Voice"_s).has_value(); }))
        << "no emoticon tip";
    EXPECT_EQ(CoveredWindows(), QStringList());
    // Every character seen since Start: the one that hides may go before the steps below end.
    QStringList seen;
    const auto look = [&] {
        QStringList now;
        for (const ClientWindow& character : parlovox.Characters()) {
            now << character.Title;
            if (!seen.contains(character.Title)) seen << character.Title;
        }
        return now;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            look();
            return desktop.LoudMsAfter(started) >= 500;
        },
        12000))
        << "heard " << desktop.LoudMsAfter(started)
        << " ms after Start: " << parlovox.Log().toStdString();
    ASSERT_TRUE(Done(parlovox.CloseTip(u"Emoticons into Voice"_s)));

    // The user puts the main window over the characters: it stays above them, and so it does
    // when another character comes.
    const QList<ClientWindow> first = parlovox.Characters();
    ASSERT_FALSE(first.isEmpty());
    const auto main = parlovox.MainWindow();
    ASSERT_TRUE(main.has_value());
    ASSERT_TRUE(desktop.Xdotool({u"windowmove"_s, u"--sync"_s, QString::number(main->Id),
                                 QString::number(first.front().Rect.Left),
                                 QString::number(first.front().Rect.Top)}));
    EXPECT_EQ(CoveredWindows(), QStringList());

    // A participant who is right back hides, and comes back with a line: its balloon stands at
    // it, whole on the screen. Meanwhile another participant joins, and its character too stays
    // under the main window.
    QString hidden;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QStringList now = look();
            for (const QString& title : seen)
                if (!now.contains(title)) hidden = title;
            return !hidden.isEmpty();
        },
        20000))
        << "no character hid of " << seen.join(u", "_s).toStdString() << "; heard "
        << desktop.LoudMsAfter(started) << " ms after Start\n"
        << parlovox.Log().toStdString();
    std::optional<ClientWindow> back;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const ClientWindow& character : parlovox.Characters())
                if (character.Title == hidden && parlovox.BalloonOf(hidden)) back = character;
            return back.has_value();
        },
        25000))
        << hidden.toStdString() << " did not come back speaking";
    const auto balloon = parlovox.BalloonOf(back->Title);
    ASSERT_TRUE(balloon.has_value());
    const QRect near = RectOf(*back).adjusted(-24, -24, 24, 24);
    EXPECT_TRUE(near.intersects(RectOf(*balloon)))
        << Describe(*balloon).toStdString() << " is far from " << Describe(*back).toStdString();
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(RectOf(*balloon)))
        << Describe(*balloon).toStdString();
    // The two who started the conversation, and the one who joined while the other was away.
    EXPECT_GE(parlovox.Characters().size(), 3);
    EXPECT_EQ(CoveredWindows(), QStringList());
}

TEST_F(FirstRunDesktopTest, ACopyStartedAgainSaysSoAboveTheRunningCopyAndEnds) {
    // The second copy calls the running one to the front and tells the user so in a box, which
    // has to stay in sight: the running copy's windows stay on top as well, and it raises them
    // again whenever one of its balloons or characters comes up.
    QProcess& second = processes.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, desktop.Environment(),
                                       folder.filePath(u"second.log"_s));
    std::optional<ClientWindow> box;
    WaitUntil([&] {
        box = desktop.Window(second.processId(), u"Parlovox already running!"_s);
        return box.has_value() || second.state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(box.has_value()) << "the second copy showed no box (exit code " << second.exitCode()
                                 << ")";

    // The running copy's main window comes to the front over the box, as it does when called.
    const std::optional<ClientWindow> main = parlovox.MainWindow();
    ASSERT_TRUE(main.has_value());
    ASSERT_TRUE(desktop.Xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(main->Id)}));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QList<quint32> stack = desktop.Stacking();
            return !stack.isEmpty() && stack.last() == box->Id;
        },
        5000))
        << "the box stayed under the running copy's window";

    // Answered, the second copy ends; the first runs on.
    for (int attempt = 0; attempt < 5 && second.state() != QProcess::NotRunning; ++attempt) {
        desktop.Xdotool(
            {u"windowactivate"_s, u"--sync"_s, QString::number(box->Id), u"key"_s, u"Return"_s});
        WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 4000);
    }
    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(parlovox.Process()->state(), QProcess::Running);
}

}  // namespace
}  // namespace parlovox::test
