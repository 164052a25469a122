#pragma once

#include "app/KeyedCollection.h"
#include "app/MainWindow.h"
#include "app/ProcessState.h"
#include "characters/CharacterEngine.h"
#include "platform/agent/Agent.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"
#include "platform/timer/Clock.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace parlovox::monitor {

/// The one place where the messenger client's notifications enter the program. It follows the
/// sign-in and the user's own status, keeps the list of open conversation windows, reads the
/// conversation being read and has the characters speak it, and places them beside the window.
class MSNControl final : public platform::MessengerEvents,
                         public characters::CharacterPlacer,
                         public characters::ContactMonitor {
public:
    struct Dependencies {
        app::ProcessState& State;
        /// The client object; nullptr when it could not be created, and then every use fails.
        platform::Messenger* MSNAPI;
        app::MainWindow& MainFrm;
        characters::CharacterEngine& Characters;
        platform::Agent& Agent;
        platform::Shell& Shell;
        platform::Clock& Clock;
        /// Runs the whole start-up sequence again (at every sign-in).
        std::function<void()> RunStartupSequence;
    };

    explicit MSNControl(Dependencies dependencies);
    ~MSNControl() override;
    MSNControl(const MSNControl&) = delete;
    MSNControl& operator=(const MSNControl&) = delete;

    // The signed-in session.
    void MSNAPI_OnMyStatusChange(qint32 hr, qint32 mMyStatus);
    void MSNAPI_OnMyFriendlyNameChange(qint32 hr, const QString& bstrPrevFriendlyName);
    void MSNAPI_OnUnreadEmailChange();
    void MSNAPI_OnSignin(qint32 hr);
    void MSNAPI_OnSignout();
    void MSNAPI_OnAppShutdown();

    // Conversation windows.
    void MSNAPI_OnIMWindowCreated(const std::shared_ptr<platform::ConversationWnd>& pIMWindow);
    void MSNAPI_OnIMWindowDestroyed(const std::shared_ptr<platform::ConversationWnd>& pIMWindow);
    void MSNAPI_OnIMWindowContactAdded(const std::shared_ptr<platform::MessengerContact>& pContact,
                                       const std::shared_ptr<platform::ConversationWnd>& pIMWindow);
    void MSNAPI_OnIMWindowContactRemoved(
        const std::shared_ptr<platform::MessengerContact>& pContact,
        const std::shared_ptr<platform::ConversationWnd>& pIMWindow);
    /// The user turned to a conversation window: with FollowActive on, a reading that is on
    /// moves to that window's conversation.
    void MSNAPI_OnIMWindowActivated(const std::shared_ptr<platform::ConversationWnd>& pIMWindow);
    /// A contact types: its character, when it is on screen and has one, plays a writing or
    /// thinking animation until the contact stops.
    void MSNAPI_OnContactTyping(const QString& key, bool typing);
    /// The animations tried for a typing contact, in order of preference.
    static const QStringList TypingAnimations;

    /// The open conversation window of a handle, or nullptr.
    [[nodiscard]] std::shared_ptr<platform::ConversationWnd> GetWindowAt(qint32 aHWND) const;
    /// The window at a 1-based position; throws PlatformError when there is none.
    [[nodiscard]] std::shared_ptr<platform::ConversationWnd> GetTheWindowAt(int pos) const;
    void AddMoniteredWindowContacts();
    void RemoveMoniteredContact(const QString& aContact) override;
    void RemoveMoniteredWindowContacts();
    void EnableMoniterTimer(bool DoEnable);
    /// The friendly names of a window's contacts for its list entry ("" when a call fails).
    [[nodiscard]] QString ContactNamesText(qint32 hwnd) const;

    // Reading.
    /// 1-based position in the history where the next read starts.
    qint32 LastReadPosition = 0;
    /// The contact key of the speaker of the text being read; "" when none.
    QString currentUser;
    /// One read step of the ReadMoniter timer.
    void ReadMoniter_Timer();
    [[nodiscard]] QString FindSpeaker(const QString& head,
                                      const platform::ConversationWnd& window) const;
    void ReadMessage(const QString& key, const QString& text);
    void SpeakWithEmoticons(const QString& text, const QString& key);
    /// Performs the actions of one emoticon code (as the text had it) for a speaker.
    void ActEmoticon(QStringView code, const QString& key);
    /// The other characters listen, then the speaker says the part.
    void SpeakPart(const QString& part, const QString& key);
    /// How many parts of one piece are acted and spoken one by one (see SpeakWithEmoticons).
    static constexpr qsizetype kMaxActedParts = 256;

    // Placement.
    std::optional<platform::AgentRequest> PlaceCharacter(platform::AgentCharacter& character,
                                                         std::optional<int> slot) override;
    void ReArrangeLoadedCharacterPositions() override;
    [[nodiscard]] QStringList ReadConversationContacts() const override;
    void AddAutoHideBalloonFeatureToAllLoadedChars(bool autoHideBal);

    /// The unread mail count of the inbox, or -111 when the client does not give it.
    [[nodiscard]] qint16 UnreadMailCount() const;
    [[nodiscard]] platform::Messenger& Api() const;

    // MessengerEvents
    void OnSignin(qint32 hr) override { MSNAPI_OnSignin(hr); }
    void OnSignout() override { MSNAPI_OnSignout(); }
    void OnMyStatusChange(qint32 hr, qint32 status) override {
        MSNAPI_OnMyStatusChange(hr, status);
    }
    void OnMyFriendlyNameChange(qint32 hr, const QString& previous) override {
        MSNAPI_OnMyFriendlyNameChange(hr, previous);
    }
    void OnUnreadEmailChange(qint32, qint32) override { MSNAPI_OnUnreadEmailChange(); }
    void OnAppShutdown() override { MSNAPI_OnAppShutdown(); }
    void OnIMWindowCreated(const std::shared_ptr<platform::ConversationWnd>& window) override {
        MSNAPI_OnIMWindowCreated(window);
    }
    void OnIMWindowDestroyed(const std::shared_ptr<platform::ConversationWnd>& window) override {
        MSNAPI_OnIMWindowDestroyed(window);
    }
    void OnIMWindowContactAdded(const std::shared_ptr<platform::MessengerContact>& contact,
                                const std::shared_ptr<platform::ConversationWnd>& window) override {
        MSNAPI_OnIMWindowContactAdded(contact, window);
    }
    void OnIMWindowContactRemoved(
        const std::shared_ptr<platform::MessengerContact>& contact,
        const std::shared_ptr<platform::ConversationWnd>& window) override {
        MSNAPI_OnIMWindowContactRemoved(contact, window);
    }
    void OnIMWindowActivated(const std::shared_ptr<platform::ConversationWnd>& window) override {
        MSNAPI_OnIMWindowActivated(window);
    }
    void OnContactTyping(const QString& signinName, bool typing) override {
        MSNAPI_OnContactTyping(signinName, typing);
    }
    void OnHistoryChanged(const std::shared_ptr<platform::ConversationWnd>& window) override;

private:
    static QString WindowKey(qint32 hwnd);
    static QString EntryKey(qint32 hwnd);

    Dependencies m_deps;
    app::KeyedCollection<std::shared_ptr<platform::ConversationWnd>> m_conversationWindows;
    std::unique_ptr<platform::Timer> m_readMoniter;
    /// Contacts whose character plays its typing animation now.
    QSet<QString> m_typing;
};

/// The text that follows the account's name in the main frame's caption for a status.
[[nodiscard]] QString StatusSuffix(qint32 status);

}  // namespace parlovox::monitor
