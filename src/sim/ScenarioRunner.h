#pragma once

#include "demo/client/SimMessenger.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "sim/Script.h"
#include "sim/SimAdapters.h"
#include "sim/Trace.h"
#include "ui/Program.h"
#include "ui/windows/QuickMsgController.h"

#include <QTemporaryDir>

#include <any>
#include <deque>
#include <memory>
#include <optional>

namespace parlovox::sim {

/// Runs the whole program headless on a script and writes what it does as a trace.
class ScenarioRunner {
public:
    explicit ScenarioRunner(TraceSink& sink);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// Runs every line; stops early when the program ends (after the "end" line).
    void Run(const QList<ScriptLine>& lines);

private:
    void Setup(const QJsonObject& setup);
    void Perform(const ScriptLine& line);
    /// Queues message-box answers; an answer may carry lines that run while its box is open.
    void QueueAnswers(const QJsonArray& answers, int lineNumber);
    void Click(const QString& control);
    void RaiseAgentEvent(const QJsonObject& line);
    void BehaveInWindow(const QString& name, const std::any& handOff);
    void TraceAgent(const platform::AgentOperation& op);
    [[nodiscard]] QString RelativeTo(const QString& folder, const QString& path) const;

    TraceSink& m_sink;
    QTemporaryDir m_temp;
    QString m_programFolder;
    QString m_agentRoot;

    std::unique_ptr<platform::sqlite::SqliteStore> m_store;
    std::unique_ptr<TracingStore> m_tracingStore;
    platform::SimMessenger m_messenger;
    std::unique_ptr<platform::RecordingAgent> m_agent;
    platform::RecordingShell m_shell;
    platform::VirtualClock m_clock;
    std::unique_ptr<FlagLock> m_lock;
    TraceView m_view;
    TraceForms m_forms;
    std::unique_ptr<ui::Program> m_program;
    QStringList m_schemes;

    NullQuickMsgView m_quickMsgView;
    std::unique_ptr<ui::QuickMsgController> m_quickMsg;  // the open quick message bar
    std::deque<QJsonValue> m_languageChoices;
    std::deque<QJsonArray> m_matchupDrops;
};

}  // namespace parlovox::sim
