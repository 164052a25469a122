#include "characters/AgentNotifications.h"

#include "app/Failure.h"
#include "app/FormHandOffs.h"
#include "app/TextHelpers.h"
#include "characters/Emoticons.h"
#include "platform/PlatformError.h"

namespace parlovox::characters {

using app::IgnoreFailure;

AgentNotifications::AgentNotifications(Dependencies dependencies)
    : m_deps(std::move(dependencies)) {
    m_deps.Agent.SetEventSink(this);
}

AgentNotifications::~AgentNotifications() {
    m_deps.Agent.SetEventSink(nullptr);
}

void AgentNotifications::Command(const QString& commandName) {
    if (commandName.size() < 2 || commandName.at(1) != QLatin1Char('%')) return;
    const QString key = commandName.mid(2);
    switch (commandName.at(0).unicode()) {
        case u'Q':
            DblClick(key, 0, 0, 0, 0);
            break;
        case u'W':
            WhoAmI(key);
            break;
        case u'L':
            ChangeLanguage(key);
            break;
        case u'R':
            RemoveMe(key);
            break;
        default:
            break;
    }
}

void AgentNotifications::WhoAmI(const QString& key) {
    QString text = QStringLiteral("I am ") + key + QLatin1Char('.');
    IgnoreFailure([&] {
        const auto contacts = m_deps.Messenger.MyContacts();
        const int count = contacts->Count();
        for (int i = 0; i < count; ++i) {
            const auto contact = contacts->Item(i);
            if (contact->SigninName() == key) {
                text += app::CrLf + QStringLiteral("Best known as: ") +
                        app::TrimSpaces(ReplaceEmoticons(contact->FriendlyName(), false));
                break;
            }
        }
    });
    m_deps.Characters.PerformCharacterAction(CharacterAction::Speak(key, text));
}

void AgentNotifications::MoveBelow(const QString& form, const QString& key) {
    IgnoreFailure([&] {
        const auto character = m_deps.Agent.Character(key);
        m_deps.Forms.MoveForm(form, character->Left(), character->Top() + character->Height());
    });
}

void AgentNotifications::ChangeLanguage(const QString& key) {
    // Every step goes on when the character is not loaded: only what needs it is skipped, and
    // the window opens all the same, on no language.
    app::LanguageChoice choice;
    IgnoreFailure([&] { choice.LanguageId = m_deps.Agent.Character(key)->LanguageID(); });
    const QString form = QStringLiteral("LangFRM");
    MoveBelow(form, key);
    IgnoreFailure([&] { m_deps.SetRestoreItemEnabled(false); });
    IgnoreFailure([&] { m_deps.Forms.ShowModalForm(form, choice); });
    IgnoreFailure([&] { m_deps.SetRestoreItemEnabled(true); });

    // The character may have been removed while the window was open.
    const auto current = m_deps.Characters.Loaded().CharacterFor(key);
    if (!current) return;
    IgnoreFailure([&] {
        // Closed without a choice, the window leaves the language it opened on.
        const qint16 chosen = choice.ChosenLanguageId.value_or(choice.LanguageId);
        if (current->LanguageID() == chosen) return;
        current->SetLanguageID(chosen);
        if (current->LanguageID() != chosen) {
            m_deps.Shell.MsgBox(
                QStringLiteral("Error Switching Languages"),
                QStringLiteral("You don't have that language installed! Please download more "
                               "languages and try again!"),
                platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        }
    });
}

void AgentNotifications::RemoveMe(const QString& key) {
    m_deps.Monitor.RemoveMoniteredContact(key);
    m_deps.Characters.Loaded().LoadedContactKeys.Add(key, key);
    if (m_deps.State.Options.AutoAttachChar != 0)
        m_deps.Monitor.ReArrangeLoadedCharacterPositions();
}

void AgentNotifications::DblClick(const QString& characterId, qint16, qint16, qint32, qint32) {
    const QString form = QStringLiteral("QuickMsgFRM");
    if (m_deps.Forms.IsFormLoaded(form)) {
        IgnoreFailure([&] { m_deps.Forms.FocusForm(form); });
        return;
    }
    MoveBelow(form, characterId);
    IgnoreFailure([&] { m_deps.Forms.ShowForm(form, false); });
}

void AgentNotifications::IdleStart(const QString& characterId) {
    if (m_deps.State.Options.AutoHideIdleChar != 0) {
        m_deps.Characters.PerformCharacterAction(
            CharacterAction::Make(characterId, ActionWord::Hide));
    }
}

void AgentNotifications::EndWithAlert(const QString& title, const QString& text) {
    m_deps.Shell.MsgBox(title, text, platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    IgnoreFailure([&] { m_deps.DeleteSystemTrayIcon(); });
    m_deps.Shell.EndProgram();
}

void AgentNotifications::Restart() {
    EndWithAlert(QStringLiteral("MSAgent Restart Alert!"),
                 QStringLiteral("Microsoft Agent was restarted! Parlovox will now close!"));
}

void AgentNotifications::Shutdown() {
    EndWithAlert(QStringLiteral("MSAgent Shutdown Alert!"),
                 QStringLiteral("Microsoft Agent was shutdown! Parlovox will now close!"));
}

}  // namespace parlovox::characters
