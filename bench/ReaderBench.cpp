// The conversation reader: one timer tick with nothing new and one that turns a new message of
// about 100 characters with two emoticons into agent requests, on histories of 1 KB, 100 KB and
// 10 MB; and the emoticon replacement on a 10 KB text. States the figures and goals at the end.

#include "BenchReport.h"
#include "characters/Emoticons.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/messenger/sim/SimMessenger.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "ui/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace parlovox;
using namespace Qt::StringLiterals;

const QString kMessage =
    u"\r\nAnn says:\r\nthat was sooo funny :) we should really do that again next week (l) ok?"_s;

class NullView final : public ui::MainFrmView {
public:
    void SetCaption(const QString&, const QString&) override {}
    void SetEnabled(const QString&, bool) override {}
    void SetVisible(const QString&, bool) override {}
    void SetCheck(const QString&, int) override {}
    void SetText(const QString&, const QString&) override {}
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
};

class NoOtherCopy final : public platform::InstanceLock {
public:
    bool AnotherCopyRunning() override { return false; }
};

/// A history of about the given size, made of ordinary messages.
QString History(qsizetype size) {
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
    explicit ReadingProgram(qsizetype historySize) {
        const QString chars = m_temp.filePath(u"agent/msagent/chars"_s);
        QDir().mkpath(chars);
        QDir().mkpath(m_temp.filePath(u"program/sounds/default"_s));
        platform::RecordingAgent::Setup setup;
        setup.CharacterFolder = chars;
        for (const QString& name : {u"alpha"_s, u"beta"_s}) {
            QFile file(chars + u'/' + name + u".acs"_s);
            if (file.open(QIODevice::WriteOnly)) file.write("x");
            setup.Files.append({name + u".acs"_s, name});
        }
        m_agent = std::make_unique<platform::RecordingAgent>(setup);
        m_agent->KeepOperations = false;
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

private:
    QTemporaryDir m_temp;
    platform::SimMessenger m_messenger;
    std::unique_ptr<platform::RecordingAgent> m_agent;
    platform::RecordingShell m_shell;
    platform::VirtualClock m_clock;
    NoOtherCopy m_lock;
    NullView m_view;
    NullForms m_forms;
    std::unique_ptr<platform::sqlite::SqliteStore> m_store;
    std::unique_ptr<ui::Program> m_program;
};

void BM_TickNothingNew(benchmark::State& state) {
    ReadingProgram program(state.range(0));
    if (!program.Reading()) state.SkipWithError("reading did not start");
    for (auto _ : state)
        program.Tick();
}
BENCHMARK(BM_TickNothingNew)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20);

void BM_TickNewMessage(benchmark::State& state) {
    ReadingProgram program(state.range(0));
    if (!program.Reading()) state.SkipWithError("reading did not start");
    for (auto _ : state) {
        program.Append(kMessage);
        program.Tick();
    }
}
BENCHMARK(BM_TickNewMessage)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20);

void BM_ReplaceEmoticons10KB(benchmark::State& state) {
    QString text;
    while (text.size() < 10 << 10)
        text += u"so nice to see you :) how was (l) the trip? ;) "_s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            characters::ReplaceEmoticons(text, true, characters::EmoticonMarker));
    }
}
BENCHMARK(BM_ReplaceEmoticons10KB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto us = [&](const char* name) { return reporter.Of(name) / 1000.0; };
    const double idleSmall = us("BM_TickNothingNew/1024");
    const double idleLarge = us("BM_TickNothingNew/10485760");
    const double newSmall = us("BM_TickNewMessage/1024");
    const double newLarge = us("BM_TickNewMessage/10485760");
    std::printf("\nReader figures (microseconds per tick)\n");
    if (idleSmall > 0 && idleLarge > 0) {
        std::printf(
            "  nothing new: 1 KB %.3f, 10 MB %.3f, ratio %.2f (goals: under 5, ratio at most 2)\n",
            idleSmall, idleLarge, idleLarge / idleSmall);
    }
    if (newSmall > 0 && newLarge > 0) {
        std::printf(
            "  new message: 1 KB %.3f, 10 MB %.3f, ratio %.2f (goals: under 100, ratio at most "
            "2)\n",
            newSmall, newLarge, newLarge / newSmall);
    }
    const double emoticons = us("BM_ReplaceEmoticons10KB");
    if (emoticons > 0) std::printf("  emoticon replacement on 10 KB: %.1f\n", emoticons);
    benchmark::Shutdown();
    return 0;
}
