#include "platform/agent/desktop/audio/RecordingAudioOutput.h"

#include "platform/agent/desktop/audio/Mixer.h"

#include <QCoreApplication>

#include <algorithm>

namespace parlovox::audio {

RecordingAudioOutput::RecordingAudioOutput(Mixer& mixer, qint64 deviceFrames)
    : mixer_(mixer), deviceFrames_(std::max<qint64>(0, deviceFrames)) {
    PullFrames(deviceFrames_);
}

PcmFormat RecordingAudioOutput::Format() const {
    return mixer_.OutputFormat();
}

QString RecordingAudioOutput::Description() const {
    return QCoreApplication::translate("parlovox::audio", "Recording (tests)");
}

void RecordingAudioOutput::Advance(qint64 frames) {
    if (frames <= 0) return;
    heard_ += frames;
    PullFrames(frames);
}

void RecordingAudioOutput::AdvanceUs(qint64 us) {
    Advance(Format().UsToFrames(us));
}

void RecordingAudioOutput::PullFrames(qint64 frames) {
    if (frames <= 0) return;
    const std::size_t channels = std::size_t(Format().Channels);
    const std::size_t at = samples_.size();
    samples_.resize(at + std::size_t(frames) * channels);
    mixer_.Pull(std::span<qint16>(samples_).subspan(at), deviceFrames_);
}

std::span<const qint16> RecordingAudioOutput::HeardBetween(qint64 fromUs, qint64 toUs) const {
    const PcmFormat format = Format();
    const qint64 from = std::clamp<qint64>(format.UsToFrames(fromUs), 0, heard_);
    const qint64 to = std::clamp<qint64>(format.UsToFrames(toUs), from, heard_);
    return std::span<const qint16>(samples_).subspan(
        std::size_t(from) * std::size_t(format.Channels),
        std::size_t(to - from) * std::size_t(format.Channels));
}

}  // namespace parlovox::audio
