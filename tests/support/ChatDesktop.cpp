#include "support/ChatDesktop.h"

#include "platform/messenger/purple/x11/X11ClientWindows.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace parlovox::test {

using namespace Qt::StringLiterals;

namespace {

void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

bool CanConnect(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

/// The windows a property of the display's root names (empty when it cannot be read).
QList<quint32> RootWindows(const QByteArray& display, const char* property) {
    QList<quint32> windows;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, quint16(std::strlen(property)), property),
            nullptr);
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            const xcb_window_t root =
                xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096),
                nullptr);
            if (reply != nullptr) {
                const auto* values =
                    static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / 4;
                for (int i = 0; i < count; ++i)
                    windows << values[i];
            }
            std::free(reply);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return windows;
}

/// Whether a window manager has named its check window on the display's root.
bool WindowManagerRuns(const QByteArray& display) {
    return !RootWindows(display, "_NET_SUPPORTING_WM_CHECK").isEmpty();
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // The loop sleeps until something happens, and looks again at least every 20 ms. (Given a
    // time, processEvents does not wait for events: the test would take a processor from the
    // programs it watches.)
    QTimer look;
    look.start(20);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QVariant AskPurple(const QDBusConnection& bus, const QString& method, const QVariantList& args) {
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

QString MissingProgram(const QStringList& programs) {
    for (const QString& program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty()) return program;
    return {};
}

// --- Processes ---

Processes::~Processes() {
    for (const qint64 pid : adopted_)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    for (auto it = started_.rbegin(); it != started_.rend(); ++it)
        End(**it);
}

QProcess& Processes::Start(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& log,
                           bool readOutput) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    if (!readOutput) process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(log.isEmpty() ? QProcess::nullDevice() : log);
    process->start(program, arguments);
    process->waitForStarted(5000);
    started_.push_back(std::move(process));
    return *started_.back();
}

void Processes::End(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// --- ChatLoopback ---

QStringList ChatLoopback::Programs(bool gtkClient) {
    QStringList programs{u"prosody"_s, u"prosodyctl"_s, u"dbus-daemon"_s};
    if (gtkClient)
        programs << u"pidgin"_s;
    else
        programs << u"finch"_s << u"tmux"_s;
    return programs;
}

bool ChatLoopback::StartServer() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return false;
    port_ = probe.serverPort();
    probe.close();
    const QString data = folder_ + u"/prosody"_s;
    QDir().mkpath(data);
    const QString config = data + u"/prosody.cfg.lua"_s;
    WriteFile(config,
              u"run_as_root = true\ndaemonize = false\npidfile = \"%1/prosody.pid\"\n"
              u"data_path = \"%1\"\ncertificates = \"%1\"\ninterfaces = { \"127.0.0.1\" }\n"
              u"c2s_ports = { %2 }\n"
              u"modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"presence\"; "
              u"\"ping\"; \"posix\"; \"groups\" }\n"
              u"modules_disabled = { \"s2s\"; \"tls\" }\ngroups_file = \"%1/groups.txt\"\n"
              u"c2s_require_encryption = false\nallow_unencrypted_plain_auth = true\n"
              u"authentication = \"internal_plain\"\nlog = { error = \"%1/prosody.log\" }\n"
              u"VirtualHost \"localhost\"\nComponent \"%3\" \"muc\"\n"
              u"  muc_room_locking = false\n"_s.arg(data)
                  .arg(port_)
                  .arg(QString::fromLatin1(kMucHost)));
    WriteFile(data + u"/groups.txt"_s,
              u"[Testers]\nalice@localhost=Alice Liddell\nbob@localhost=Bob Builder\n"_s);
    for (const QString& user : {u"alice"_s, u"bob"_s}) {
        QProcess reg;
        reg.start(u"prosodyctl"_s,
                  {u"--config"_s, config, u"register"_s, user, u"localhost"_s, user + u"pw"_s});
        if (!reg.waitForFinished(20000) || reg.exitCode() != 0) return false;
    }
    processes_.Start(u"prosody"_s, {u"--config"_s, config, u"-F"_s},
                     QProcessEnvironment::systemEnvironment());
    return WaitUntil([this] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        return socket.waitForConnected(200);
    });
}

QString ChatLoopback::AccountsXml(const QString& user, const QString& ui) const {
    return u"<?xml version='1.0' encoding='UTF-8' ?>\n<account version='1.0'><account>"
           u"<protocol>prpl-jabber</protocol><name>%1@localhost/test</name>"
           u"<password>%1pw</password><alias>%4</alias><settings>"
           u"<setting name='connection_security' type='string'>opportunistic_tls</setting>"
           u"<setting name='auth_plain_in_clear' type='bool'>1</setting>"
           u"<setting name='connect_server' type='string'>127.0.0.1</setting>"
           u"<setting name='port' type='int'>%2</setting></settings>"
           u"<settings ui='%3'><setting name='auto-login' type='bool'>1</setting>"
           u"</settings></account></account>\n"_s.arg(user)
               .arg(port_)
               .arg(ui, user == u"alice" ? u"Alice Liddell"_s : u"Bob Builder"_s);
}

QString ChatLoopback::StartBus(const QString& home) {
    const QString address = u"unix:path="_s + home + u"/bus"_s;
    processes_.Start(u"dbus-daemon"_s,
                     {u"--session"_s, u"--address="_s + address, u"--nofork"_s, u"--nopidfile"_s},
                     QProcessEnvironment::systemEnvironment());
    if (!WaitUntil([&] { return QFile::exists(home + u"/bus"_s); }, 10000)) return {};
    return address;
}

QString ChatLoopback::StartFinch(const QString& user) {
    const QString home = folder_ + u'/' + user;
    QDir().mkpath(home);
    WriteFile(home + u"/accounts.xml"_s, AccountsXml(user, u"gnt-purple"_s));
    const QString address = StartBus(home);
    if (address.isEmpty()) return {};
    // finch wants a terminal: tmux gives it one. Its pid is written before it starts.
    const QString socket = folder_ + u"/tmux.sock"_s;
    const QString command =
        u"echo $$ > %1/finch.pid; DBUS_SESSION_BUS_ADDRESS=%2 "
        u"TERM=xterm exec finch -c %1 2> %1/finch.log"_s.arg(home, address);
    QProcess tmux;
    tmux.start(u"tmux"_s, {u"-S"_s, socket, u"new-session"_s, u"-d"_s, u"-s"_s, user, u"-x"_s,
                           u"160"_s, u"-y"_s, u"45"_s, command});
    if (!tmux.waitForFinished(10000)) return {};
    QProcess ask;
    ask.start(u"tmux"_s, {u"-S"_s, socket, u"display-message"_s, u"-p"_s, u"#{pid}"_s});
    ask.waitForFinished(5000);
    if (const qint64 server = ask.readAllStandardOutput().trimmed().toLongLong(); server > 0)
        processes_.Adopt(server);
    QFile pidFile(home + u"/finch.pid"_s);
    if (!WaitUntil([&] { return pidFile.exists() && pidFile.size() > 0; }, 10000)) return {};
    if (!pidFile.open(QIODevice::ReadOnly)) return {};
    if (const qint64 pid = pidFile.readAll().trimmed().toLongLong(); pid > 0) processes_.Adopt(pid);
    return address;
}

QString ChatLoopback::StartPidgin(const QString& user, const QProcessEnvironment& environment) {
    const QString home = folder_ + u'/' + user;
    QDir().mkpath(home);
    WriteFile(home + u"/accounts.xml"_s, AccountsXml(user, u"gtk-gaim"_s));
    // No sounds (they would be recorded), no idle reports, no logs; Pidgin's own defaults
    // otherwise (tabbed conversation windows).
    WriteFile(home + u"/prefs.xml"_s,
              u"<?xml version='1.0' encoding='UTF-8' ?>\n<pref version='1' name='/'>\n"
              u"<pref name='purple'><pref name='away'>"
              u"<pref name='idle_reporting' type='string' value='none'/>"
              u"<pref name='away_when_idle' type='bool' value='0'/></pref>"
              u"<pref name='logging'><pref name='log_ims' type='bool' value='0'/>"
              u"<pref name='log_chats' type='bool' value='0'/>"
              u"<pref name='log_system' type='bool' value='0'/></pref></pref>\n"
              u"<pref name='pidgin'><pref name='sound'>"
              u"<pref name='method' type='string' value='none'/></pref></pref>\n</pref>\n"_s);
    const QString address = StartBus(home);
    if (address.isEmpty()) return {};
    QProcessEnvironment pidgin = environment;
    pidgin.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    pidgin.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
    QProcess& process =
        processes_.Start(u"pidgin"_s, {u"-c"_s, home}, pidgin, home + u"/pidgin.log"_s);
    pidginPid_ = process.processId();
    return address;
}

int ChatLoopback::ConnectedAccount(const QDBusConnection& bus, const QString& user) {
    int account = 0;
    WaitUntil([&] {
        account = AskPurple(bus, u"PurpleAccountsFindConnected"_s,
                            {user + u"@localhost/test"_s, u"prpl-jabber"_s})
                      .toInt();
        return account != 0;
    });
    return account;
}

int ChatLoopback::SendIm(const QDBusConnection& bus, int account, const QString& peer,
                         const QString& html) {
    const int conv = AskPurple(bus, u"PurpleConversationNew"_s, {1, account, peer}).toInt();
    const int im = AskPurple(bus, u"PurpleConvIm"_s, {conv}).toInt();
    AskPurple(bus, u"PurpleConvImSend"_s, {im, html});
    return conv;
}

// --- TrialDesktop ---

TrialDesktop::~TrialDesktop() = default;

QStringList TrialDesktop::Programs() {
    return {u"Xvfb"_s, u"openbox"_s, u"pulseaudio"_s, u"parec"_s, u"xdotool"_s};
}

QString TrialDesktop::Start() {
    clock_.start();
    const QString home = folder_ + u"/home"_s;
    const QString runtime = folder_ + u"/runtime"_s;
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A display number far above those that other X servers of the machine (and "Xvfb
    // -displayfd", which counts from 0) take; taken numbers are skipped. The server does not
    // reset when its last client leaves (the checks below connect and leave), since a client
    // that connects during a reset is turned away.
    for (int attempt = 0; attempt < 5 && display_.isEmpty(); ++attempt) {
        const int number = QRandomGenerator::global()->bounded(300, 900);
        if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number))) continue;
        const QByteArray display = ":" + QByteArray::number(number);
        QProcess& server =
            processes_.Start(u"Xvfb"_s,
                             {QString::fromLatin1(display), u"-screen"_s, u"0"_s, u"1280x800x24"_s,
                              u"-nolisten"_s, u"tcp"_s, u"-noreset"_s},
                             QProcessEnvironment::systemEnvironment());
        if (WaitUntil([&] { return CanConnect(display) || server.state() != QProcess::Running; },
                      10000) &&
            server.state() == QProcess::Running)
            display_ = display;
    }
    if (display_.isEmpty()) return u"Xvfb did not start"_s;

    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(u"DISPLAY"_s, QString::fromLatin1(display_));
    environment_.insert(u"HOME"_s, home);
    environment_.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment_.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    environment_.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    environment_.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
    environment_.insert(u"PULSE_SERVER"_s, u"unix:"_s + runtime + u"/pulse.sock"_s);
    environment_.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment_.remove(u"WAYLAND_DISPLAY"_s);
    // Programs that find no session bus would start one of their own: each program given a bus
    // here is given it explicitly, the others none that exists.
    environment_.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + runtime + u"/no-bus"_s);

    QProcess& openbox = processes_.Start(u"openbox"_s, {u"--sm-disable"_s}, environment_,
                                         folder_ + u"/openbox.log"_s);
    processes_.Start(
        u"pulseaudio"_s,
        {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--disallow-exit"_s,
         u"--use-pid-file=no"_s, u"-L"_s,
         u"module-native-protocol-unix socket=%1/pulse.sock auth-anonymous=1"_s.arg(runtime),
         u"-L"_s, u"module-null-sink sink_name=trial"_s, u"-L"_s, u"module-suspend-on-idle"_s},
        environment_, folder_ + u"/pulseaudio.log"_s);
    // The window manager is up once it names its check window on the root; the sound server
    // once its socket answers.
    if (!WaitUntil([this] { return WindowManagerRuns(display_); }, 20000)) {
        QFile log(folder_ + u"/openbox.log"_s);
        return u"openbox did not start (exit code %1): "_s.arg(openbox.exitCode()) +
               (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
    }
    if (!WaitUntil(
            [this] {
                QProcess info;
                info.setProcessEnvironment(environment_);
                info.start(u"pactl"_s, {u"info"_s});
                return info.waitForFinished(3000) && info.exitCode() == 0;
            },
            20000)) {
        QFile log(folder_ + u"/pulseaudio.log"_s);
        return u"pulseaudio did not start: "_s +
               (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
    }
    return {};
}

bool TrialDesktop::StartRecording() {
    QProcess& recorder = processes_.Start(
        u"parec"_s,
        {u"-d"_s, u"trial.monitor"_s, u"--format=s16le"_s, u"--rate=%1"_s.arg(kRecordRate),
         u"--channels=1"_s, u"--latency-msec=5"_s, u"--raw"_s},
        environment_, {}, true);
    recorder_ = &recorder;
    QObject::connect(recorder_, &QProcess::readyReadStandardOutput, &receiver_,
                     [this] { ReadRecording(); });
    return WaitUntil([this] { return !samples_.empty(); }, 10000);
}

void TrialDesktop::ReadRecording() {
    const double arrived = NowMsExact();
    pending_ += recorder_->readAllStandardOutput();
    const qsizetype whole = pending_.size() / 2 * 2;
    const auto* data = reinterpret_cast<const qint16*>(pending_.constData());
    samples_.insert(samples_.end(), data, data + whole / 2);
    pending_.remove(0, whole);
    if (whole > 0) blocks_.push_back({qint64(samples_.size()), arrived});
}

double TrialDesktop::SampleTimeMs(qint64 sample) const {
    // A block arrives a little after its last sample was played, never before. The block that
    // arrived soonest after its samples tells best when the recording began.
    double start = std::numeric_limits<double>::max();
    for (const Block& block : blocks_)
        start = std::min(start, block.ArrivedMs - block.EndSample * 1000.0 / kRecordRate);
    return start + sample * 1000.0 / kRecordRate;
}

qint64 TrialDesktop::SampleAt(double ms) const {
    if (blocks_.empty()) return 0;
    const double first = SampleTimeMs(0);
    return std::max<qint64>(0, qint64(std::ceil((ms - first) * kRecordRate / 1000.0)));
}

std::optional<double> TrialDesktop::FirstSoundAfter(double sinceMs, int threshold) const {
    for (auto i = std::size_t(SampleAt(sinceMs)); i < samples_.size(); ++i)
        if (std::abs(int(samples_[i])) > threshold) return SampleTimeMs(qint64(i));
    return std::nullopt;
}

double TrialDesktop::LoudMsAfter(double sinceMs, int threshold) const {
    // Loud 10 ms windows, so that the gaps inside a word's wave do not count as silence.
    constexpr std::size_t kWindow = kRecordRate / 100;
    int loudWindows = 0;
    for (auto i = std::size_t(SampleAt(sinceMs)); i + kWindow <= samples_.size(); i += kWindow) {
        const auto begin = samples_.begin() + std::ptrdiff_t(i);
        if (std::any_of(begin, begin + kWindow,
                        [&](qint16 s) { return std::abs(int(s)) > threshold; }))
            ++loudWindows;
    }
    return loudWindows * 10.0;
}

bool TrialDesktop::SilentFor(double ms, int threshold) const {
    const auto count = std::size_t(ms * kRecordRate / 1000.0);
    if (samples_.size() < count) return false;
    return std::none_of(samples_.end() - std::ptrdiff_t(count), samples_.end(),
                        [&](qint16 s) { return std::abs(int(s)) > threshold; });
}

bool TrialDesktop::Xdotool(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(u"xdotool"_s, arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

QList<platform::purple::ClientWindow> TrialDesktop::Windows(qint64 pid) const {
    const platform::purple::X11ClientWindows windows(display_);
    return windows.Look(quint32(pid)).Windows;
}

QList<quint32> TrialDesktop::Stacking() const {
    return RootWindows(display_, "_NET_CLIENT_LIST_STACKING");
}

std::optional<platform::purple::ClientWindow> TrialDesktop::Window(qint64 pid,
                                                                   const QString& title) const {
    for (const auto& window : Windows(pid))
        if (window.Title == title && !window.Rect.Minimised) return window;
    return std::nullopt;
}

// --- ParlovoxOnDesktop ---

const QStringList& ParlovoxOnDesktop::ShippedCharacters() {
    static const QStringList names{u"Brindle"_s, u"Kettla"_s, u"Misto"_s,
                                   u"Oolo"_s,    u"Pemmi"_s,  u"Rufo"_s};
    return names;
}

QString ParlovoxOnDesktop::Start(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment) {
    process_ = &processes_.Start(program, arguments, environment, folder_ + u"/parlovox.log"_s);
    mainWindow_ = 0;
    std::optional<platform::purple::ClientWindow> failure;
    WaitUntil([&] {
        if (const auto main = MainWindow()) mainWindow_ = main->Id;
        failure = Window(u"MSN not installed!"_s);
        return mainWindow_ != 0 || failure || process_->state() == QProcess::NotRunning;
    });
    if (failure) return u"the start-up failed: "_s + Log();
    if (mainWindow_ == 0) return u"no main window: "_s + Log();
    return {};
}

QString ParlovoxOnDesktop::CloseTip(const QString& title) {
    std::optional<platform::purple::ClientWindow> tip;
    if (!WaitUntil([&] {
            tip = Window(title);
            return tip.has_value();
        }))
        return u"no tip \"%1\""_s.arg(title);
    // The window manager may hand the keyboard to the tip a moment after it says the tip is
    // active: a key that went elsewhere is pressed again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!desktop_.Xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(tip->Id), u"key"_s,
                               u"Return"_s}))
            break;
        if (WaitUntil([&] { return !Window(title); }, 4000)) return {};
    }
    return u"the tip \"%1\" did not close\n%2"_s.arg(title, Log());
}

QString ParlovoxOnDesktop::PressStart() {
    // A first run builds the main window again once its tip is closed: the window seen at the
    // start may be gone, and a key that could not reach it is pressed on the one there now.
    bool pressed = false;
    for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
        WaitUntil([this] {
            const auto main = MainWindow();
            if (main) mainWindow_ = main->Id;
            return main.has_value();
        });
        pressed = desktop_.Xdotool(
            {u"windowactivate"_s, u"--sync"_s, QString::number(mainWindow_), u"key"_s, u"alt+s"_s});
    }
    if (!pressed) return u"the main window could not be used\n"_s + Log();
    if (!WaitUntil([this] { return !Characters().isEmpty(); })) return u"no character came"_s;
    return {};
}

QString ParlovoxOnDesktop::StartReading() {
    for (const auto& step :
         {std::function<QString()>([this] { return CloseTip(u"Getting Started"_s); }),
          std::function<QString()>([this] { return PressStart(); }),
          std::function<QString()>([this] { return CloseTip(u"Emoticons into Voice"_s); })})
        if (const QString failed = step(); !failed.isEmpty()) return failed;
    return {};
}

std::optional<platform::purple::ClientWindow> ParlovoxOnDesktop::Window(
    const QString& title) const {
    if (!process_) return std::nullopt;
    return desktop_.Window(process_->processId(), title);
}

QList<platform::purple::ClientWindow> ParlovoxOnDesktop::Characters() const {
    QList<platform::purple::ClientWindow> characters;
    if (!process_) return characters;
    for (const auto& window : desktop_.Windows(process_->processId()))
        if (ShippedCharacters().contains(window.Title) && !window.Rect.Minimised)
            characters << window;
    return characters;
}

std::optional<platform::purple::ClientWindow> ParlovoxOnDesktop::BalloonOf(
    const QString& character) const {
    return Window(character + u" says"_s);
}

std::optional<platform::purple::ClientWindow> ParlovoxOnDesktop::MainWindow() const {
    if (!process_) return std::nullopt;
    for (const auto& window : desktop_.Windows(process_->processId()))
        if (window.Title.startsWith(u"Parlovox v"_s) && !window.Rect.Minimised) return window;
    return std::nullopt;
}

QString ParlovoxOnDesktop::Log() const {
    QFile file(folder_ + u"/parlovox.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// --- PidginReading ---

PidginReading::PidginReading(const QString& folder) : folder_(folder) {}

QString PidginReading::MissingProgram() {
    return test::MissingProgram(ChatLoopback::Programs(true) + ChatLoopback::Programs(false) +
                                TrialDesktop::Programs() + QStringList{u"pactl"_s});
}

QString PidginReading::StartChat() {
    if (const QString failed = desktop_.Start(); !failed.isEmpty()) return failed;
    if (!chat_.StartServer()) return u"prosody did not start"_s;
    aliceAddress_ = chat_.StartPidgin(u"alice"_s, desktop_.Environment());
    const QString bobAddress = chat_.StartFinch(u"bob"_s);
    if (aliceAddress_.isEmpty() || bobAddress.isEmpty()) return u"a client did not start"_s;
    alice_ = QDBusConnection::connectToBus(aliceAddress_, u"alice"_s);
    bob_ = QDBusConnection::connectToBus(bobAddress, u"bob"_s);
    aliceAccount_ = ChatLoopback::ConnectedAccount(alice_, u"alice"_s);
    bobAccount_ = ChatLoopback::ConnectedAccount(bob_, u"bob"_s);
    if (aliceAccount_ == 0) return u"Pidgin did not sign in"_s;
    if (bobAccount_ == 0) return u"finch did not sign in"_s;
    if (!WaitUntil([this] {
            return AskPurple(alice_, u"PurpleFindBuddy"_s, {aliceAccount_, u"bob@localhost"_s})
                       .toInt() != 0;
        }))
        return u"bob is not in alice's buddy list"_s;
    return {};
}

QString PidginReading::OpenConversation(const QString& firstLine, int x, int y) {
    bobConversation_ = ChatLoopback::SendIm(bob_, bobAccount_, u"alice@localhost"_s, firstLine);
    std::optional<platform::purple::ClientWindow> window;
    if (!WaitUntil([&] {
            window = desktop_.Window(chat_.PidginPid(), u"Bob Builder"_s);
            return window.has_value();
        }))
        return u"Pidgin showed no conversation window"_s;
    chatWindow_ = window->Id;
    if (!desktop_.Xdotool(
            {u"windowmove"_s, u"--sync"_s, ChatWindowId(), QString::number(x), QString::number(y)}))
        return u"the conversation window could not be moved"_s;
    return {};
}

QString PidginReading::StartParlovox(const QString& program) {
    QProcessEnvironment environment = desktop_.Environment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, aliceAddress_);
    return parlovox_.Start(program, {}, environment);
}

void PidginReading::BobSays(const QString& html) {
    const int im = AskPurple(bob_, u"PurpleConvIm"_s, {bobConversation_}).toInt();
    AskPurple(bob_, u"PurpleConvImSend"_s, {im, html});
}

std::optional<platform::purple::ClientWindow> PidginReading::Character() const {
    const auto characters = parlovox_.Characters();
    if (characters.isEmpty()) return std::nullopt;
    return characters.front();
}

std::optional<platform::purple::ClientWindow> PidginReading::ChatWindow() const {
    for (const auto& window : desktop_.Windows(chat_.PidginPid()))
        if (window.Id == chatWindow_) return window;
    return std::nullopt;
}

QString PidginReading::ConfigFolder() const {
    return desktop_.Environment().value(u"XDG_CONFIG_HOME"_s);
}

}  // namespace parlovox::test
