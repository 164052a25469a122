#include "app/LanguageTable.h"
#include "app/RegFunctions.h"
#include "characters/CharacterEngine.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/shell/recording/RecordingShell.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::characters {
namespace {

using namespace Qt::StringLiterals;

/// One loaded character whose agent can be told to fail chosen operations.
class CharacterActions : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"s.db"_s)};
    app::RegFunctions reg{store};
    app::ProcessState state;
    app::LanguageTable languages;
    MatchupStore matchups{reg, state};
    platform::RecordingShell shell;
    std::unique_ptr<platform::RecordingAgent> agent;
    std::unique_ptr<CharacterEngine> engine;

    void SetUp() override {
        state.WindowsDirectory = folder.Path() + u"/"_s;
        const QString chars = folder.Path(u"msagent/chars"_s);
        ASSERT_TRUE(QDir().mkpath(chars));
        QFile file(chars + u"/alpha.acs"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        platform::RecordingAgent::Setup setup;
        setup.CharacterFolder = chars;
        setup.Files = {{u"alpha.acs"_s, u"alpha"_s}};
        agent = std::make_unique<platform::RecordingAgent>(setup);
        languages.Build();
        engine = std::make_unique<CharacterEngine>(
            CharacterEngine::Dependencies{state,
                                          *agent,
                                          shell,
                                          matchups,
                                          languages,
                                          [] { return QStringList{u"alpha.acs"_s}; },
                                          {}});
        engine->LoadContactCharacter(u"ann@x"_s);
        ASSERT_TRUE(engine->Loaded().CharacterFor(u"ann@x"_s));
        agent->Operations.clear();
    }

    /// The operations performed, each as "Op" or "Op text".
    QStringList Performed() const {
        QStringList ops;
        for (const auto& op : agent->Operations)
            ops << (op.Text.isEmpty() ? op.Op : op.Op + u" "_s + op.Text);
        return ops;
    }
};

TEST_F(CharacterActions, AFailingAgentOperationIsSkippedAndTheNextOneRuns) {
    struct Case {
        const char* name;
        QString failing;
        CharacterAction action;
        QStringList performed;
        bool newRequest;  // the action's own request is kept
    };
    const Case cases[] = {
        {"stop fails",
         u"Stop"_s,
         CharacterAction::Speak(u"ann@x"_s, u"hi"_s),
         {u"Stop"_s, u"Play restpose"_s, u"Speak Hi"_s},
         true},
        {"rest pose fails",
         u"Play"_s,
         CharacterAction::Speak(u"ann@x"_s, u"hi"_s),
         {u"Stop"_s, u"Play restpose"_s, u"Speak Hi"_s},
         true},
        {"speech fails",
         u"Speak"_s,
         CharacterAction::Speak(u"ann@x"_s, u"hi"_s),
         {u"Stop"_s, u"Play restpose"_s, u"Speak Hi"_s},
         false},
        {"sound fails",
         u"Speak"_s,
         CharacterAction::Wav(u"ann@x"_s, u"laugh"_s, true),
         {u"Stop"_s, u"Speak  "_s},
         false},
        {"listening fails",
         u"Play"_s,
         CharacterAction::Make(u"ann@x"_s, ActionWord::Listen),
         {u"Stop"_s, u"Play StartListening"_s},
         false},
        {"hiding fails",
         u"Hide"_s,
         CharacterAction::Make(u"ann@x"_s, ActionWord::Hide),
         {u"Hide"_s},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = engine->Loaded().ShowRequestFor(u"ann@x"_s);
        agent->Operations.clear();
        agent->FailingOperations = {c.failing};
        engine->PerformCharacterAction(c.action);
        agent->FailingOperations.clear();
        EXPECT_EQ(Performed(), c.performed);
        // The character stays, with the request of the action, or the one before it.
        ASSERT_TRUE(engine->Loaded().CharacterFor(u"ann@x"_s));
        EXPECT_EQ(engine->Loaded().ShowRequestFor(u"ann@x"_s) != before, c.newRequest);
    }
}

}  // namespace
}  // namespace parlovox::characters
