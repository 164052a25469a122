#pragma once

#include "platform/store/SettingsStore.h"

#include <QString>

namespace parlovox::platform {

/// The voice the user chose for each character, by the name its file gives it: one choice for
/// every account of the user, kept under the agent's output settings. A character without a
/// choice speaks with the usual voice of its language and gender.
[[nodiscard]] QString CharacterVoicesKey();

/// The chosen voice's id; empty when none was chosen or the value cannot be read.
[[nodiscard]] QString ChosenVoice(const SettingsStore& store, const QString& characterName);
/// Keeps a choice; throws PlatformError when the store cannot be changed.
void StoreChosenVoice(SettingsStore& store, const QString& characterName, const QString& voiceId);

}  // namespace parlovox::platform
