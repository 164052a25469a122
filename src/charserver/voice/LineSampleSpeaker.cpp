#include "charserver/voice/LineSampleSpeaker.h"

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "platform/PlatformError.h"

namespace parlovox::platform {
namespace {

constexpr qint16 English = 1033;  // United States
constexpr qint16 German = 1031;

SpokenLine LineIn(qint16 language, const QString& text = {}) {
    SpokenLine line;
    line.Text = text;
    line.Language = language;
    return line;
}

}  // namespace

LineSampleSpeaker::LineSampleSpeaker(Parts parts) : m_parts(std::move(parts)) {}

LineSampleSpeaker::~LineSampleSpeaker() {
    Stop();
}

SpeechEngines LineSampleSpeaker::Engines() {
    return {m_parts.Speaker.EngineFor(LineIn(English)), m_parts.Speaker.EngineFor(LineIn(German))};
}

void LineSampleSpeaker::Say(const QString& text, const OutputOptions& options) {
    // Pressed again, the sample starts over, so that a setting changed meanwhile is heard at once.
    Stop();
    m_parts.Mixer.SetMasterVolume(options.Volume / 100.0);
    m_parts.Speaker.SetSpeedPercent(options.SpeechSpeed);
    if (!m_device || *m_device != options.Device) {
        m_device = options.Device;
        m_parts.UseDevice(options.Device);
    }
    const SpokenLine line = LineIn(English, text);
    try {
        m_stream = m_parts.Mixer.Open(m_parts.Speaker.FormatFor(line));
        m_line = m_parts.Speaker.Speak(line, m_stream);
    } catch (const PlatformError& error) {
        qWarning("The sample could not be said (%s).", error.what());
        Stop();
    }
}

void LineSampleSpeaker::Stop() {
    if (m_line != 0) m_parts.Speaker.Cancel(m_line);
    if (m_stream) m_stream->Cancel();
    m_stream.reset();
    m_line = 0;
}

}  // namespace parlovox::platform
