#pragma once

#include "charserver/speech/Synthesizer.h"
#include "charserver/voice/LineSpeaker.h"

#include <memory>

namespace parlovox::platform {

/// Speaks lines with a speech engine (any Synthesizer): each line is one request, in the
/// character's language and with its file's voice settings, written into its stream as the
/// engine makes it.
///
/// Engines make speech far faster than it is heard. A line whose speech runs further ahead of
/// the output than the window is held back (the engine's worker waits) until the output catches
/// up, so a flood of text costs a bounded amount of memory; lines people type fit in the window.
/// Cancelling a line, or the end of the speaker, releases a line that is held back.
///
/// Made with an engine kind, it starts its engine the first time a language or a line needs it
/// (engines take tens of milliseconds to load their voices, which a program's start should not
/// wait for); when none can be started, it speaks no language and every line is silent.
class EngineLineSpeaker final : public LineSpeaker {
public:
    /// How far a line may run ahead of what is heard: 30 s, about 1.3 MB of speech at 22 kHz.
    static constexpr qint64 DefaultWindowUs = 30'000'000;

    /// Speaks with an engine of its own, started when first needed.
    explicit EngineLineSpeaker(speech::SynthesizerKind kind, qint64 windowUs = DefaultWindowUs);
    /// Speaks with an engine of that kind that outlives it.
    EngineLineSpeaker(speech::Synthesizer& engine, speech::SynthesizerKind kind,
                      qint64 windowUs = DefaultWindowUs);
    ~EngineLineSpeaker() override;
    EngineLineSpeaker(const EngineLineSpeaker&) = delete;
    EngineLineSpeaker& operator=(const EngineLineSpeaker&) = delete;

    [[nodiscard]] audio::PcmFormat Format() const override;
    [[nodiscard]] bool Speaks(qint16 language) override;
    /// The engine's voices, with Ids of the engine's name and the voice's ("flite/slt").
    [[nodiscard]] QList<VoiceChoice> Voices(qint16 language) override;
    [[nodiscard]] QString VoiceFor(const SpokenLine& line) override;
    /// The kind's name, when the engine starts and speaks the line's language.
    [[nodiscard]] QString EngineFor(const SpokenLine& line) override;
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
    speech::Synthesizer* Engine();
    /// The engine's name of the voice a line asks for; empty when the Id is another engine's.
    [[nodiscard]] QString EngineVoiceName(const SpokenLine& line) const;
    [[nodiscard]] QString IdPrefix() const;

    speech::SynthesizerKind m_kind;
    std::unique_ptr<speech::Synthesizer> m_own;
    speech::Synthesizer* m_engine = nullptr;
    bool m_failed = false;
    int m_speedPercent = 100;
    qint64 m_windowUs;
    std::shared_ptr<Lines> m_lines;  // shared with the requests' callbacks
};

}  // namespace parlovox::platform
