#pragma once

#include "platform/agent/voice/LineSpeaker.h"

#include <memory>

namespace parlovox::speech {
class SpeechEngine;
}

namespace parlovox::platform {

/// Speaks lines with the speech engine: each line is one request, in the character's language
/// and with its file's voice settings, written into its stream as the engine makes it.
///
/// The engine makes speech far faster than it is heard. A line whose speech runs further ahead
/// of the output than the window is held back (the engine waits) until the output catches up,
/// so a flood of text costs a bounded amount of memory; lines people type fit in the window.
/// Cancelling a line, or the end of the speaker, releases a line that is held back.
///
/// Made without an engine, it starts its own the first time a language or a line needs it (the
/// engine takes tens of milliseconds to load its voices, which a program's start should not
/// wait for); when none can be started, it speaks no language and every line is silent.
class EngineLineSpeaker final : public LineSpeaker {
public:
    /// How far a line may run ahead of what is heard: 30 s, about 1.3 MB of speech.
    static constexpr qint64 DefaultWindowUs = 30'000'000;

    /// The speech engine's pace at its default rate (175 words a minute), measured with
    /// libespeak-ng 1.51 (Debian 12) on English chat lines of 30 to 110 characters: 51 to 65 ms a
    /// character, 56 ms over all of them (very short lines take longer a character).
    static constexpr qint64 UsPerCharacterAtDefaultRate = 55'000;

    /// Speaks with its own engine, started when first needed.
    explicit EngineLineSpeaker(qint64 windowUs = DefaultWindowUs);
    /// Speaks with an engine that outlives it.
    explicit EngineLineSpeaker(speech::SpeechEngine& engine, qint64 windowUs = DefaultWindowUs);
    ~EngineLineSpeaker() override;
    EngineLineSpeaker(const EngineLineSpeaker&) = delete;
    EngineLineSpeaker& operator=(const EngineLineSpeaker&) = delete;

    [[nodiscard]] audio::PcmFormat Format() const override;
    [[nodiscard]] bool Speaks(qint16 language) override;
    void SetSpeedPercent(int percent) override;
    [[nodiscard]] qint64 EstimateUs(const SpokenLine& line) const override;
    qint64 Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                 LineEvents events) override;
    void Cancel(qint64 line) override;

    /// Whether the engine has been started (or was given).
    [[nodiscard]] bool Started() const { return m_engine != nullptr; }

private:
    class Lines;

    /// The engine, started if need be; nullptr when none can be.
    speech::SpeechEngine* Engine();

    std::unique_ptr<speech::SpeechEngine> m_own;
    speech::SpeechEngine* m_engine = nullptr;
    bool m_failed = false;
    int m_speedPercent = 100;
    qint64 m_windowUs;
    std::shared_ptr<Lines> m_lines;  // shared with the requests' callbacks
};

}  // namespace parlovox::platform
