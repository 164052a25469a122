#include "charserver/audio/RecordingAudioOutput.h"

#include "charserver/audio/Mixer.h"

#include <QCoreApplication>

#include <algorithm>

namespace parlovox::audio {

RecordingAudioOutput::RecordingAudioOutput(Mixer& mixer, qint64 deviceFrames)
    : m_mixer(mixer), m_deviceFrames(std::max<qint64>(0, deviceFrames)) {
    PullFrames(m_deviceFrames);
}

PcmFormat RecordingAudioOutput::Format() const {
    return m_mixer.OutputFormat();
}

QString RecordingAudioOutput::Description() const {
    return QCoreApplication::translate("parlovox::audio", "Recording (tests)");
}

void RecordingAudioOutput::Advance(qint64 frames) {
    if (frames <= 0) return;
    m_heard += frames;
    PullFrames(frames);
}

void RecordingAudioOutput::AdvanceUs(qint64 us) {
    Advance(Format().UsToFrames(us));
}

void RecordingAudioOutput::PullFrames(qint64 frames) {
    if (frames <= 0) return;
    const std::size_t channels = std::size_t(Format().Channels);
    const std::size_t at = m_samples.size();
    m_samples.resize(at + std::size_t(frames) * channels);
    m_mixer.Pull(std::span<qint16>(m_samples).subspan(at), m_deviceFrames);
}

std::span<const qint16> RecordingAudioOutput::HeardBetween(qint64 fromUs, qint64 toUs) const {
    const PcmFormat format = Format();
    const qint64 from = std::clamp<qint64>(format.UsToFrames(fromUs), 0, m_heard);
    const qint64 to = std::clamp<qint64>(format.UsToFrames(toUs), from, m_heard);
    return std::span<const qint16>(m_samples).subspan(
        std::size_t(from) * std::size_t(format.Channels),
        std::size_t(to - from) * std::size_t(format.Channels));
}

}  // namespace parlovox::audio
