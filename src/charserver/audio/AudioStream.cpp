#include "charserver/audio/AudioStream.h"

#include "charserver/audio/MixerCore.h"

#include <algorithm>

namespace parlovox::audio {

AudioStream::AudioStream(std::shared_ptr<MixerCore> core, std::shared_ptr<StreamState> state)
    : m_core(std::move(core)), m_state(std::move(state)) {}

AudioStream::~AudioStream() {
    Finish();
}

void AudioStream::Write(std::span<const qint16> samples) {
    std::function<void()> onActivity;
    {
        const std::scoped_lock lock(m_core->Lock);
        if (m_state->Finished || m_state->Ended) return;
        m_state->Queue.insert(m_state->Queue.end(), samples.begin(), samples.end());
        onActivity = m_core->OnActivity;
    }
    if (onActivity) onActivity();
}

void AudioStream::Finish() {
    std::function<void()> onActivity;
    {
        const std::scoped_lock lock(m_core->Lock);
        if (m_state->Finished) return;
        m_state->Finished = true;
        onActivity = m_core->OnActivity;
    }
    if (onActivity) onActivity();
}

void AudioStream::Cancel() {
    std::function<void()> onActivity;
    {
        const std::scoped_lock lock(m_core->Lock);
        if (m_state->Ended) return;
        m_state->FrozenAt = m_state->ContentHeard(m_core->Heard());
        m_state->Cancelled = m_state->Finished = m_state->Ended = true;
        m_state->Queue.clear();
        m_state->ReadAt = 0;
        onActivity = m_core->OnActivity;
    }
    // Its end is reported by the output, which may be resting.
    if (onActivity) onActivity();
}

qint64 AudioStream::PositionUs() const {
    const std::scoped_lock lock(m_core->Lock);
    const qint64 frames =
        m_state->FrozenAt >= 0 ? m_state->FrozenAt : m_state->ContentHeard(m_core->Heard());
    return m_core->Output.FramesToUs(frames);
}

qint64 AudioStream::PendingUs() const {
    const std::scoped_lock lock(m_core->Lock);
    const auto samples = qint64(m_state->Queue.size() - m_state->ReadAt);
    return m_state->Source.FramesToUs(samples / m_state->Source.Channels);
}

bool AudioStream::Finished() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_state->Finished;
}

bool AudioStream::Ended() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_state->Ended;
}

void AudioStream::SetVolume(double volume) {
    const std::scoped_lock lock(m_core->Lock);
    m_state->Volume = float(std::clamp(volume, 0.0, 1.0));
}

double AudioStream::Volume() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_state->Volume;
}

}  // namespace parlovox::audio
