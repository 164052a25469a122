#include "charserver/options/CharacterVoices.h"

#include "charserver/options/OutputOptions.h"

namespace parlovox::platform {

QString CharacterVoicesKey() {
    return OutputOptionsKey() + QStringLiteral("\\Voices");
}

QString ChosenVoice(const SettingsStore& store, const QString& characterName) {
    if (characterName.isEmpty()) return {};
    const std::optional<StoredValue> value = store.Read(CharacterVoicesKey(), characterName);
    if (!value) return {};
    if (const auto* text = std::get_if<QString>(&*value)) return text->trimmed();
    return {};
}

void StoreChosenVoice(SettingsStore& store, const QString& characterName, const QString& voiceId) {
    store.Write(CharacterVoicesKey(), characterName, voiceId);
}

}  // namespace parlovox::platform
