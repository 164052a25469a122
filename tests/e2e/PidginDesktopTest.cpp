// The whole program as a user runs it: on an X server with a window manager, with a recorded
// sound server, reading a conversation of the GTK Pidgin signed in to an XMPP server on loopback,
// while the other side (finch) writes. It skips, saying why, where a program it needs is missing.

#include "platform/store/sqlite/SqliteStore.h"
#include "support/ChatDesktop.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace parlovox::test {
namespace {

using namespace Qt::StringLiterals;
using platform::purple::ClientWindow;

/// The characters Parlovox ships; the first free one stands for each contact.
const QStringList kCharacters{u"Brindle"_s, u"Kettla"_s, u"Misto"_s,
                              u"Oolo"_s,    u"Pemmi"_s,  u"Rufo"_s};

/// Whether a character stands in its place beside a window: the first place, over the window's
/// top left corner (kept on the screen), where the only contact's character goes.
bool Beside(const ClientWindow& character, const ClientWindow& window) {
    const int left = window.Rect.Left - character.Rect.Width / 2;
    const int top = std::max(0, window.Rect.Top - character.Rect.Height);
    return std::abs(character.Rect.Left - left) <= 1 && std::abs(character.Rect.Top - top) <= 1;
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
        const QString missing =
            MissingProgram(ChatLoopback::Programs(true) + ChatLoopback::Programs(false) +
                           TrialDesktop::Programs() + QStringList{u"pactl"_s});
        if (!missing.isEmpty())
            GTEST_SKIP() << "skipped: needs " << missing.toStdString()
                         << " (scripts/setup.sh installs it)";
        ASSERT_TRUE(desktop.Start()) << "no X server, window manager or sound server";
        ASSERT_TRUE(chat.StartServer()) << "prosody did not start";
    }

    [[nodiscard]] std::optional<ClientWindow> ById(qint64 pid, quint32 id) const {
        for (const ClientWindow& window : desktop.Windows(pid))
            if (window.Id == id) return window;
        return std::nullopt;
    }
    [[nodiscard]] std::optional<ClientWindow> Character(qint64 pid) const {
        for (const ClientWindow& window : desktop.Windows(pid))
            if (kCharacters.contains(window.Title) && !window.Rect.Minimised) return window;
        return std::nullopt;
    }
    [[nodiscard]] QString Log() const {
        QFile file(folder.filePath(u"parlovox.log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    Processes processes;
    TrialDesktop desktop{processes, folder.path()};
    ChatLoopback chat{processes, folder.path()};
};

TEST_F(PidginDesktopTest, ReadsAPidginConversationAsAUserDoes) {
    const QString aliceAddress = chat.StartPidgin(u"alice"_s, desktop.Environment());
    const QString bobAddress = chat.StartFinch(u"bob"_s);
    ASSERT_FALSE(aliceAddress.isEmpty() || bobAddress.isEmpty());
    const QDBusConnection alice = QDBusConnection::connectToBus(aliceAddress, u"alice"_s);
    const QDBusConnection bob = QDBusConnection::connectToBus(bobAddress, u"bob"_s);
    const int aliceAccount = ChatLoopback::ConnectedAccount(alice, u"alice"_s);
    const int bobAccount = ChatLoopback::ConnectedAccount(bob, u"bob"_s);
    ASSERT_NE(aliceAccount, 0) << "Pidgin did not sign in";
    ASSERT_NE(bobAccount, 0) << "finch did not sign in";
    ASSERT_TRUE(WaitUntil([&] {
        return AskPurple(alice, u"PurpleFindBuddy"_s, {aliceAccount, u"bob@localhost"_s}).toInt() !=
               0;
    }));

    // Bob opens the conversation; Pidgin shows it in a window, which the user moves aside.
    const int bobConv =
        ChatLoopback::SendIm(bob, bobAccount, u"alice@localhost"_s, u"hello alice"_s);
    std::optional<ClientWindow> chatWindow;
    ASSERT_TRUE(WaitUntil([&] {
        chatWindow = desktop.Window(chat.PidginPid(), u"Bob Builder"_s);
        return chatWindow.has_value();
    }));
    const QString chatId = QString::number(chatWindow->Id);
    ASSERT_TRUE(desktop.Xdotool({u"windowmove"_s, u"--sync"_s, chatId, u"150"_s, u"330"_s}));

    // Parlovox, started after Pidgin has signed in, on Pidgin's session bus.
    QProcessEnvironment environment = desktop.Environment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, aliceAddress);
    QProcess& parlovox = processes.Start(QStringLiteral(PARLOVOX_PROGRAM), {}, environment,
                                         folder.filePath(u"parlovox.log"_s));
    const qint64 pid = parlovox.processId();
    std::optional<ClientWindow> mainWindow;
    std::optional<ClientWindow> failure;
    ASSERT_TRUE(WaitUntil([&] {
        for (const ClientWindow& window : desktop.Windows(pid))
            if (window.Title.startsWith(u"Parlovox v"_s) && !window.Rect.Minimised)
                mainWindow = window;
        failure = desktop.Window(pid, u"MSN not installed!"_s);
        return mainWindow || failure || parlovox.state() == QProcess::NotRunning;
    })) << Log().toStdString();
    ASSERT_FALSE(failure) << "the start-up failed: " << Log().toStdString();
    ASSERT_TRUE(mainWindow) << "the program ended: " << Log().toStdString();

    // A new user is welcomed with a tip, which the user closes. The conversation is listed and
    // selected: the user starts reading it.
    std::optional<ClientWindow> tip;
    ASSERT_TRUE(WaitUntil([&] {
        tip = desktop.Window(pid, u"Getting Started"_s);
        return tip.has_value();
    })) << "no welcome tip";
    ASSERT_TRUE(desktop.Xdotool(
        {u"windowactivate"_s, u"--sync"_s, QString::number(tip->Id), u"key"_s, u"Return"_s}));
    ASSERT_TRUE(WaitUntil([&] { return !desktop.Window(pid, u"Getting Started"_s); }));
    ASSERT_TRUE(desktop.Xdotool(
        {u"windowactivate"_s, u"--sync"_s, QString::number(mainWindow->Id), u"key"_s, u"alt+s"_s}));
    std::optional<ClientWindow> character;
    ASSERT_TRUE(WaitUntil([&] {
        character = Character(pid);
        return character.has_value();
    })) << "no character came";
    // Starting to read the first time shows the emoticon tip, which the user closes too.
    ASSERT_TRUE(WaitUntil([&] {
        tip = desktop.Window(pid, u"Emoticons into Voice"_s);
        return tip.has_value();
    })) << "no emoticon tip";
    ASSERT_TRUE(desktop.Xdotool(
        {u"windowactivate"_s, u"--sync"_s, QString::number(tip->Id), u"key"_s, u"Return"_s}));
    ASSERT_TRUE(WaitUntil([&] {
        character = Character(pid);
        chatWindow = ById(chat.PidginPid(), chatWindow->Id);
        return character && chatWindow && Beside(*character, *chatWindow);
    })) << Describe(character).toStdString()
        << " beside " << Describe(chatWindow).toStdString();

    // Bob writes plain text, markup, an emoticon and a link: the characters speak.
    ASSERT_TRUE(desktop.StartRecording());
    const double sent = desktop.NowMsExact();
    const int bobIm = AskPurple(bob, u"PurpleConvIm"_s, {bobConv}).toInt();
    for (const QString& line : {u"How are you today?"_s, u"I am <b>fine</b> &amp; well"_s,
                                u"great :)"_s, u"see www.example.com"_s})
        AskPurple(bob, u"PurpleConvImSend"_s, {bobIm, line});
    ASSERT_TRUE(WaitUntil([&] { return desktop.LoudMsAfter(sent) >= 800; }, 30000))
        << "heard " << desktop.LoudMsAfter(sent) << " ms";

    // Another conversation opens as a second tab of the same window and the user shows it: the
    // character stays with the window, and follows it when it moves.
    AskPurple(alice, u"PurpleConversationNew"_s, {1, aliceAccount, u"carol@localhost"_s});
    ASSERT_TRUE(WaitUntil(
        [&] {
            desktop.Xdotool({u"windowactivate"_s, u"--sync"_s, chatId, u"key"_s, u"alt+2"_s});
            chatWindow = ById(chat.PidginPid(), chatWindow->Id);
            return chatWindow && chatWindow->Title == u"carol@localhost"_s;
        },
        10000))
        << Describe(chatWindow).toStdString();
    ASSERT_TRUE(desktop.Xdotool({u"windowmove"_s, u"--sync"_s, chatId, u"880"_s, u"420"_s}));
    ASSERT_TRUE(WaitUntil([&] {
        character = Character(pid);
        chatWindow = ById(chat.PidginPid(), chatWindow->Id);
        return character && chatWindow && chatWindow->Rect.Left > 800 &&
               Beside(*character, *chatWindow);
    })) << Describe(character).toStdString()
        << " beside " << Describe(chatWindow).toStdString();

    // A quick message from the character's bar arrives at bob.
    const int x = character->Rect.Left + character->Rect.Width / 2;
    const int y = character->Rect.Top + character->Rect.Height * 3 / 5;
    ASSERT_TRUE(
        desktop.Xdotool({u"mousemove"_s, u"--sync"_s, QString::number(x), QString::number(y),
                         u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"120"_s, u"1"_s}));
    std::optional<ClientWindow> bar;
    ASSERT_TRUE(WaitUntil(
        [&] {
            bar = desktop.Window(pid, u"Quick Message"_s);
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
    ASSERT_TRUE(WaitUntil(
        [&] {
            received.clear();
            for (const int entry :
                 AskPurple(bob, u"PurpleConversationGetMessageHistory"_s, {bobConv})
                     .value<QList<int>>())
                if (AskPurple(bob, u"PurpleConversationMessageGetFlags"_s, {entry}).toInt() & 2)
                    received << AskPurple(bob, u"PurpleConversationMessageGetMessage"_s, {entry})
                                    .toString();
            return received.contains(u"A Quick hello"_s);
        },
        10000))
        << received.join(u" | "_s).toStdString();

    // Pidgin quits: so does Parlovox.
    AskPurple(alice, u"PurpleCoreQuit"_s);
    EXPECT_TRUE(WaitUntil([&] { return parlovox.state() == QProcess::NotRunning; }, 15000));

    // It was signed in as alice: her options were stored under her account.
    const platform::sqlite::SqliteStore store(environment.value(u"XDG_CONFIG_HOME"_s) +
                                              u"/parlovox/settings.db"_s);
    EXPECT_TRUE(store.KeyExists(u"Software\\Parlovox\\alice@localhost/test"_s));
}

}  // namespace
}  // namespace parlovox::test
