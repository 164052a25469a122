#pragma once

// What a whole-program test or benchmark runs Parlovox among, the way a user has it: an X server
// with a window manager, a sound server whose output is recorded, an XMPP server on loopback
// and libpurple clients (the GTK Pidgin and finch) signed in on session buses of their own.
// Every process is started here and ended by its own id; every wait has a deadline.

#include "platform/messenger/purple/ConversationPlaces.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace parlovox::test {

/// Runs the event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000);

/// A blocking call on a libpurple client's bus, for the test's own driving of the client.
/// Arrays of handles come back as QList<int>; a failed call gives an invalid QVariant.
QVariant AskPurple(const QDBusConnection& bus, const QString& method,
                   const QVariantList& args = {});

/// The first of the programs that is not installed, or an empty text.
QString MissingProgram(const QStringList& programs);

/// Processes started for a test, ended by their own ids (the latest first) when it is over.
class Processes {
public:
    Processes() = default;
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;
    ~Processes();

    /// Starts a program; its standard error goes to `log` when given, else it is dropped, and
    /// so does its standard output unless it is to be read.
    QProcess& Start(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, const QString& log = {},
                    bool readOutput = false);
    /// A process another one started for us (finch under tmux), ended with the others.
    void Adopt(qint64 pid) { adopted_.push_back(pid); }
    /// Ends one process now.
    static void End(QProcess& process);

private:
    std::vector<std::unique_ptr<QProcess>> started_;
    std::vector<qint64> adopted_;
};

/// An XMPP server on loopback (prosody) where alice ("Alice Liddell") and bob ("Bob Builder")
/// are each other's buddies, and libpurple clients signed in as them (with those names as their
/// own aliases), each on a private session bus.
class ChatLoopback {
public:
    static constexpr const char* kMucHost = "conference.localhost";

    ChatLoopback(Processes& processes, QString folder)
        : processes_(processes), folder_(std::move(folder)) {}

    /// The programs it needs: prosody, prosodyctl, dbus-daemon, and finch and tmux, or pidgin.
    static QStringList Programs(bool gtkClient);

    bool StartServer();
    /// finch signed in as the user, on a bus of its own; returns the bus address.
    QString StartFinch(const QString& user);
    /// The GTK Pidgin signed in as the user (its own bus and configuration, on the display of
    /// `environment`, sounds and logs off, no dialogs); returns the bus address.
    QString StartPidgin(const QString& user, const QProcessEnvironment& environment);
    /// The process id of the last Pidgin started.
    [[nodiscard]] qint64 PidginPid() const { return pidginPid_; }

    /// The account handle of a user signed in on a bus, once it is connected (0 on time-out).
    static int ConnectedAccount(const QDBusConnection& bus, const QString& user);
    /// Sends an IM to a peer from the account on a bus; the conversation's handle.
    static int SendIm(const QDBusConnection& bus, int account, const QString& peer,
                      const QString& html);

private:
    QString AccountsXml(const QString& user, const QString& ui) const;
    QString StartBus(const QString& home);

    Processes& processes_;
    QString folder_;
    quint16 port_ = 0;
    qint64 pidginPid_ = 0;
};

/// A desktop as a user has it: Xvfb with openbox, and a PulseAudio with one null sink whose
/// monitor is recorded from the moment StartRecording is called.
class TrialDesktop {
public:
    static constexpr int kRecordRate = 16000;

    TrialDesktop(Processes& processes, QString folder)
        : processes_(processes), folder_(std::move(folder)) {}
    ~TrialDesktop();
    TrialDesktop(const TrialDesktop&) = delete;
    TrialDesktop& operator=(const TrialDesktop&) = delete;

    static QStringList Programs();

    /// Starts the X server, the window manager and the sound server: an empty text, or what
    /// failed.
    QString Start();
    /// The environment a desktop program gets here: the display, the sound server, and a home,
    /// runtime and configuration folders of its own.
    [[nodiscard]] QProcessEnvironment Environment() const { return environment_; }
    [[nodiscard]] QByteArray Display() const { return display_; }

    bool StartRecording();
    /// Milliseconds on the test's clock (the one the recording is timed by).
    [[nodiscard]] qint64 NowMs() const { return clock_.nsecsElapsed() / 1'000'000; }
    [[nodiscard]] double NowMsExact() const { return clock_.nsecsElapsed() / 1e6; }
    /// When the recording first holds a sample louder than `threshold` at or after `sinceMs`
    /// (test clock), estimated from the moment its block arrived.
    [[nodiscard]] std::optional<double> FirstSoundAfter(double sinceMs, int threshold = 300) const;
    /// How many milliseconds of the recording after `sinceMs` are louder than the threshold.
    [[nodiscard]] double LoudMsAfter(double sinceMs, int threshold = 300) const;
    /// Whether the last `ms` of the recording are silent.
    [[nodiscard]] bool SilentFor(double ms, int threshold = 300) const;

    /// Runs xdotool on this display; true when it succeeded.
    bool Xdotool(const QStringList& arguments) const;
    /// The top-level windows of a process, as the window manager lists them.
    [[nodiscard]] QList<platform::purple::ClientWindow> Windows(qint64 pid) const;
    /// The managed windows from the bottom of the stack to its top (_NET_CLIENT_LIST_STACKING).
    [[nodiscard]] QList<quint32> Stacking() const;
    /// The first mapped window of the process with exactly this title.
    [[nodiscard]] std::optional<platform::purple::ClientWindow> Window(qint64 pid,
                                                                       const QString& title) const;

private:
    struct Block {
        qint64 EndSample;  // samples recorded up to the end of this block
        double ArrivedMs;  // test clock
    };
    [[nodiscard]] double SampleTimeMs(qint64 sample) const;
    [[nodiscard]] qint64 SampleAt(double ms) const;
    void ReadRecording();

    Processes& processes_;
    QString folder_;
    QByteArray display_;
    QProcessEnvironment environment_;
    QElapsedTimer clock_;
    QProcess* recorder_ = nullptr;
    /// Ends the recorder's connection with this object, which goes before the processes do.
    QObject receiver_;
    std::vector<qint16> samples_;
    std::vector<Block> blocks_;
    QByteArray pending_;
};

/// Parlovox as a user runs it on a trial desktop: started, its tips closed, its reading started,
/// its windows found. Each step gives an empty text, or says what failed.
class ParlovoxOnDesktop {
public:
    /// The characters Parlovox ships: the first free one stands for each contact.
    static const QStringList& ShippedCharacters();

    ParlovoxOnDesktop(Processes& processes, TrialDesktop& desktop, QString folder)
        : processes_(processes), desktop_(desktop), folder_(std::move(folder)) {}

    /// Starts the program in `environment` and waits until its main window is up (and not
    /// minimised), or it failed to start.
    QString Start(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment);
    /// The user closes the tip of this title with Enter.
    QString CloseTip(const QString& title);
    /// The user presses Start in the main window; a character comes.
    QString PressStart();
    /// The user closes the welcome tip and starts reading the selected conversation; a
    /// character comes, and the user closes the emoticon tip that the first reading shows.
    QString StartReading();

    /// The program's visible window of this title.
    [[nodiscard]] std::optional<platform::purple::ClientWindow> Window(const QString& title) const;
    /// The characters shown, the balloon of one ("<character> says"), and the main window.
    [[nodiscard]] QList<platform::purple::ClientWindow> Characters() const;
    [[nodiscard]] std::optional<platform::purple::ClientWindow> BalloonOf(
        const QString& character) const;
    [[nodiscard]] std::optional<platform::purple::ClientWindow> MainWindow() const;
    [[nodiscard]] QProcess* Process() const { return process_; }
    /// What Parlovox wrote on its console.
    [[nodiscard]] QString Log() const;

private:
    Processes& processes_;
    TrialDesktop& desktop_;
    QString folder_;
    QProcess* process_ = nullptr;
    quint32 mainWindow_ = 0;
};

/// Parlovox reading a Pidgin conversation as a user has it: a trial desktop, alice signed in to
/// the GTK Pidgin, bob in finch, and each step of the user's way to the reading. Each step gives
/// an empty text, or says what failed.
class PidginReading {
public:
    explicit PidginReading(const QString& folder);

    /// The first program the trial needs that is not installed, or an empty text.
    [[nodiscard]] static QString MissingProgram();

    /// The desktop, the server and both clients, signed in and each other's buddies.
    QString StartChat();
    /// Bob writes the first line; alice's Pidgin shows the conversation in a window, which the
    /// user moves to a place.
    QString OpenConversation(const QString& firstLine, int x, int y);
    /// Parlovox started after Pidgin has signed in, on Pidgin's bus: its main window is up.
    QString StartParlovox(const QString& program);
    QString StartReading() { return parlovox_.StartReading(); }

    /// Bob writes a line in the conversation.
    void BobSays(const QString& html);
    /// Where Parlovox's character stands, and Pidgin's window of the conversation.
    [[nodiscard]] std::optional<platform::purple::ClientWindow> Character() const;
    [[nodiscard]] std::optional<platform::purple::ClientWindow> ChatWindow() const;
    [[nodiscard]] QString Log() const { return parlovox_.Log(); }

    TrialDesktop& Desktop() { return desktop_; }
    [[nodiscard]] const QDBusConnection& Alice() const { return alice_; }
    [[nodiscard]] const QDBusConnection& Bob() const { return bob_; }
    [[nodiscard]] int AliceAccount() const { return aliceAccount_; }
    [[nodiscard]] int BobConversation() const { return bobConversation_; }
    [[nodiscard]] QProcess* Parlovox() const { return parlovox_.Process(); }
    [[nodiscard]] QString ChatWindowId() const { return QString::number(chatWindow_); }
    [[nodiscard]] QString ConfigFolder() const;

private:
    QString folder_;
    Processes processes_;
    TrialDesktop desktop_{processes_, folder_};
    ChatLoopback chat_{processes_, folder_};
    ParlovoxOnDesktop parlovox_{processes_, desktop_, folder_};
    QString aliceAddress_;
    QDBusConnection alice_{QString()};
    QDBusConnection bob_{QString()};
    int aliceAccount_ = 0;
    int bobAccount_ = 0;
    int bobConversation_ = 0;
    quint32 chatWindow_ = 0;
};

}  // namespace parlovox::test
