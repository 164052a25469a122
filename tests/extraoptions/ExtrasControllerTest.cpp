#include "app/ProcessState.h"
#include "app/RegFunctions.h"
#include "extraoptions/ExtrasController.h"
#include "platform/agent/null/NullAgent.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace parlovox::extraoptions {
namespace {

using namespace Qt::StringLiterals;

/// An agent that counts the calls that silence it.
class CountingAgent final : public platform::NullAgent {
public:
    void StopTalking() override { ++Stops; }
    void SetMuted(bool muted) override {
        IsMuted = muted;
        ++MuteChanges;
    }
    [[nodiscard]] bool Muted() const override { return IsMuted; }
    void SetKeepUpSeconds(int seconds) override { KeepUp.push_back(seconds); }

    int Stops = 0;
    int MuteChanges = 0;
    bool IsMuted = false;
    std::vector<int> KeepUp;
};

/// Shortcuts held in a table; chords in Taken belong to another program.
class TableShortcuts final : public platform::GlobalShortcuts {
public:
    QString Register(int id, const QString& keys) override {
        Held.remove(id);
        if (keys.isEmpty()) return {};
        if (Taken.contains(keys)) return u"Another program uses %1."_s.arg(keys);
        Held.insert(id, keys);
        return {};
    }
    void Unregister(int id) override { Held.remove(id); }
    void SetHandler(std::function<void(int)> handler) override { Handler = std::move(handler); }
    void Press(const QString& keys) const {
        for (auto it = Held.cbegin(); it != Held.cend(); ++it) {
            if (it.value() == keys && Handler) Handler(it.key());
        }
    }

    QHash<int, QString> Held;
    QSet<QString> Taken;
    std::function<void(int)> Handler;
};

class ExtrasControllerTest : public ::testing::Test {
protected:
    ExtrasControllerTest() { state.AccountKey = u"Software\\Parlovox\\me@x"_s; }

    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    app::RegFunctions reg{store};
    app::ProcessState state;
    CountingAgent agent;
    TableShortcuts shortcuts;
    ExtrasController extras{{state, reg, agent, shortcuts}};
};

TEST_F(ExtrasControllerTest, TheShortcutsStopAndMuteTheCharactersWhateverHasTheFocus) {
    extras.OptionsLoaded();
    EXPECT_EQ(shortcuts.Held.value(int(ShortcutId::StopTalking)), u"Ctrl+Alt+S"_s);
    EXPECT_EQ(shortcuts.Held.value(int(ShortcutId::Mute)), u"Ctrl+Alt+M"_s);

    shortcuts.Press(u"Ctrl+Alt+S"_s);
    EXPECT_EQ(agent.Stops, 1);
    shortcuts.Press(u"Ctrl+Alt+M"_s);
    EXPECT_TRUE(agent.IsMuted);
    EXPECT_TRUE(extras.Muted());
    shortcuts.Press(u"Ctrl+Alt+M"_s);
    EXPECT_FALSE(agent.IsMuted);
    EXPECT_EQ(agent.Stops, 1);  // muting never stops anyone
}

TEST_F(ExtrasControllerTest, AnAccountWithoutTheOptionLeavesTheAgentAlone) {
    extras.OptionsLoaded();
    EXPECT_TRUE(agent.KeepUp.empty());

    extras.SetSeconds("KeepUpSeconds", 20);
    extras.SetSeconds("KeepUpSeconds", 20);
    extras.SetSeconds("KeepUpSeconds", 0);
    EXPECT_EQ(agent.KeepUp, (std::vector<int>{20, 0}));

    // Another account's stored value is applied at its sign-in.
    reg.SaveString(u"Software\\Parlovox\\you@x"_s, u"KeepUpSeconds"_s, u"45"_s);
    state.AccountKey = u"Software\\Parlovox\\you@x"_s;
    app::LoadExtraOptions(reg, state.AccountKey, state.Extras);
    extras.OptionsLoaded();
    EXPECT_EQ(agent.KeepUp.back(), 45);
}

TEST_F(ExtrasControllerTest, AShortcutThatCannotBeRegisteredSaysWhy) {
    shortcuts.Taken.insert(u"Ctrl+Alt+S"_s);
    int changes = 0;
    extras.SetChangedHandler([&] { ++changes; });
    extras.OptionsLoaded();
    EXPECT_EQ(extras.ShortcutProblem(ShortcutId::StopTalking),
              u"Another program uses Ctrl+Alt+S."_s);
    EXPECT_TRUE(extras.ShortcutProblem(ShortcutId::Mute).isEmpty());
    EXPECT_GT(changes, 0);

    // The user picks another chord: it is stored and works.
    EXPECT_TRUE(extras.SetShortcut(ShortcutId::StopTalking, u"Ctrl+Alt+Q"_s).isEmpty());
    EXPECT_EQ(reg.GetText(state.AccountKey, u"StopTalkingKeys"_s), u"Ctrl+Alt+Q"_s);
    shortcuts.Press(u"Ctrl+Alt+Q"_s);
    EXPECT_EQ(agent.Stops, 1);
}

TEST_F(ExtrasControllerTest, OneChordCannotBeBothShortcuts) {
    extras.OptionsLoaded();
    const QString problem = extras.SetShortcut(ShortcutId::Mute, u"Ctrl+Alt+S"_s);
    EXPECT_EQ(problem, u"Ctrl+Alt+S is already the shortcut for Stop Talking."_s);
    EXPECT_FALSE(shortcuts.Held.contains(int(ShortcutId::Mute)));
    shortcuts.Press(u"Ctrl+Alt+S"_s);
    EXPECT_EQ(agent.Stops, 1);
    EXPECT_EQ(agent.MuteChanges, 0);

    // Once Stop Talking moves elsewhere, the chord is free for Mute.
    extras.SetShortcut(ShortcutId::StopTalking, u"Ctrl+Alt+X"_s);
    EXPECT_TRUE(extras.ShortcutProblem(ShortcutId::Mute).isEmpty());
    EXPECT_EQ(shortcuts.Held.value(int(ShortcutId::Mute)), u"Ctrl+Alt+S"_s);

    // No shortcut at all is a choice, not a problem.
    EXPECT_TRUE(extras.SetShortcut(ShortcutId::Mute, QString()).isEmpty());
    EXPECT_FALSE(shortcuts.Held.contains(int(ShortcutId::Mute)));
}

}  // namespace
}  // namespace parlovox::extraoptions
