#pragma once

// The whole program, headless, reading one conversation of the simulated messenger client with
// two contacts, on an agent of the benchmark's choice and a virtual clock.

#include "demo/client/SimMessenger.h"
#include "platform/agent/Agent.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "ui/Program.h"

#include <QDir>
#include <QTemporaryDir>

#include <any>
#include <functional>
#include <memory>

namespace parlovox::bench {

using namespace Qt::StringLiterals;

class NullView final : public ui::MainFrmView {
public:
    void SetCaption(ui::ControlName, const QString&) override {}
    void SetEnabled(ui::ControlName, bool) override {}
    void SetVisible(ui::ControlName, bool) override {}
    void SetCheck(ui::ControlName, int) override {}
    void SetText(ui::ControlName, const QString&) override {}
    void SetSchemeList(const QStringList&, int) override {}
    void SetWindowWidthTwips(int) override {}
    void SetTrayIcon(bool) override {}
    void ListChanged(const controls::CoolListChange&) override {}
};

class NullForms final : public app::FormHost {
public:
    void ShowForm(const QString&, bool) override {}
    void UnloadForm(const QString&) override {}
    bool IsFormLoaded(const QString&) const override { return false; }
    void MoveForm(const QString&, int, int) override {}
    void FocusForm(const QString&) override {}

private:
    void ShowModalFormWith(const QString&, const std::any&) override {}
};

class NoOtherCopy final : public platform::InstanceLock {
public:
    bool AnotherCopyRunning() override { return false; }
};

/// A history of about the given size, made of ordinary messages.
inline QString History(qsizetype size) {
    QString history = u"Conversation started"_s;
    history.reserve(size + 200);
    int n = 0;
    while (history.size() < size) {
        history += (n++ % 2 == 0) ? u"\r\nBob says:\r\nhow is everyone doing today?"_s
                                  : u"\r\nAnn says:\r\nfine thanks, and you? :)"_s;
    }
    return history;
}

/// The whole program reading one conversation with two contacts.
class ReadingProgram {
public:
    /// Makes the agent, given the folder the program looks for character files in (empty
    /// when made); it puts its characters there.
    using AgentMaker = std::function<std::unique_ptr<platform::Agent>(const QString& folder)>;

    ReadingProgram(qsizetype historySize, const AgentMaker& makeAgent) {
        const QString chars = m_temp.filePath(u"agent/msagent/chars"_s);
        QDir().mkpath(chars);
        QDir().mkpath(m_temp.filePath(u"program/sounds/default"_s));
        m_agent = makeAgent(chars);
        m_messenger.Status = platform::StatusOnline;
        m_messenger.SigninName = u"me@x"_s;
        m_messenger.FriendlyName = u"Me"_s;
        m_store = std::make_unique<platform::sqlite::SqliteStore>(m_temp.filePath(u"s.db"_s));
        m_program = std::make_unique<ui::Program>(ui::ProgramAdapters{
            *m_store,
            m_messenger,
            *m_agent,
            m_shell,
            m_clock,
            m_lock,
            m_view,
            m_forms,
            {m_temp.filePath(u"program"_s), QString(), m_temp.filePath(u"agent"_s)},
            app::SiteAddress{u"localhost"_s, 80},
            u"help@localhost"_s,
            {}});
        m_program->Start();
        m_messenger.OpenWindow(100, {{u"ann@x"_s, u"Ann"_s}, {u"bob@x"_s, u"Bob"_s}},
                               History(historySize), {}, platform::SimMessenger::DefaultChildren());
        m_program->MainFrm().StartConvButt_Click();
    }

    void Tick() { m_program->Monitor().ReadMoniter_Timer(); }
    void Append(const QString& text) { m_messenger.AppendHistory(100, text); }
    [[nodiscard]] bool Reading() const { return m_program->State().ReadingActive; }
    [[nodiscard]] platform::Agent& Agent() { return *m_agent; }
    [[nodiscard]] ui::Program& Program() { return *m_program; }
    [[nodiscard]] platform::SimMessenger& Messenger() { return m_messenger; }
    [[nodiscard]] int ListedWindows() {
        return m_program->MainFrm().ConversationsList().GetItemCount();
    }

private:
    QTemporaryDir m_temp;
    platform::SimMessenger m_messenger;
    std::unique_ptr<platform::Agent> m_agent;
    platform::RecordingShell m_shell;
    platform::VirtualClock m_clock;
    NoOtherCopy m_lock;
    NullView m_view;
    NullForms m_forms;
    std::unique_ptr<platform::sqlite::SqliteStore> m_store;
    std::unique_ptr<ui::Program> m_program;
};

}  // namespace parlovox::bench
