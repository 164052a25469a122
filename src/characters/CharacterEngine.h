#pragma once

#include "app/LanguageTable.h"
#include "app/ProcessState.h"
#include "app/ProgramSettings.h"
#include "characters/LoadedCharacters.h"
#include "characters/MatchupStore.h"
#include "platform/agent/Agent.h"
#include "platform/shell/Shell.h"
#include "spokenlines/LineShaping.h"

#include <QStringList>

#include <functional>

namespace parlovox::characters {

/// The action words: what a character can be asked to do.
enum class ActionWord { Speak, Wav, Listen, Hide, Show, Play };

/// One thing a contact's character is asked to do.
struct CharacterAction {
    QString Key;
    ActionWord Action = ActionWord::Speak;
    QString Text;
    QString Animation;
    QString Sound;
    bool KeepPose = false;

    static CharacterAction Make(const QString& key, ActionWord action) {
        CharacterAction a;
        a.Key = key;
        a.Action = action;
        return a;
    }
    static CharacterAction Speak(const QString& key, const QString& text) {
        CharacterAction a = Make(key, ActionWord::Speak);
        a.Text = text;
        return a;
    }
    static CharacterAction Play(const QString& key, const QString& animation) {
        CharacterAction a = Make(key, ActionWord::Play);
        a.Animation = animation;
        return a;
    }
    static CharacterAction Wav(const QString& key, const QString& sound, bool keepPose) {
        CharacterAction a = Make(key, ActionWord::Wav);
        a.Sound = sound;
        a.KeepPose = keepPose;
        return a;
    }
};

/// Loads one character per contact of the conversation being read and makes it act.
class CharacterEngine {
public:
    struct Dependencies {
        app::ProcessState& State;
        platform::Agent& Agent;
        platform::Shell& Shell;
        MatchupStore& Matchups;
        const app::LanguageTable& Languages;
        /// The character files (*.acs) of the character folder, sorted without regard to case.
        std::function<QStringList()> CharacterFiles;
        app::SiteAddress Site;
    };

    explicit CharacterEngine(Dependencies dependencies);

    /// The monitor that places new characters; set once while wiring.
    void SetPlacer(CharacterPlacer* placer) { m_placer = placer; }

    LoadedCharacterSet& Loaded() { return m_loaded; }
    /// How the message being read is shaped into what is shown and what is said.
    spokenlines::LineShaping& Shaping() { return m_shaping; }
    [[nodiscard]] const LoadedCharacterSet& Loaded() const { return m_loaded; }

    /// The character folder: WindowsDirectory + "msagent/chars/".
    [[nodiscard]] QString CharacterFolder() const;

    /// Loads, sets up, places and shows the contact's character; nothing when the contact was
    /// already handled while this conversation is read.
    void LoadContactCharacter(const QString& contactKey);
    /// Drops every record of a contact (its key, character and request), and a load of it in
    /// progress: a contact forgotten while a question about its character is open is not
    /// recorded when the question is answered.
    void ForgetContact(const QString& contactKey);
    /// Forgets every load in progress (the conversation being read has ended).
    void ForgetPendingLoads() { m_pending.Clear(); }
    /// Loads the character of the contact's matchup unless it is on screen for someone else.
    bool LoadMatchedCharacter(const QString& contactKey,
                              std::shared_ptr<platform::AgentCharacter>& character,
                              platform::AgentRequest& request);
    /// "NO_CHARS", "ALL_CHARS_LOADED", or the first file whose character is not on screen and
    /// that no matchup gives to another participant of the conversation still to be loaded,
    /// named as it is on disk.
    [[nodiscard]] QString NextFreeCharacterFile(const QString& contactKey) const;
    /// The character names that matchups give to the participants of the conversation being
    /// read, other than this contact, who have no character yet.
    [[nodiscard]] QStringList NamesMatchedToOthers(const QString& contactKey) const;
    /// The listed file of a character name (compared without regard to case), by its name on
    /// disk; name + ".acs" when none is listed.
    [[nodiscard]] QString CharacterFileOf(const QString& name) const;

    /// Makes a contact's character act; a contact without a character does nothing.
    void PerformCharacterAction(const CharacterAction& action);
    [[nodiscard]] QString RemoveIgnoredCharacters(const QString& text) const;

    /// Applies the balloon option to a balloon style.
    [[nodiscard]] static qint32 BalloonStyleFor(qint32 current, bool autoHide);

private:
    [[nodiscard]] bool IsNameOnScreen(const QString& name) const;
    void AskForMoreCharacters(const QString& title, const QString& firstLine);
    void SetUpAndShow(const QString& contactKey,
                      const std::shared_ptr<platform::AgentCharacter>& character,
                      platform::AgentRequest request);

    Dependencies m_deps;
    CharacterPlacer* m_placer = nullptr;
    LoadedCharacterSet m_loaded;
    app::KeyedCollection<bool> m_pending;  // contacts whose load waits on a question
    spokenlines::LineShaping m_shaping;
};

/// The first letter of every word upper case and the others lower case; words start at the
/// beginning and after NUL, tab, line feed, vertical tab, form feed, carriage return and space.
[[nodiscard]] QString ProperCase(const QString& text);

}  // namespace parlovox::characters
