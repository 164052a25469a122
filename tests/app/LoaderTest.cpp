#include "app/Loader.h"
#include "platform/PlatformError.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;
using platform::PlatformError;
using platform::ProgramEnded;

/// A client whose status and sign-in name the test sets; "missing" fails every call.
class FakeMessenger final : public platform::Messenger {
public:
    qint32 status = platform::StatusOnline;
    QString signin = u"Me@X.example"_s;
    bool missing = false;
    bool signinFails = false;

    void Signin() override {}
    qint32 MyStatus() const override {
        if (missing) throw PlatformError("not installed");
        return status;
    }
    QString MySigninName() const override {
        if (missing || signinFails) throw PlatformError("refused");
        return signin;
    }
    QString MyFriendlyName() const override { return {}; }
    qint32 UnreadEmailCount(qint32) const override { return 0; }
    std::shared_ptr<platform::MessengerContacts> MyContacts() const override { return {}; }
    void SetEventSink(platform::MessengerEvents*) override {}
};

class FakeLock final : public platform::InstanceLock {
public:
    bool another = false;
    int calls = 0;
    bool AnotherCopyRunning() override { return another; }
    void CallRunningCopy() override { ++calls; }
};

/// Records the order of the steps other subsystems own; the first agent check creates the
/// main window, whose first load pass marks the start-up done.
class RecordingSteps final : public StartupSteps {
public:
    explicit RecordingSteps(ProcessState& state) : m_state(state) {}
    QStringList calls;
    bool matchupsFail = false;

    void LoadMatchupsFromRegistry() override {
        calls << u"matchups"_s;
        if (matchupsFail) throw PlatformError("bad matchups");
    }
    void BuildLanguageTable() override { calls << u"languages"_s; }
    void CheckAgentAndSpeech() override {
        calls << u"checks"_s;
        if (!m_created) {
            m_created = true;
            MainFormLoad();
        }
    }
    void MainFormLoad() override {
        calls << (m_state.StartupDone ? u"load"_s : u"load(first)"_s);
        m_state.StartupDone = true;
    }

private:
    ProcessState& m_state;
    bool m_created = false;
};

class LoaderTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    RegFunctions reg{store};
    ProcessState state;
    FakeMessenger messenger;
    platform::RecordingShell shell;
    FakeLock lock;
    RecordingSteps steps{state};
    StartupEnvironment environment{u"/opt/parlovox"_s, QString(),
                                   u"/home/u/.local/share/parlovox"_s};

    Loader MakeLoader() { return Loader(state, reg, messenger, shell, lock, steps, environment); }
    void Run() { MakeLoader().RunStartupSequence(); }

    void ExpectEndedWithOnlyMessage(const QString& title) {
        EXPECT_TRUE(shell.Ended);
        ASSERT_EQ(shell.MessageBoxes.size(), 1);
        EXPECT_EQ(shell.MessageBoxes[0].Title, title);
    }
};

TEST_F(LoaderTest, FirstRunLoadsEverythingInOrderAndLoadsTheMainWindowTwice) {
    Run();
    EXPECT_EQ(steps.calls, (QStringList{u"matchups"_s, u"languages"_s, u"checks"_s,
                                        u"load(first)"_s, u"load"_s}));
    EXPECT_EQ(state.AccountKey, u"Software\\Parlovox\\Me@X.example"_s);
    EXPECT_EQ(state.WindowsDirectory, u"/home/u/.local/share/parlovox/"_s);
    EXPECT_EQ(state.SoundsFolder, u"/opt/parlovox/sounds/"_s);
    EXPECT_EQ(state.CharPicsFolder, u"/opt/parlovox/CharPics"_s);
    EXPECT_TRUE(state.StartupDone);
    EXPECT_TRUE(shell.MessageBoxes.isEmpty());
    EXPECT_EQ(reg.EnumValues(state.AccountKey).size(), 13);
}

TEST_F(LoaderTest, SignedOutStatusesGiveAnEmptyAccountKey) {
    const struct {
        qint32 status;
        bool signedIn;
    } cases[] = {
        {1, false}, {256, false}, {512, false}, {768, false}, {1024, false}, {0, true},  {2, true},
        {6, true},  {10, true},   {14, true},   {18, true},   {34, true},    {50, true}, {66, true},
    };
    for (const auto& c : cases) {
        messenger.status = c.status;
        Run();
        EXPECT_EQ(state.AccountKey.isEmpty(), !c.signedIn) << c.status;
    }
}

TEST_F(LoaderTest, TheSigninNameIsUsedExactlyAsReported) {
    messenger.signin = u" Mixed Case@X "_s;
    Run();
    EXPECT_EQ(state.AccountKey, u"Software\\Parlovox\\ Mixed Case@X "_s);
}

TEST_F(LoaderTest, MinOnTheCommandLineStartsHiddenOnlyWhileSignedOut) {
    const struct {
        const char* commandLine;
        qint32 status;
        qint16 storedAutoMinimize;
        qint16 expected;
    } cases[] = {
        {"/Min", platform::StatusOffline, 0, 1},  {"/Min", platform::StatusOnline, 0, 0},
        {"/Min", platform::StatusOnline, 1, 1},   {"/min", platform::StatusOffline, 0, 0},
        {"/MIN", platform::StatusOffline, 0, 0},  {"/Min x", platform::StatusOffline, 0, 0},
        {" /Min", platform::StatusOffline, 0, 0}, {"", platform::StatusOffline, 0, 0},
    };
    for (const auto& c : cases) {
        test::TempFolder caseFolder;
        platform::sqlite::SqliteStore caseStore(caseFolder.Path(u"s.db"_s));
        RegFunctions caseReg(caseStore);
        caseReg.SaveString(u"Software\\Parlovox\\Me@X.example"_s, u"AutoMinimize"_s,
                           QString::number(c.storedAutoMinimize));
        ProcessState caseState;
        RecordingSteps caseSteps(caseState);
        messenger.status = c.status;
        environment.CommandLine = QString::fromLatin1(c.commandLine);
        Loader(caseState, caseReg, messenger, shell, lock, caseSteps, environment)
            .RunStartupSequence();
        EXPECT_EQ(caseState.Options.AutoMinimize, c.expected)
            << c.commandLine << " status " << c.status;
        // The rule changes the option in memory only.
        EXPECT_EQ(caseReg.GetText(u"Software\\Parlovox\\Me@X.example"_s, u"AutoMinimize"_s),
                  QString::number(c.storedAutoMinimize));
    }
}

TEST_F(LoaderTest, ASigninRerunsTheSequenceWithoutTheOnceOnlySteps) {
    messenger.status = platform::StatusOffline;
    environment.CommandLine = u"/Min"_s;
    Run();
    EXPECT_EQ(state.Options.AutoMinimize, 1);
    steps.calls.clear();

    // Still signed out at the next run: "/Min" is not applied again.
    Run();
    EXPECT_EQ(state.Options.AutoMinimize, 0);
    EXPECT_EQ(steps.calls, (QStringList{u"matchups"_s, u"checks"_s, u"load"_s}));

    reg.SaveString(u"Software\\Parlovox\\Me@X.example"_s, u"AutoUpdate"_s, u"0"_s);
    messenger.status = platform::StatusOnline;
    Run();
    EXPECT_EQ(state.AccountKey, u"Software\\Parlovox\\Me@X.example"_s);
    EXPECT_EQ(state.Options.AutoUpdate, 0);
}

TEST_F(LoaderTest, ASecondCopySaysSoAndEndsBeforeDoingAnything) {
    lock.another = true;
    EXPECT_THROW(Run(), ProgramEnded);
    EXPECT_EQ(lock.calls, 1) << "the running copy is called to the front";
    ExpectEndedWithOnlyMessage(u"Parlovox already running!"_s);
    EXPECT_EQ(shell.MessageBoxes[0].Text,
              u"Another copy of Parlovox is currently running.\r\nParlovox could be minimized to "
              u"your system tray (beside your Windows' clock icon). Double click on the Parlovox "
              u"icon there to restore it"_s);
    EXPECT_EQ(shell.MessageBoxes[0].Icon, platform::MsgIcon::Information);
    EXPECT_EQ(shell.MessageBoxes[0].Buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(steps.calls.isEmpty());
    EXPECT_TRUE(store.Values(u"Software\\Parlovox\\Me@X.example"_s).isEmpty());
}

TEST_F(LoaderTest, FailuresDuringTheSequenceEndTheProgramWithTheMessengerMessage) {
    const struct {
        const char* label;
        void (*arrange)(FakeMessenger&, RecordingSteps&);
    } cases[] = {
        {"client missing", [](FakeMessenger& m, RecordingSteps&) { m.missing = true; }},
        {"sign-in name refused", [](FakeMessenger& m, RecordingSteps&) { m.signinFails = true; }},
        {"matchups fail", [](FakeMessenger&, RecordingSteps& s) { s.matchupsFail = true; }},
    };
    for (const auto& c : cases) {
        FakeMessenger caseMessenger;
        platform::RecordingShell caseShell;
        ProcessState caseState;
        RecordingSteps caseSteps(caseState);
        c.arrange(caseMessenger, caseSteps);
        Loader loader(caseState, reg, caseMessenger, caseShell, lock, caseSteps, environment);
        EXPECT_THROW(loader.RunStartupSequence(), ProgramEnded) << c.label;
        ASSERT_EQ(caseShell.MessageBoxes.size(), 1) << c.label;
        const auto& box = caseShell.MessageBoxes[0];
        EXPECT_EQ(box.Title, u"MSN not installed!"_s);
        EXPECT_EQ(box.Text,
                  u"Messenger/MSN is not installed! Please download and install "
                  u"Messenger/MSN for Parlovox to work!\r\nParlovox will now close!"_s);
        EXPECT_EQ(box.Icon, platform::MsgIcon::Critical);
        EXPECT_EQ(box.Buttons, platform::MsgButtons::Ok);
        EXPECT_FALSE(caseSteps.calls.contains(u"checks"_s)) << c.label;
    }
}

TEST_F(LoaderTest, TheAgentDataRootGetsExactlyOneTrailingSeparator) {
    const struct {
        const char* root;
        const char* expected;
    } cases[] = {
        {"/data/parlovox", "/data/parlovox/"},
        {"/data/parlovox/", "/data/parlovox/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        environment.AgentDataRoot = QString::fromLatin1(c.root);
        Loader loader = MakeLoader();
        state.WindowsDirectory = u"stale"_s;
        loader.LoadWindowsDirectory();
        EXPECT_EQ(state.WindowsDirectory, QString::fromLatin1(c.expected)) << c.root;
    }
    environment.AgentDataRoot = QString(300, QChar(u'd'));
    Loader loader = MakeLoader();
    loader.LoadWindowsDirectory();
    EXPECT_EQ(state.WindowsDirectory.size(), 301) << "no length limit";
}

}  // namespace
}  // namespace parlovox::app
