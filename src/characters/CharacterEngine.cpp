#include "characters/CharacterEngine.h"

#include "app/Failure.h"
#include "app/Folders.h"
#include "app/TextHelpers.h"
#include "app/WebLinks.h"
#include "platform/PlatformError.h"

namespace parlovox::characters {
namespace {

using app::CrLf;
using app::IgnoreFailure;
using platform::AgentCharacter;
using platform::AgentRequest;

const QString kNoChars = QStringLiteral("NO_CHARS");
const QString kAllCharsLoaded = QStringLiteral("ALL_CHARS_LOADED");

struct MenuEntry {
    const char* Code;
    const char* Caption;
    bool Enabled;
};
constexpr MenuEntry kMenu[] = {
    {"Q", "&Quick Message", true},      {"1", " ", false},
    {"W", "&Who Am I?", true},          {"2", " ", false},
    {"L", "&Change My Language", true}, {"3", " ", false},
    {"R", "&Remove Me", true},
};

bool StartsWord(QChar previous) {
    switch (previous.unicode()) {
        case 0x00:
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString ProperCase(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& c : result) {
        const char16_t original = c.unicode();
        if (original < 0x80) {
            // Most text is ASCII: no case table needed.
            if (wordStart && original >= u'a' && original <= u'z') {
                c = QChar(char16_t(original - 32));
            } else if (!wordStart && original >= u'A' && original <= u'Z') {
                c = QChar(char16_t(original + 32));
            }
        } else {
            c = wordStart ? c.toUpper() : c.toLower();
        }
        wordStart = StartsWord(QChar(original));
    }
    return result;
}

CharacterEngine::CharacterEngine(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

QString CharacterEngine::CharacterFolder() const {
    return m_deps.State.WindowsDirectory + QStringLiteral("msagent/chars/");
}

qint32 CharacterEngine::BalloonStyleFor(qint32 current, bool autoHide) {
    using namespace platform;
    return autoHide ? (current | BalloonSizeToText | BalloonAutoHide | BalloonAutoPace)
                    : ((current & ~BalloonAutoHide) | BalloonSizeToText | BalloonAutoPace);
}

bool CharacterEngine::IsNameOnScreen(const QString& name) const {
    for (const QString& key : m_loaded.LoadedContactKeys.Keys()) {
        const auto character = m_loaded.CharacterFor(key);
        QString characterName;
        if (character && IgnoreFailure([&] { characterName = character->Name(); }) &&
            characterName == name) {
            return true;
        }
    }
    return false;
}

bool CharacterEngine::LoadMatchedCharacter(const QString& contactKey,
                                           std::shared_ptr<AgentCharacter>& character,
                                           AgentRequest& request) {
    if (!m_deps.Matchups.HasMatchup(contactKey)) return false;
    const QString name = m_deps.Matchups.MatchupCharacter(contactKey);
    // A stored name is a file name in the character folder and nothing else.
    if (!app::IsPlainFileName(name)) return false;
    if (IsNameOnScreen(name)) return false;
    return IgnoreFailure([&] {
        request = m_deps.Agent.Load(contactKey, CharacterFolder() + CharacterFileOf(name));
        character = m_deps.Agent.Character(contactKey);
    });
}

QString CharacterEngine::CharacterFileOf(const QString& name) const {
    // Names compare without regard to case, as the folder listing does; the file is then
    // opened by the name it has on disk ("Zed.ACS" for the name "zed").
    for (const QString& file : m_deps.CharacterFiles()) {
        if (QStringView(file).chopped(4).compare(name, Qt::CaseInsensitive) == 0) return file;
    }
    return name + QStringLiteral(".acs");
}

QStringList CharacterEngine::NamesMatchedToOthers(const QString& contactKey) const {
    QStringList names;
    if (!m_placer) return names;
    QStringList participants;
    IgnoreFailure([&] { participants = m_placer->ReadConversationContacts(); });
    for (const QString& other : std::as_const(participants)) {
        if (other.compare(contactKey, Qt::CaseInsensitive) == 0 ||
            m_loaded.LoadedContactKeys.Contains(other) || !m_deps.Matchups.HasMatchup(other))
            continue;
        names << m_deps.Matchups.MatchupCharacter(other);
    }
    return names;
}

QString CharacterEngine::NextFreeCharacterFile(const QString& contactKey) const {
    const QStringList files = m_deps.CharacterFiles();
    if (files.isEmpty()) return kNoChars;
    // The user's own choice wins: a file a matchup gives to someone else of the conversation
    // is not free, even if that participant's character comes later.
    const QStringList reserved = NamesMatchedToOthers(contactKey);
    for (const QString& file : files) {
        const QString name = file.left(file.size() - 4);
        if (!IsNameOnScreen(name) && !reserved.contains(name, Qt::CaseInsensitive)) return file;
    }
    return kAllCharsLoaded;
}

void CharacterEngine::AskForMoreCharacters(const QString& title, const QString& firstLine) {
    const QString page = m_deps.Site.Url(app::WebPath::Characters);
    const int answer = m_deps.Shell.MsgBox(
        title, firstLine + page + CrLf + QStringLiteral("Would you like to go there now?"),
        platform::MsgIcon::Critical, platform::MsgButtons::YesNo);
    if (answer == platform::MsgYes) IgnoreFailure([&] { m_deps.Shell.Open(page); });
}

void CharacterEngine::LoadContactCharacter(const QString& contactKey) {
    if (m_loaded.LoadedContactKeys.Contains(contactKey)) return;

    std::shared_ptr<AgentCharacter> character;
    AgentRequest request;
    if (!LoadMatchedCharacter(contactKey, character, request)) {
        const QString file = NextFreeCharacterFile(contactKey);
        // The questions below are message boxes, during which events keep arriving; the key is
        // recorded afterwards only if nothing has forgotten the contact in the meantime.
        m_pending.Add(contactKey, true);
        if (file == kNoChars) {
            AskForMoreCharacters(
                QStringLiteral("No Characters To Use!"),
                QStringLiteral("You have no character files on your computer! You must have at "
                               "least one character to use this application!") +
                    CrLf + QStringLiteral("Please download some characters from "));
        } else if (file == kAllCharsLoaded) {
            AskForMoreCharacters(
                QStringLiteral("All Characters Loaded!"),
                QStringLiteral("All characters have been loaded and used. You need at least one "
                               "more character!") +
                    CrLf + QStringLiteral("Please download one more character file from "));
        } else {
            try {
                request = m_deps.Agent.Load(contactKey, CharacterFolder() + file);
                character = m_deps.Agent.Character(contactKey);
            } catch (const platform::PlatformError&) {
                // Nothing is recorded, so a later request for the contact tries again.
                m_deps.Shell.MsgBox(
                    QStringLiteral("Error loading Character!"),
                    QStringLiteral("Character can't be loaded for this new contact!"),
                    platform::MsgIcon::Critical, platform::MsgButtons::Ok);
                m_pending.Remove(contactKey);
                return;
            }
        }
    }
    if (character) SetUpAndShow(contactKey, character, request);
    // A contact forgotten while a question about it was open stays forgotten.
    const bool stillWanted = character || m_pending.Contains(contactKey);
    m_pending.Remove(contactKey);
    if (stillWanted) m_loaded.LoadedContactKeys.Add(contactKey, contactKey);
}

void CharacterEngine::ForgetContact(const QString& contactKey) {
    m_loaded.LoadedContactKeys.Remove(contactKey);
    m_loaded.LoadedCharacters.Remove(contactKey);
    m_loaded.CharacterShowRequests.Remove(contactKey);
    m_pending.Remove(contactKey);
}

void CharacterEngine::SetUpAndShow(const QString& contactKey,
                                   const std::shared_ptr<AgentCharacter>& character,
                                   AgentRequest request) {
    // The character is loaded: whatever of its set-up fails, it is recorded, so that the
    // three collections stay in step and reading's end unloads it.
    for (const MenuEntry& entry : kMenu) {
        IgnoreFailure([&] {
            character->CommandsAdd(QString::fromLatin1(entry.Code) + QLatin1Char('%') + contactKey,
                                   QString::fromLatin1(entry.Caption), entry.Enabled);
        });
    }
    IgnoreFailure([&] {
        character->SetLanguageID(
            app::LanguageIdFromEntry(m_deps.Languages.Entry(QStringLiteral("EnglishUS"))));
    });
    IgnoreFailure([&] {
        character->SetBalloonStyle(
            BalloonStyleFor(character->BalloonStyle(), m_deps.State.Options.AutoHideBalloon != 0));
    });
    if (m_placer != nullptr) {
        IgnoreFailure([&] {
            if (const auto moved = m_placer->PlaceCharacter(*character, std::nullopt))
                request = *moved;
        });
    }
    IgnoreFailure([&] { request = character->Show(); });
    m_loaded.LoadedCharacters.Add(contactKey, character);
    m_loaded.CharacterShowRequests.Add(contactKey, request);
}

QString CharacterEngine::RemoveIgnoredCharacters(const QString& text) const {
    QString result = text;
    for (const QChar c : m_deps.State.Options.IgnoredChars)
        result.remove(c, Qt::CaseSensitive);
    return result;
}

void CharacterEngine::PerformCharacterAction(const CharacterAction& action) {
    const auto character = m_loaded.CharacterFor(action.Key);
    const auto previous = m_loaded.ShowRequestFor(action.Key);
    if (!character || !previous) return;
    m_loaded.LoadedCharacters.Remove(action.Key);
    m_loaded.CharacterShowRequests.Remove(action.Key);

    std::optional<AgentRequest> request;
    const auto keep = [&](auto&& operation) { IgnoreFailure([&] { request = operation(); }); };
    const auto stop = [&] { IgnoreFailure([&] { character->Stop(); }); };
    const auto restPose = [&] {
        IgnoreFailure([&] { character->Play(QStringLiteral("restpose")); });
    };

    switch (action.Action) {
        case ActionWord::Speak: {
            QString text = action.Text;
            if (m_deps.State.Options.AutoIgnoreChars != 0) text = RemoveIgnoredCharacters(text);
            text = ProperCase(text);
            // What is shown and what is said differ only where a reading extra is on.
            const spokenlines::SpokenLine line = m_shaping.Shape(text, m_deps.State.Extras);
            stop();
            restPose();
            if (line.Shown == line.Spoken) {
                keep([&] { return character->Speak(line.Spoken, QString()); });
            } else {
                keep([&] { return character->SpeakShown(line.Shown, line.Spoken); });
            }
            break;
        }
        case ActionWord::Wav: {
            const QString sound = m_deps.State.SoundsFolder +
                                  m_deps.State.Options.CurrentSoundScheme + QLatin1Char('/') +
                                  action.Sound + QStringLiteral(".wav");
            stop();
            if (!action.KeepPose) restPose();
            keep([&] { return character->Speak(QStringLiteral(" "), sound); });
            break;
        }
        case ActionWord::Listen:
            stop();
            keep([&] { return character->Play(QStringLiteral("StartListening")); });
            break;
        case ActionWord::Hide:
            keep([&] { return character->Hide(); });
            break;
        case ActionWord::Show:
            keep([&] { return character->Show(); });
            break;
        case ActionWord::Play:
            keep([&] { return character->Play(action.Animation); });
            break;
    }

    m_loaded.LoadedCharacters.Add(action.Key, character);
    m_loaded.CharacterShowRequests.Add(action.Key, request.value_or(*previous));
}

}  // namespace parlovox::characters
