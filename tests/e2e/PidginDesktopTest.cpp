// The whole program as a user runs it: on an X server with a window manager, with a recorded
// sound server, reading a conversation of the GTK Pidgin signed in to an XMPP server on loopback,
// while the other side (finch) writes. It skips, saying why, where a program it needs is missing.

#include "platform/store/sqlite/SqliteStore.h"
#include "support/ChatDesktop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace parlovox::test {
namespace {

using namespace Qt::StringLiterals;
using platform::purple::ClientWindow;

/// Whether a character stands in its place beside a window: the first place, over the window's
/// top left corner (kept on the screen), where the only contact's character goes.
bool Beside(const ClientWindow& character, const ClientWindow& window) {
    const int left = window.Rect.Left - character.Rect.Width / 2;
    const int top = std::max(0, window.Rect.Top - character.Rect.Height);
    return std::abs(character.Rect.Left - left) <= 1 && std::abs(character.Rect.Top - top) <= 1;
}

/// A step of the trial that gives what failed, or nothing.
::testing::AssertionResult Done(const QString& failed) {
    if (failed.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failed.toStdString();
}

QString Describe(const std::optional<ClientWindow>& window) {
    if (!window) return u"none"_s;
    return u"%1 at %2,%3 %4x%5"_s.arg(window->Title)
        .arg(window->Rect.Left)
        .arg(window->Rect.Top)
        .arg(window->Rect.Width)
        .arg(window->Rect.Height);
}

class PidginDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = PidginReading::MissingProgram(); !missing.isEmpty())
            GTEST_SKIP() << "skipped: needs " << missing.toStdString()
                         << " (scripts/setup.sh installs it)";
        ASSERT_TRUE(Done(trial.StartChat()));
    }
    /// Waits until the character stands beside the conversation's window.
    bool CharacterBesideTheChat() {
        return WaitUntil([this] {
            character = trial.Character();
            chatWindow = trial.ChatWindow();
            return character && chatWindow && Beside(*character, *chatWindow);
        });
    }
    /// Where the character and the window are, and what Parlovox wrote on its console.
    [[nodiscard]] std::string Where() const {
        return (Describe(character) + u" beside "_s + Describe(chatWindow) + u"\n"_s + trial.Log())
            .toStdString();
    }

    QTemporaryDir folder;
    PidginReading trial{folder.path()};
    TrialDesktop& desktop = trial.Desktop();
    std::optional<ClientWindow> character;
    std::optional<ClientWindow> chatWindow;
};

TEST_F(PidginDesktopTest, ReadsAPidginConversationAsAUserDoes) {
    // Bob opens the conversation; the user moves its window aside; Parlovox, started after
    // Pidgin has signed in, comes up signed in; the user starts reading the conversation.
    ASSERT_TRUE(Done(trial.OpenConversation(u"hello alice"_s, 150, 330)));
    ASSERT_TRUE(Done(trial.StartParlovox(QStringLiteral(PARLOVOX_PROGRAM))));
    ASSERT_TRUE(Done(trial.StartReading()));
    ASSERT_TRUE(CharacterBesideTheChat()) << Where();

    // Bob writes plain text, markup, an emoticon and a link: the characters speak.
    ASSERT_TRUE(desktop.StartRecording());
    const double sent = desktop.NowMsExact();
    for (const QString& line : {u"How are you today?"_s, u"I am <b>fine</b> &amp; well"_s,
                                u"great :)"_s, u"see www.example.com"_s})
        trial.BobSays(line);
    ASSERT_TRUE(WaitUntil([&] { return desktop.LoudMsAfter(sent) >= 800; }, 30000))
        << "heard " << desktop.LoudMsAfter(sent) << " ms";

    // Another conversation opens as a second tab of the same window and the user shows it: the
    // character stays with the window, and follows it when it moves.
    AskPurple(trial.Alice(), u"PurpleConversationNew"_s,
              {1, trial.AliceAccount(), u"carol@localhost"_s});
    ASSERT_TRUE(WaitUntil(
        [&] {
            desktop.Xdotool(
                {u"windowactivate"_s, u"--sync"_s, trial.ChatWindowId(), u"key"_s, u"alt+2"_s});
            chatWindow = trial.ChatWindow();
            return chatWindow && chatWindow->Title == u"carol@localhost"_s;
        },
        10000))
        << Where();
    ASSERT_TRUE(
        desktop.Xdotool({u"windowmove"_s, u"--sync"_s, trial.ChatWindowId(), u"880"_s, u"420"_s}));
    ASSERT_TRUE(WaitUntil([&] { return trial.ChatWindow()->Rect.Left > 800; }));
    ASSERT_TRUE(CharacterBesideTheChat()) << Where();

    // A quick message from the character's bar arrives at bob.
    const int x = character->Rect.Left + character->Rect.Width / 2;
    const int y = character->Rect.Top + character->Rect.Height * 3 / 5;
    ASSERT_TRUE(
        desktop.Xdotool({u"mousemove"_s, u"--sync"_s, QString::number(x), QString::number(y),
                         u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"120"_s, u"1"_s}));
    std::optional<ClientWindow> bar;
    ASSERT_TRUE(WaitUntil(
        [&] {
            bar = desktop.Window(trial.Parlovox()->processId(), u"Quick Message"_s);
            return bar.has_value();
        },
        10000))
        << "no quick message bar";
    ASSERT_TRUE(desktop.Xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(bar->Id),
                                 u"type"_s, u"--delay"_s, u"20"_s, u"Quick hello"_s}));
    ASSERT_TRUE(desktop.Xdotool({u"key"_s, u"Home"_s}));
    ASSERT_TRUE(desktop.Xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"A "_s}));
    ASSERT_TRUE(desktop.Xdotool({u"key"_s, u"Return"_s}));
    QStringList received;
    const QDBusConnection& bob = trial.Bob();
    ASSERT_TRUE(WaitUntil(
        [&] {
            received.clear();
            for (const int entry :
                 AskPurple(bob, u"PurpleConversationGetMessageHistory"_s, {trial.BobConversation()})
                     .value<QList<int>>())
                if (AskPurple(bob, u"PurpleConversationMessageGetFlags"_s, {entry}).toInt() & 2)
                    received << AskPurple(bob, u"PurpleConversationMessageGetMessage"_s, {entry})
                                    .toString();
            return received.contains(u"A Quick hello"_s);
        },
        10000))
        << received.join(u" | "_s).toStdString();

    // Pidgin quits: so does Parlovox.
    AskPurple(trial.Alice(), u"PurpleCoreQuit"_s);
    EXPECT_TRUE(
        WaitUntil([&] { return trial.Parlovox()->state() == QProcess::NotRunning; }, 15000));

    // It was signed in as alice: her options were stored under her account.
    const platform::sqlite::SqliteStore store(trial.ConfigFolder() + u"/parlovox/settings.db"_s);
    EXPECT_TRUE(store.KeyExists(u"Software\\Parlovox\\alice@localhost/test"_s));
}

}  // namespace
}  // namespace parlovox::test
