#pragma once

#include "platform/messenger/purple/ScreenRect.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace parlovox::platform::purple {

/// One top-level window of the client as the display shows it now.
struct ClientWindow {
    /// The display's id of the window; stays the same while the window exists.
    quint32 Id = 0;
    /// The title: a tabbed conversation window shows the title of its active conversation.
    QString Title;
    ScreenRect Rect;
    /// The client calls it a conversation window (Pidgin sets the role "conversation").
    bool Conversation = false;
};

/// What the display shows of the client: its windows, and the screen they stand on.
struct ClientDesktop {
    QList<ClientWindow> Windows;
    /// The whole screen, when it is known.
    std::optional<ScreenRect> Screen;
};

/// Remembers which of the client's windows holds each conversation. A tabbed window (Pidgin's
/// default) shows only its active conversation's title, but a conversation stays in its window
/// whichever tab is shown, so a window seen once with a conversation's title holds that
/// conversation from then on, until the window goes or the conversation is seen in another.
class ConversationPlaces {
public:
    /// Learns from the windows now shown: each window whose title belongs to exactly one of the
    /// given conversations (handle and title) holds that one.
    void Learn(const QHash<qint32, QString>& titles, const QList<ClientWindow>& windows);

    /// Where the conversation stands among the windows now shown: the window that shows its
    /// title, else the window remembered for it, else the client's only conversation window
    /// (every conversation is in it), else nothing.
    [[nodiscard]] std::optional<ScreenRect> Find(qint32 conversation, const QString& title,
                                                 const QList<ClientWindow>& windows);

    void Forget(qint32 conversation) { windowOf_.remove(conversation); }

private:
    QHash<qint32, quint32> windowOf_;
};

}  // namespace parlovox::platform::purple
