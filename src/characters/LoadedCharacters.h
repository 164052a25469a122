#pragma once

#include "app/KeyedCollection.h"
#include "platform/agent/Agent.h"

#include <memory>
#include <optional>

namespace parlovox::characters {

/// The characters of the conversation being read, by contact key.
///
/// A key is in LoadedCharacters exactly when it is in CharacterShowRequests, and then also in
/// LoadedContactKeys. LoadedContactKeys also holds contacts for which loading was attempted
/// without a character as the outcome, so code walking it asks CharacterFor for each key.
struct LoadedCharacterSet {
    app::KeyedCollection<std::shared_ptr<platform::AgentCharacter>> LoadedCharacters;
    /// The request of the latest operation started on each character.
    app::KeyedCollection<platform::AgentRequest> CharacterShowRequests;
    app::KeyedCollection<QString> LoadedContactKeys;

    /// The character of a key, or nullptr; never fails.
    [[nodiscard]] std::shared_ptr<platform::AgentCharacter> CharacterFor(const QString& key) const {
        const auto* found = LoadedCharacters.Find(key);
        return found != nullptr ? *found : nullptr;
    }
    /// The latest request of a key's character, or nothing.
    [[nodiscard]] std::optional<platform::AgentRequest> ShowRequestFor(const QString& key) const {
        const auto* found = CharacterShowRequests.Find(key);
        return found != nullptr ? std::optional(*found) : std::nullopt;
    }
};

/// Where a newly loaded character stands: implemented by the conversation monitor, which
/// knows the conversation window.
class CharacterPlacer {
public:
    virtual ~CharacterPlacer() = default;
    /// Moves a character to a slot beside the conversation window; with no slot given, the
    /// slot is the number of characters loaded now. Returns the request of the move, if any.
    virtual std::optional<platform::AgentRequest> PlaceCharacter(
        platform::AgentCharacter& character, std::optional<int> slot) = 0;
    /// The contact keys of the conversation being read, in the client's order (none when
    /// nothing is read or the client does not say).
    [[nodiscard]] virtual QStringList ReadConversationContacts() const = 0;
};

/// What the character menu asks of the conversation monitor: implemented by the monitor,
/// which owns the conversation being read.
class ContactMonitor {
public:
    virtual ~ContactMonitor() = default;
    /// Forgets and unloads a contact's character.
    virtual void RemoveMoniteredContact(const QString& aContact) = 0;
    /// Moves every loaded character back to its slot beside the conversation window.
    virtual void ReArrangeLoadedCharacterPositions() = 0;
};

}  // namespace parlovox::characters
