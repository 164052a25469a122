#pragma once

#include "demo/client/SimMessenger.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"
#include "ui/Program.h"
#include "ui/main/MainFrmWindow.h"
#include "ui/main/QtFormHost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace parlovox::ui::test {

/// The whole program with its real main window, on the simulated client: signed in as "me@x",
/// two conversation windows open.
class ProgramFixture : public ::testing::Test {
protected:
    class NoOtherCopy final : public platform::InstanceLock {
    public:
        bool AnotherCopyRunning() override { return false; }
    };

    parlovox::test::TempFolder folder;
    platform::SimMessenger messenger;
    std::unique_ptr<platform::RecordingAgent> agent;
    platform::RecordingShell shell;
    platform::VirtualClock clock;
    NoOtherCopy lock;
    std::unique_ptr<platform::sqlite::SqliteStore> store;
    MainFrmWindow window;
    QtFormHost forms{&window};
    std::unique_ptr<Program> program;
    /// Installed character files (empty files the agent knows by these names); none by default.
    QList<platform::RecordingAgent::CharacterFile> characterFiles;

    void SetUp() override {
        Prepare();
        program = MakeProgram(messenger);
        window.Attach(program->MainFrm());
        program->Start();
        using namespace Qt::StringLiterals;
        messenger.OpenWindow(100, {{u"ann@x"_s, u"Ann"_s}, {u"bob@x"_s, u"<i>Bob</i>"_s}},
                             QString(), {}, platform::SimMessenger::DefaultChildren());
        messenger.OpenWindow(200, {{u"cy@x"_s, u"Cy"_s}}, QString(), {},
                             platform::SimMessenger::DefaultChildren());
    }

    /// The folders, the character files, the agent and the store; the simulated client signed
    /// in as "me@x".
    void Prepare() {
        using namespace Qt::StringLiterals;
        QDir().mkpath(folder.Path(u"agent/msagent/chars"_s));
        QDir().mkpath(folder.Path(u"program/sounds/default"_s));
        platform::RecordingAgent::Setup setup;
        setup.CharacterFolder = folder.Path(u"agent/msagent/chars"_s);
        setup.Files = characterFiles;
        for (const auto& file : characterFiles) {
            QFile made(setup.CharacterFolder + u'/' + file.File);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        agent = std::make_unique<platform::RecordingAgent>(setup);
        store = std::make_unique<platform::sqlite::SqliteStore>(folder.Path(u"s.db"_s));
        messenger.Status = platform::StatusOnline;
        messenger.SigninName = u"me@x"_s;
        messenger.FriendlyName = u"<b>Me</b> :)"_s;
    }

    /// The program on the prepared parts and the given client.
    std::unique_ptr<Program> MakeProgram(platform::Messenger& client) {
        using namespace Qt::StringLiterals;
        return std::make_unique<Program>(
            ProgramAdapters{*store,
                            client,
                            *agent,
                            shell,
                            clock,
                            lock,
                            window,
                            forms,
                            {folder.Path(u"program"_s), QString(), folder.Path(u"agent"_s)},
                            app::SiteAddress{u"localhost"_s, 80},
                            u"help@localhost"_s,
                            {}});
    }

    template <typename T>
    T* Find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

}  // namespace parlovox::ui::test
