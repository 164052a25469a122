#include "monitor/MSNControl.h"

#include "platform/PlatformError.h"

namespace parlovox::monitor {

const QStringList MSNControl::TypingAnimations{QStringLiteral("Writing"), QStringLiteral("Write"),
                                               QStringLiteral("Thinking"), QStringLiteral("Think")};

void MSNControl::MSNAPI_OnContactTyping(const QString& key, bool typing) {
    const auto character = m_deps.Characters.Loaded().CharacterFor(key);
    if (!typing) {
        // The animation goes on until the next request; when the contact stops without
        // sending anything, it ends now. Stop leaves queued speech alone.
        if (m_typing.remove(key) && character) {
            try {
                character->Stop();
            } catch (const platform::PlatformError&) {
                // A character that has gone has nothing to stop.
            }
        }
        return;
    }
    if (!m_deps.State.ReadingActive || !character || m_typing.contains(key)) return;
    try {
        if (!character->Visible()) return;  // a character sent away stays away
    } catch (const platform::PlatformError&) {
        return;
    }
    for (const QString& animation : TypingAnimations) {
        try {
            character->Play(animation);
            m_typing.insert(key);
            return;
        } catch (const platform::PlatformError&) {
            // Not one this character has; try the next.
        }
    }
}

}  // namespace parlovox::monitor
