#include "platform/messenger/purple/ConversationPlaces.h"

namespace parlovox::platform::purple {

void ConversationPlaces::Learn(const QHash<qint32, QString>& titles,
                               const QList<ClientWindow>& windows) {
    // Title -> the one conversation with it (0 when two or more share it).
    QHash<QString, qint32> owner;
    for (auto it = titles.begin(); it != titles.end(); ++it) {
        if (it.value().isEmpty()) continue;
        const auto found = owner.find(it.value());
        if (found == owner.end())
            owner.insert(it.value(), it.key());
        else
            found.value() = 0;
    }
    for (const ClientWindow& window : windows) {
        const qint32 conversation = owner.value(window.Title, 0);
        if (conversation != 0) windowOf_.insert(conversation, window.Id);
    }
}

std::optional<ScreenRect> ConversationPlaces::Find(qint32 conversation, const QString& title,
                                                   const QList<ClientWindow>& windows) {
    const auto known = windowOf_.constFind(conversation);
    const bool remembers = known != windowOf_.cend();
    const ClientWindow* titled = nullptr;
    const ClientWindow* remembered = nullptr;
    const ClientWindow* onlyConversationWindow = nullptr;
    int conversationWindows = 0;
    for (const ClientWindow& window : windows) {
        const bool isRemembered = remembers && window.Id == known.value();
        if (isRemembered) remembered = &window;
        // Titles need not be unique: the remembered window wins among those with the title.
        if (!title.isEmpty() && window.Title == title && (!titled || isRemembered))
            titled = &window;
        if (window.Conversation) {
            ++conversationWindows;
            onlyConversationWindow = &window;
        }
    }
    if (titled) {
        windowOf_.insert(conversation, titled->Id);
        return titled->Rect;
    }
    if (remembered) return remembered->Rect;
    if (remembers) windowOf_.remove(conversation);  // its window has closed
    // Not seen yet, but with a single conversation window the client has put it there.
    if (conversationWindows == 1) return onlyConversationWindow->Rect;
    return std::nullopt;
}

}  // namespace parlovox::platform::purple
