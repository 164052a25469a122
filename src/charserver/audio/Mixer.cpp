#include "charserver/audio/Mixer.h"

#include "charserver/audio/MixerCore.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace parlovox::audio {

qint64 StreamState::ContentHeard(qint64 heard) const {
    qint64 position = HeardBefore;
    for (const Segment& segment : Segments) {
        if (segment.OutStart > heard) break;
        position = segment.ContentStart + std::min(heard - segment.OutStart, segment.Length);
    }
    return position;
}

void MixerCore::MixStream(StreamState& stream, qint64 frames) {
    const std::size_t channels = std::size_t(Output.Channels);
    Scratch.resize(std::size_t(frames) * channels);
    qint64 written = 0;
    while (written < frames && !stream.Drained) {
        const std::span<const qint16> queued =
            std::span<const qint16>(stream.Queue).subspan(stream.ReadAt);
        const std::span<const qint16> whole =
            queued.first(queued.size() - queued.size() % std::size_t(stream.Source.Channels));
        const StreamConverter::Result result = stream.Converter.Convert(
            whole, std::span<float>(Scratch).subspan(std::size_t(written) * channels),
            stream.Finished);
        stream.ReadAt += std::size_t(result.FramesUsed * stream.Source.Channels);
        written += result.FramesWritten;
        stream.Drained = result.Drained;
        if (result.FramesUsed == 0 && result.FramesWritten == 0) break;  // underrun
    }
    // Give back the room of what was used once it is most of the queue.
    if (stream.ReadAt > 4096 && stream.ReadAt * 2 > stream.Queue.size()) {
        stream.Queue.erase(stream.Queue.begin(), stream.Queue.begin() + qsizetype(stream.ReadAt));
        stream.ReadAt = 0;
    }
    if (written == 0) return;

    const float volume = stream.Volume;
    for (std::size_t i = 0; i < std::size_t(written) * channels; ++i)
        Sum[i] += Scratch[i] * volume;
    Segment* last = stream.Segments.empty() ? nullptr : &stream.Segments.back();
    if (last != nullptr && last->OutStart + last->Length == Pulled &&
        last->ContentStart + last->Length == stream.Mixed)
        last->Length += written;
    else
        stream.Segments.push_back(Segment{Pulled, stream.Mixed, written});
    stream.Mixed += written;
}

std::vector<std::function<void()>> MixerCore::Pull(std::span<qint16> out, qint64 bufferedAfter) {
    const qint64 frames = qint64(out.size()) / Output.Channels;
    const std::size_t samples = std::size_t(frames) * std::size_t(Output.Channels);
    Sum.assign(samples, 0.0f);
    for (const std::shared_ptr<StreamState>& stream : Streams)
        if (!stream->Ended) MixStream(*stream, frames);

    const float gain = Muted ? 0.0f : MasterVolume * 32768.0f;
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = qint16(std::lrint(std::clamp(Sum[i] * gain, -32768.0f, 32767.0f)));
    std::fill(out.begin() + qsizetype(samples), out.end(), qint16(0));
    Pulled += frames;
    SetBuffered(bufferedAfter);
    return CollectEnded();
}

std::vector<std::function<void()>> MixerCore::CollectEnded() {
    const qint64 heard = Heard();
    std::vector<std::function<void()>> notifications;
    for (const std::shared_ptr<StreamState>& stream : Streams) {
        // Segments wholly heard are no longer needed for the clock.
        while (!stream->Segments.empty() &&
               stream->Segments.front().OutStart + stream->Segments.front().Length <= heard &&
               stream->Segments.size() > 1) {
            const Segment& done = stream->Segments.front();
            stream->HeardBefore = done.ContentStart + done.Length;
            stream->Segments.pop_front();
        }
        if (!stream->Ended && stream->Drained && stream->ContentHeard(heard) >= stream->Mixed)
            stream->Ended = true;
        if (stream->Ended && !stream->Reported) {
            stream->Reported = true;
            if (stream->OnEnded) notifications.push_back(std::move(stream->OnEnded));
            stream->OnEnded = nullptr;
        }
    }
    std::erase_if(Streams, [](const std::shared_ptr<StreamState>& s) { return s->Reported; });
    return notifications;
}

qint64 MixerCore::FramesReady() const {
    // What the rate converter holds back of the input it is given (its filter's reach), at the
    // output's rate, with room to spare.
    constexpr qint64 kConverterReach = 256;
    qint64 ready = Mixer::kAllReady;
    bool sound = false;
    for (const std::shared_ptr<StreamState>& stream : Streams) {
        if (stream->Ended || stream->Drained) continue;
        if (stream->Finished) {
            sound = true;  // its rest, and the converter's, plays out
            continue;
        }
        const auto queued = qint64(stream->Queue.size() - stream->ReadAt) / stream->Source.Channels;
        if (queued == 0) continue;
        sound = true;
        const qint64 converted = queued * Output.SampleRate / stream->Source.SampleRate;
        ready = std::min(ready, std::max<qint64>(0, converted - kConverterReach));
    }
    return sound ? ready : 0;
}

namespace {

void Notify(const std::vector<std::function<void()>>& notifications) {
    for (const std::function<void()>& notify : notifications)
        notify();
}

}  // namespace

Mixer::Mixer(const PcmFormat& output) : m_core(std::make_shared<MixerCore>(output)) {
    if (output.SampleRate < 8000 || output.SampleRate > 192000 ||
        (output.Channels != 1 && output.Channels != 2))
        throw platform::PlatformError("The mixer needs a mono or stereo output format");
}

Mixer::~Mixer() = default;

PcmFormat Mixer::OutputFormat() const {
    return m_core->Output;
}

std::shared_ptr<AudioStream> Mixer::Open(const PcmFormat& source, std::function<void()> onEnded) {
    if (!IsSupportedSource(source))
        throw platform::PlatformError(
            "Unsupported sound format: " + std::to_string(source.SampleRate) + " Hz, " +
            std::to_string(source.Channels) + " channels");
    auto state = std::make_shared<StreamState>(source, m_core->Output);
    state->OnEnded = std::move(onEnded);
    std::function<void()> onActivity;
    {
        const std::scoped_lock lock(m_core->Lock);
        m_core->Streams.push_back(state);
        onActivity = m_core->OnActivity;
    }
    if (onActivity) onActivity();
    return std::make_shared<AudioStream>(m_core, std::move(state));
}

void Mixer::SetMasterVolume(double volume) {
    const std::scoped_lock lock(m_core->Lock);
    m_core->MasterVolume = float(std::clamp(volume, 0.0, 1.0));
}

double Mixer::MasterVolume() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_core->MasterVolume;
}

void Mixer::SetMuted(bool muted) {
    const std::scoped_lock lock(m_core->Lock);
    m_core->Muted = muted;
}

bool Mixer::Muted() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_core->Muted;
}

qint64 Mixer::FramesReady() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_core->FramesReady();
}

void Mixer::SetOnActivity(std::function<void()> onActivity) {
    const std::scoped_lock lock(m_core->Lock);
    m_core->OnActivity = std::move(onActivity);
}

int Mixer::StreamCount() const {
    const std::scoped_lock lock(m_core->Lock);
    return int(m_core->Streams.size());
}

void Mixer::Pull(std::span<qint16> out, qint64 bufferedAfter) {
    std::vector<std::function<void()>> notifications;
    {
        const std::scoped_lock lock(m_core->Lock);
        notifications = m_core->Pull(out, bufferedAfter);
    }
    Notify(notifications);
}

void Mixer::SetBufferedFrames(qint64 frames) {
    std::vector<std::function<void()>> notifications;
    {
        const std::scoped_lock lock(m_core->Lock);
        m_core->SetBuffered(frames);
        notifications = m_core->CollectEnded();
    }
    Notify(notifications);
}

qint64 Mixer::PulledFrames() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_core->Pulled;
}

qint64 Mixer::HeardFrames() const {
    const std::scoped_lock lock(m_core->Lock);
    return m_core->Heard();
}

}  // namespace parlovox::audio
