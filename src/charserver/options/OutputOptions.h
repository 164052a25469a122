#pragma once

#include "platform/store/SettingsStore.h"

#include <QString>

#include <functional>

namespace parlovox::platform {

/// The agent's output settings: one set for every account of the user, kept in the settings
/// store under OutputOptionsKey. Values out of range read as the nearest allowed one, and a
/// missing or unreadable value as its default, so a damaged setting never silences the agent.
struct OutputOptions {
    static constexpr int MinVolume = 0;
    static constexpr int MaxVolume = 100;
    static constexpr int MinSpeed = 50;
    static constexpr int MaxSpeed = 200;

    bool SpokenAudio = true;  ///< characters speak their lines aloud
    int Volume = 100;         ///< percent of full scale, for speech and sounds
    int SpeechSpeed = 100;    ///< percent of each character's own speed
    QString Device;           ///< output device id; empty: the desktop's default output

    friend bool operator==(const OutputOptions&, const OutputOptions&) = default;
};

/// The store key of the agent's output settings.
[[nodiscard]] QString OutputOptionsKey();

[[nodiscard]] OutputOptions LoadOutputOptions(const SettingsStore& store);
/// Writes every value; throws PlatformError when the store cannot be changed.
void SaveOutputOptions(SettingsStore& store, const OutputOptions& options);

/// Follows the stored output settings while the program runs: the settings window is a
/// program of its own, so Poll takes in what it wrote and reports a change once.
class OutputOptionsFollower {
public:
    using Changed = std::function<void(const OutputOptions&)>;

    OutputOptionsFollower(SettingsStore& store, Changed changed);

    [[nodiscard]] const OutputOptions& Current() const { return m_current; }
    /// Reads the store again; calls the change handler when the settings differ.
    void Poll();

private:
    SettingsStore& m_store;
    Changed m_changed;
    OutputOptions m_current;
};

}  // namespace parlovox::platform
