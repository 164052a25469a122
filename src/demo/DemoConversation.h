#pragma once

#include "demo/DemoChat.h"
#include "demo/client/SimMessenger.h"
#include "platform/timer/Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace parlovox::demo {

/// One thing that happens in a demo conversation, after a pause.
struct DemoStep {
    enum class Kind { Say, Join, Leave };
    int PauseMs;  ///< time since the step before (or since the window opened)
    Kind What;
    platform::SimContactInfo Who;
    QString Text;  ///< Say: the message, lines separated by "\n"
};

/// The built-in demo client's conversations, played on the simulated messenger client while no
/// real messenger binding is wired in: each conversation window runs a script of messages,
/// contacts joining and leaving, with pauses between them, and may be shown as a chat window.
class DemoConversation {
public:
    /// Shows a chat on the screen; the view lives until the chat's window has closed.
    using ViewFactory = std::function<std::unique_ptr<QObject>(DemoChat& chat)>;
    /// How often the scripts are looked at; the pauses are whole multiples of it.
    static constexpr int kTickMs = 250;
    static constexpr qint32 kFirstHwnd = 1001;
    /// How long before each message its contact is seen typing it.
    static constexpr int kTypingLeadMs = 1500;

    /// makeView may be empty (no views: the tests and anything headless).
    DemoConversation(platform::SimMessenger& messenger, platform::Clock& clock,
                     ViewFactory makeView = {});
    ~DemoConversation();
    DemoConversation(const DemoConversation&) = delete;
    DemoConversation& operator=(const DemoConversation&) = delete;

    /// The client's signed-in state before the program starts.
    static void SignIn(platform::SimMessenger& messenger);
    /// The demo's main script: several contacts talking, one joining and one leaving.
    [[nodiscard]] static const QList<DemoStep>& Script();

    /// Opens the demo's first conversations and starts their scripts.
    void Start();
    /// Opens one more conversation running the main script; answers its window handle.
    qint32 NewConversation();
    /// Follows what the program reads (the handle of the conversation being read, 0 when none):
    /// from then on a conversation's script waits for the program to start reading it, and
    /// begins again, with its first participants back, each time its reading starts again, so
    /// that whoever starts reading hears it from the beginning. Call it before Start.
    void FollowReading(std::function<qint32()> readingWindow) {
        m_readingWindow = std::move(readingWindow);
    }
    /// The chat of an open window, or nullptr.
    [[nodiscard]] DemoChat* Chat(qint32 hwnd) const;

private:
    struct DeleteLater {
        void operator()(QObject* object) const;
    };
    struct Playing {
        std::unique_ptr<DemoChat> Chat;
        std::unique_ptr<QObject, DeleteLater> View;
        QList<DemoStep> Steps;
        /// Who is in the conversation when it opens.
        QList<platform::SimContactInfo> Opening;
        /// The script is playing (it waits for its reading while the reading is followed).
        bool Started = true;
        int Next = 0;
        qint64 WaitMs = 0;
        /// The contact of the next message has been seen typing it.
        bool Typing = false;
    };

    qint32 Open(const QList<platform::SimContactInfo>& contacts, const QString& history,
                platform::SimMessenger::Geometry geometry, QList<DemoStep> steps);
    void Tick();
    /// Plays a conversation's script again from its beginning.
    void Replay(qint32 hwnd, Playing& playing);
    void Perform(qint32 hwnd, const DemoStep& step);
    [[nodiscard]] bool HasContact(qint32 hwnd, const QString& signin) const;

    platform::SimMessenger& m_messenger;
    ViewFactory m_makeView;
    std::map<qint32, Playing> m_playing;
    qint32 m_nextHwnd = kFirstHwnd;
    std::unique_ptr<platform::Timer> m_timer;
    std::function<qint32()> m_readingWindow;
    /// The conversation being read at the last tick.
    qint32 m_read = 0;
};

}  // namespace parlovox::demo
