#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QString>

#include <span>

struct cst_voice_struct;

namespace parlovox::speech {

/// One of Flite's voices as the engine offers it.
struct FliteVoice {
    /// Flite's short name: "slt".
    QString Name;
    /// What the listener is shown.
    QString Description;
    Gender Sex = Gender::Neutral;
    /// The loaded voice; it stays loaded until the process ends.
    cst_voice_struct* Voice = nullptr;
};

/// Flite's US English voices, loaded the first time they are asked for (Flite itself too): the
/// clustergen voices slt (female), rms and awb (male), then the older diphone voice kal16.
/// The usual voice for each gender comes first of its gender.
[[nodiscard]] std::span<const FliteVoice> FliteVoices();

/// The sample rate of every voice listed.
inline constexpr int kFliteSampleRate = 16000;

}  // namespace parlovox::speech
