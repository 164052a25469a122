#pragma once

#include "charserver/options/OutputOptions.h"

#include <QString>

namespace parlovox::platform {

/// The speech engines the characters speak with, by the names their makers give them
/// ("Flite"); empty where no engine could start.
struct SpeechEngines {
    QString English;  ///< says English lines
    QString Others;   ///< says the lines of every other language
    friend bool operator==(const SpeechEngines&, const SpeechEngines&) = default;
};

/// What the settings window's "Test" button speaks with: in the program the characters' own
/// speech engines and a sound output of the window's, in tests a recording double.
class SampleSpeaker {
public:
    virtual ~SampleSpeaker() = default;

    [[nodiscard]] virtual SpeechEngines Engines() = 0;
    /// Starts saying an English text in the usual English voice, at the volume and the speed of
    /// `options` and through its device, in place of a text it may still be saying; returns at
    /// once. It is heard with spoken audio off too: the user asked for it.
    virtual void Say(const QString& text, const OutputOptions& options) = 0;
};

}  // namespace parlovox::platform
