#pragma once

#include "platform/agent/voice/LineSpeaker.h"

namespace parlovox::speech {
class SpeechEngine;
}

namespace parlovox::platform {

/// Speaks lines with the speech engine: each line is one request, in the character's language
/// and with its file's voice settings, written into its stream as the engine makes it.
class EngineLineSpeaker final : public LineSpeaker {
public:
    explicit EngineLineSpeaker(speech::SpeechEngine& engine) : m_engine(engine) {}

    [[nodiscard]] audio::PcmFormat Format() const override;
    [[nodiscard]] QList<qint16> Languages() const override;
    void SetSpeedPercent(int percent) override;
    qint64 Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream) override;
    void Cancel(qint64 line) override;

private:
    speech::SpeechEngine& m_engine;
};

}  // namespace parlovox::platform
