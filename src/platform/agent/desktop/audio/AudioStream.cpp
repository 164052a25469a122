#include "platform/agent/desktop/audio/AudioStream.h"

#include "platform/agent/desktop/audio/MixerCore.h"

#include <algorithm>

namespace parlovox::audio {

AudioStream::AudioStream(std::shared_ptr<MixerCore> core, std::shared_ptr<StreamState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

AudioStream::~AudioStream() {
    Finish();
}

void AudioStream::Write(std::span<const qint16> samples) {
    const std::scoped_lock lock(core_->Lock);
    if (state_->Finished || state_->Ended) return;
    state_->Queue.insert(state_->Queue.end(), samples.begin(), samples.end());
}

void AudioStream::Finish() {
    const std::scoped_lock lock(core_->Lock);
    state_->Finished = true;
}

void AudioStream::Cancel() {
    const std::scoped_lock lock(core_->Lock);
    if (state_->Ended) return;
    state_->FrozenAt = state_->ContentHeard(core_->Heard());
    state_->Cancelled = state_->Finished = state_->Ended = true;
    state_->Queue.clear();
    state_->ReadAt = 0;
}

qint64 AudioStream::PositionUs() const {
    const std::scoped_lock lock(core_->Lock);
    const qint64 frames =
        state_->FrozenAt >= 0 ? state_->FrozenAt : state_->ContentHeard(core_->Heard());
    return core_->Output.FramesToUs(frames);
}

bool AudioStream::Ended() const {
    const std::scoped_lock lock(core_->Lock);
    return state_->Ended;
}

void AudioStream::SetVolume(double volume) {
    const std::scoped_lock lock(core_->Lock);
    state_->Volume = float(std::clamp(volume, 0.0, 1.0));
}

double AudioStream::Volume() const {
    const std::scoped_lock lock(core_->Lock);
    return state_->Volume;
}

}  // namespace parlovox::audio
