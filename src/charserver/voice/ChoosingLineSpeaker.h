#pragma once

#include "charserver/voice/LineSpeaker.h"

#include <memory>
#include <vector>

namespace parlovox::platform {

/// Says each line with one of several speakers (one speech engine each), in the order given:
/// the one whose voices hold the voice chosen for the line, otherwise the first that speaks the
/// line's language. So a speaker of a few languages (Flite, English only) put first says those
/// and a speaker of every language after it says the rest, and a chosen voice that is no longer
/// installed falls back to the usual one without a word.
///
/// The voices of a language are those of every speaker that speaks it, in that order. Lines may
/// differ in format (each engine has its own rate): a line's stream is opened in FormatFor(line).
class ChoosingLineSpeaker final : public LineSpeaker {
public:
    /// At least one speaker.
    explicit ChoosingLineSpeaker(std::vector<std::unique_ptr<LineSpeaker>> speakers);

    /// The format of the last speaker, the one for every language.
    [[nodiscard]] audio::PcmFormat Format() const override;
    [[nodiscard]] audio::PcmFormat FormatFor(const SpokenLine& line) override;
    [[nodiscard]] bool Speaks(qint16 language) override;
    [[nodiscard]] QList<VoiceChoice> Voices(qint16 language) override;
    [[nodiscard]] QString VoiceFor(const SpokenLine& line) override;
    [[nodiscard]] QString EngineFor(const SpokenLine& line) override;
    void SetSpeedPercent(int percent) override;
    [[nodiscard]] qint64 EstimateUs(const SpokenLine& line) const override;
    qint64 Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                 LineEvents events) override;
    void Cancel(qint64 line) override;

private:
    /// The speaker for a line; the last one when none speaks its language.
    [[nodiscard]] LineSpeaker& SpeakerFor(const SpokenLine& line) const;

    /// A line's number holds its speaker's number for it and which speaker says it, so that
    /// nothing needs to be kept of a line.
    std::vector<std::unique_ptr<LineSpeaker>> m_speakers;
};

}  // namespace parlovox::platform
