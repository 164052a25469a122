#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QString>

#include <optional>

namespace parlovox::speech {

/// The synthesiser's settings for one request.
struct VoiceParameters {
    /// Words per minute, within the synthesiser's 80 to 450.
    int Rate = 175;
    /// Base pitch 0 to 100, 50 the voice's normal pitch.
    int Pitch = 50;
    /// Pitch range 0 (monotone) to 100, 50 normal.
    int Range = 50;
    /// The synthesiser's gender code: 0 unspecified, 1 male, 2 female.
    unsigned char Gender = 0;
    /// Age in years, 0 unspecified.
    unsigned char Age = 0;

    friend bool operator==(const VoiceParameters&, const VoiceParameters&) = default;
};

inline constexpr int kMinimumRate = 80;
inline constexpr int kMaximumRate = 450;
inline constexpr int kDefaultRate = 175;
inline constexpr int kMinimumSpeedFactor = 50;
inline constexpr int kMaximumSpeedFactor = 200;

/// Maps a character's voice onto the synthesiser. The character's speed (words per minute,
/// 0 the default) becomes the rate; its pitch in Hz (0 the default) becomes the base pitch
/// around the normal pitch of its gender, one octave being 40 steps; its age widens the pitch
/// range for children and narrows it for the old. A request's own rate and pitch win over the
/// voice's. The speed factor (percent) scales the rate last; every value is clamped.
[[nodiscard]] VoiceParameters ParametersFor(const Voice& voice, std::optional<int> rate,
                                            std::optional<int> pitch, int speedFactorPercent);

/// About how long a text takes to say, in microseconds, for an engine that takes so many
/// microseconds a character at the default rate: its length at the rate ParametersFor gives.
[[nodiscard]] qint64 EstimatedUs(const Voice& voice, const QString& text, int speedFactorPercent,
                                 qint64 usPerCharacterAtDefaultRate);

}  // namespace parlovox::speech
