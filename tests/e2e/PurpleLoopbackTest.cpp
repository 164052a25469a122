// The libpurple adapter against real parts on loopback: an XMPP server (prosody) and two
// libpurple clients (finch), each on a private session bus, the adapter on alice's. The test
// starts every process itself, stops each by its id, and waits for conditions with deadlines.

#include "platform/PlatformError.h"
#include "platform/messenger/purple/MessageText.h"
#include "platform/messenger/purple/PurpleMessenger.h"
#include "platform/messenger/purple/dbus/DBusPurpleBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using namespace parlovox::platform;
using namespace Qt::StringLiterals;
using purple::DBusPurpleBus;
using purple::PurpleMessenger;

/// Runs the event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class EventLog final : public MessengerEvents {
public:
    QStringList lines;
    QList<std::shared_ptr<ConversationWnd>> windows;
    void OnSignin(qint32 hr) override { lines << u"Signin %1"_s.arg(hr); }
    void OnSignout() override { lines << u"Signout"_s; }
    void OnMyStatusChange(qint32, qint32 s) override { lines << u"Status %1"_s.arg(s); }
    void OnMyFriendlyNameChange(qint32, const QString&) override { lines << u"Name"_s; }
    void OnUnreadEmailChange(qint32, qint32) override {}
    void OnAppShutdown() override { lines << u"Shutdown"_s; }
    void OnIMWindowCreated(const std::shared_ptr<ConversationWnd>& w) override { windows << w; }
    void OnIMWindowDestroyed(const std::shared_ptr<ConversationWnd>&) override {}
    void OnIMWindowContactAdded(const std::shared_ptr<MessengerContact>& c,
                                const std::shared_ptr<ConversationWnd>&) override {
        lines << u"Added "_s + c->SigninName();
    }
    void OnIMWindowContactRemoved(const std::shared_ptr<MessengerContact>& c,
                                  const std::shared_ptr<ConversationWnd>&) override {
        lines << u"Removed "_s + c->SigninName();
    }
    void OnContactTyping(const QString& signinName, bool typing) override {
        lines << u"Typing %1 %2"_s.arg(signinName, typing ? u"on"_s : u"off"_s);
    }
};

/// The server, the buses and the clients, each stopped by its id when the test ends.
class Loopback {
public:
    ~Loopback() {
        for (const qint64 pid : foreignPids_)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        for (auto& process : children_) {
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(1000);
        }
    }

    static QString MissingTool() {
        for (const char* tool : {"prosody", "prosodyctl", "finch", "tmux", "dbus-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool);
        return {};
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    bool StartServer() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) return false;
        port_ = probe.serverPort();
        probe.close();
        const QString config = Path(u"prosody.cfg.lua"_s);
        WriteFile(config,
                  u"run_as_root = true\ndaemonize = false\npidfile = \"%1/prosody.pid\"\n"
                  u"data_path = \"%1\"\ncertificates = \"%1\"\ninterfaces = { \"127.0.0.1\" }\n"
                  u"c2s_ports = { %2 }\n"
                  u"modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"presence\"; "
                  u"\"ping\"; \"posix\"; \"groups\" }\n"
                  u"modules_disabled = { \"s2s\"; \"tls\" }\ngroups_file = \"%1/groups.txt\"\n"
                  u"c2s_require_encryption = false\nallow_unencrypted_plain_auth = true\n"
                  u"authentication = \"internal_plain\"\nlog = { error = \"%1/prosody.log\" }\n"
                  u"VirtualHost \"localhost\"\nComponent \"conference.localhost\" \"muc\"\n"
                  u"  muc_room_locking = false\n"_s.arg(dir_.path())
                      .arg(port_));
        WriteFile(Path(u"groups.txt"_s),
                  u"[Testers]\nalice@localhost=Alice Liddell\nbob@localhost=Bob Builder\n"_s);
        for (const QString& user : {u"alice"_s, u"bob"_s}) {
            QProcess reg;
            reg.start(u"prosodyctl"_s,
                      {u"--config"_s, config, u"register"_s, user, u"localhost"_s, user + u"pw"_s});
            if (!reg.waitForFinished(20000) || reg.exitCode() != 0) return false;
        }
        Start(u"prosody"_s, {u"--config"_s, config, u"-F"_s});
        return WaitUntil([this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            return socket.waitForConnected(200);
        });
    }

    /// A private session bus and a finch signed in as the user; returns the bus address.
    QString StartClient(const QString& user, const QString& alias) {
        QDir(dir_.path()).mkpath(user);
        const QString home = Path(user);
        WriteFile(home + u"/accounts.xml"_s,
                  u"<?xml version='1.0' encoding='UTF-8' ?>\n<account version='1.0'><account>"
                  u"<protocol>prpl-jabber</protocol><name>%1@localhost/test</name>"
                  u"<password>%1pw</password><alias>%2</alias><settings>"
                  u"<setting name='connection_security' type='string'>opportunistic_tls</setting>"
                  u"<setting name='auth_plain_in_clear' type='bool'>1</setting>"
                  u"<setting name='connect_server' type='string'>127.0.0.1</setting>"
                  u"<setting name='port' type='int'>%3</setting></settings>"
                  u"<settings ui='gnt-purple'><setting name='auto-login' type='bool'>1</setting>"
                  u"</settings></account></account>\n"_s.arg(user, alias)
                      .arg(port_));
        const QString address = u"unix:path="_s + home + u"/bus"_s;
        Start(u"dbus-daemon"_s,
              {u"--session"_s, u"--address="_s + address, u"--nofork"_s, u"--nopidfile"_s});
        if (!WaitUntil([&] { return QFile::exists(home + u"/bus"_s); }, 10000)) return {};
        // finch wants a terminal: tmux gives it one. Its pid is written before it starts.
        const QString command =
            u"echo $$ > %1/finch.pid; DBUS_SESSION_BUS_ADDRESS=%2 "
            u"TERM=xterm exec finch -c %1 2> %1/finch.log"_s.arg(home, address);
        QProcess tmux;
        tmux.start(u"tmux"_s, {u"-S"_s, Path(u"tmux.sock"_s), u"new-session"_s, u"-d"_s, u"-s"_s,
                               user, u"-x"_s, u"160"_s, u"-y"_s, u"45"_s, command});
        if (!tmux.waitForFinished(10000)) return {};
        if (tmuxPid_ == 0) {
            QProcess ask;
            ask.start(u"tmux"_s,
                      {u"-S"_s, Path(u"tmux.sock"_s), u"display-message"_s, u"-p"_s, u"#{pid}"_s});
            ask.waitForFinished(5000);
            tmuxPid_ = ask.readAllStandardOutput().trimmed().toLongLong();
            if (tmuxPid_ > 0) foreignPids_ << tmuxPid_;
        }
        QFile pidFile(home + u"/finch.pid"_s);
        if (!WaitUntil([&] { return pidFile.exists() && pidFile.size() > 0; }, 10000)) return {};
        pidFile.open(QIODevice::ReadOnly);
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        if (pid > 0) foreignPids_.prepend(pid);
        return address;
    }

private:
    static void WriteFile(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }
    void Start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(5000);
        children_.push_back(std::move(process));
    }

    QTemporaryDir dir_;
    quint16 port_ = 0;
    qint64 tmuxPid_ = 0;
    QList<qint64> foreignPids_;
    std::vector<std::unique_ptr<QProcess>> children_;
};

/// A blocking call on a client's bus, for the test's own driving of the clients.
QVariant Ask(const QDBusConnection& bus, const QString& method, const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"im.pidgin.purple.PurpleService"_s, u"/im/pidgin/purple/PurpleObject"_s,
        u"im.pidgin.purple.PurpleInterface"_s, method);
    message.setArguments(args);
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const QVariant value = reply.arguments().first();
    if (value.canConvert<QDBusArgument>()) {
        QList<int> handles;
        value.value<QDBusArgument>() >> handles;
        return QVariant::fromValue(handles);
    }
    return value;
}

TEST(PurpleLoopbackTest, ReadsAndWritesARealConversation) {
    if (const QString missing = Loopback::MissingTool(); !missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.toStdString()
                     << " (prosody, finch, tmux, dbus-daemon: scripts/setup.sh installs them)";
    qDBusRegisterMetaType<QMap<QString, QString>>();
    Loopback loopback;
    ASSERT_TRUE(loopback.StartServer());
    const QString aliceAddress = loopback.StartClient(u"alice"_s, u"Alice Liddell"_s);
    const QString bobAddress = loopback.StartClient(u"bob"_s, u"Bob Builder"_s);
    ASSERT_FALSE(aliceAddress.isEmpty());
    ASSERT_FALSE(bobAddress.isEmpty());
    const QDBusConnection alice = QDBusConnection::connectToBus(aliceAddress, u"alice"_s);
    const QDBusConnection bob = QDBusConnection::connectToBus(bobAddress, u"bob"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return DBusPurpleBus::ServiceIsRegistered(alice) && DBusPurpleBus::ServiceIsRegistered(bob);
    }));

    // Sign-in: the adapter follows alice's account from whatever state it finds.
    EventLog log;
    PurpleMessenger messenger(std::make_shared<DBusPurpleBus>(alice));
    messenger.SetEventSink(&log);
    const auto status = [&] {
        try {
            return messenger.MyStatus();
        } catch (const PlatformError&) {
            return qint32{StatusUnknown};
        }
    };
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusOnline; }));
    EXPECT_EQ(messenger.MySigninName(), u"alice@localhost/test"_s);
    EXPECT_EQ(messenger.MyFriendlyName(), u"Alice Liddell"_s);
    const int aliceAccount =
        Ask(alice, u"PurpleAccountsFindConnected"_s, {u"alice@localhost/test"_s, u"prpl-jabber"_s})
            .toInt();
    Ask(alice, u"PurpleAccountSetEnabled"_s, {aliceAccount, u"gnt-purple"_s, 0});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Signout"_s); }));
    EXPECT_EQ(status(), StatusOffline);
    messenger.Signin();
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Signin 0"_s); }));
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusOnline; }));

    // Bob writes twice: markup and entities, then emoticon codes.
    int bobAccount = 0;
    ASSERT_TRUE(WaitUntil([&] {
        bobAccount =
            Ask(bob, u"PurpleAccountsFindConnected"_s, {u"bob@localhost/test"_s, u"prpl-jabber"_s})
                .toInt();
        return bobAccount != 0;
    }));
    ASSERT_TRUE(WaitUntil([&] {
        return Ask(alice, u"PurpleFindBuddy"_s, {aliceAccount, u"bob@localhost"_s}).toInt() != 0;
    }));
    const int bobConv =
        Ask(bob, u"PurpleConversationNew"_s, {1, bobAccount, u"alice@localhost"_s}).toInt();
    const int bobIm = Ask(bob, u"PurpleConvIm"_s, {bobConv}).toInt();
    Ask(bob, u"PurpleConvImSend"_s, {bobIm, u"x &lt; y &amp; <b>bold</b> &#65;"_s});
    Ask(bob, u"PurpleConvImSend"_s, {bobIm, u"smile :-) (y) ;)"_s});
    const QString expected =
        u"\r\nBob Builder\r\nx < y & bold A\r\nBob Builder\r\nsmile :-) (y) ;)"_s;
    ASSERT_TRUE(WaitUntil([&] {
        return !log.windows.isEmpty() && log.windows.first()->History() == expected;
    })) << (log.windows.isEmpty() ? std::string("no window")
                                  : log.windows.first()->History().toStdString());
    const auto im = log.windows.first();
    EXPECT_NE(im->HWND(), 0);
    ASSERT_EQ(im->Contacts()->Count(), 1);
    EXPECT_EQ(im->Contacts()->Item(0)->SigninName(), u"bob@localhost"_s);
    EXPECT_EQ(im->Contacts()->Item(0)->FriendlyName(), u"Bob Builder"_s);

    // A quick message arrives at bob as the plain text typed.
    im->SetChildText(1, u"pong <3 & bye"_s);
    im->PressChild(2);
    ASSERT_TRUE(WaitUntil([&] {
        for (const int entry :
             Ask(bob, u"PurpleConversationGetMessageHistory"_s, {bobConv}).value<QList<int>>()) {
            if (Ask(bob, u"PurpleConversationMessageGetFlags"_s, {entry}).toInt() & 2 &&
                purple::HtmlToPlainText(
                    Ask(bob, u"PurpleConversationMessageGetMessage"_s, {entry}).toString()) ==
                    u"pong <3 & bye"_s)
                return true;
        }
        return false;
    }));
    ASSERT_TRUE(WaitUntil(
        [&] { return im->History() == expected + u"\r\nAlice Liddell\r\npong <3 & bye"_s; }));

    // Bob's chat states: typing (1), then not typing (0).
    const QVariant bobConnection = Ask(bob, u"PurpleAccountGetConnection"_s, {bobAccount});
    Ask(bob, u"ServSendTyping"_s, {bobConnection, u"alice@localhost"_s, 1});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Typing bob@localhost on"_s); }));
    Ask(bob, u"ServSendTyping"_s, {bobConnection, u"alice@localhost"_s, 0});
    ASSERT_TRUE(WaitUntil([&] {
        return log.lines.lastIndexOf(u"Typing bob@localhost off"_s) >
               log.lines.lastIndexOf(u"Typing bob@localhost on"_s);
    }));

    // A chat room: bob joins and leaves while alice is in it.
    const QMap<QString, QString> room{{u"room"_s, u"lounge"_s},
                                      {u"server"_s, u"conference.localhost"_s}};
    auto withHandle = [&](const QString& nick) {
        QMap<QString, QString> components = room;
        components.insert(u"handle"_s, nick);
        return QVariant::fromValue(components);
    };
    Ask(alice, u"ServJoinChat"_s,
        {Ask(alice, u"PurpleAccountGetConnection"_s, {aliceAccount}), withHandle(u"alice"_s)});
    ASSERT_TRUE(WaitUntil([&] { return log.windows.size() == 2; }));
    Ask(bob, u"ServJoinChat"_s,
        {Ask(bob, u"PurpleAccountGetConnection"_s, {bobAccount}), withHandle(u"bob"_s)});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Added bob"_s); }));
    int bobRoom = 0;
    ASSERT_TRUE(WaitUntil([&] {
        bobRoom = Ask(bob, u"PurpleFindConversationWithAccount"_s,
                      {2, u"lounge@conference.localhost"_s, bobAccount})
                      .toInt();
        return bobRoom != 0;
    }));
    Ask(bob, u"PurpleConversationDestroy"_s, {bobRoom});
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Removed bob"_s); }));

    // A status change, then the client quitting.
    const int away = Ask(alice, u"PurpleSavedstatusNew"_s, {u"Out"_s, 5}).toInt();
    Ask(alice, u"PurpleSavedstatusActivate"_s, {away});
    ASSERT_TRUE(WaitUntil([&] { return status() == StatusAway; }));
    EXPECT_TRUE(log.lines.contains(u"Status %1"_s.arg(StatusAway)));
    Ask(alice, u"PurpleCoreQuit"_s);
    ASSERT_TRUE(WaitUntil([&] { return log.lines.contains(u"Shutdown"_s); }));
    EXPECT_THROW((void)messenger.MyStatus(), PlatformError);
    messenger.SetEventSink(nullptr);
}

}  // namespace
