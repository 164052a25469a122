#pragma once

#include "charserver/options/SampleSpeaker.h"
#include "charserver/voice/LineSpeaker.h"

#include <functional>
#include <memory>
#include <optional>

namespace parlovox::audio {
class AudioStream;
class Mixer;
}  // namespace parlovox::audio

namespace parlovox::platform {

/// Says the settings window's sample with a line speaker, through a mixer of its own: the volume
/// becomes the mixer's, the speed the speaker's, and the device is opened when the first sample
/// is said and again when it changes (not before: an idle window keeps no device open).
class LineSampleSpeaker final : public SampleSpeaker {
public:
    struct Parts {
        LineSpeaker& Speaker;
        audio::Mixer& Mixer;
        /// Plays the mixer through a device ("" the desktop's default) from now on.
        std::function<void(const QString& device)> UseDevice;
    };

    explicit LineSampleSpeaker(Parts parts);
    /// The sample still being said stops.
    ~LineSampleSpeaker() override;
    LineSampleSpeaker(const LineSampleSpeaker&) = delete;
    LineSampleSpeaker& operator=(const LineSampleSpeaker&) = delete;

    /// The engines of an English line and of a German one (a language that only the engine for
    /// every language speaks).
    [[nodiscard]] SpeechEngines Engines() override;
    void Say(const QString& text, const OutputOptions& options) override;

private:
    void Stop();

    Parts m_parts;
    std::optional<QString> m_device;
    std::shared_ptr<audio::AudioStream> m_stream;
    qint64 m_line = 0;
};

}  // namespace parlovox::platform
