#include "charserver/audio/StreamConverter.h"

#include "charserver/audio/PolyphaseResampler.h"
#include "platform/PlatformError.h"

#include <samplerate.h>

#include <algorithm>
#include <string>

namespace parlovox::audio {

namespace {

constexpr float kScale = 1.0f / 32768.0f;

/// Source frames to float frames of `work` channels (1 or 2), averaging stereo to mono.
void ToFloat(std::span<const qint16> in, int sourceChannels, int work, std::vector<float>& out) {
    const std::size_t frames = in.size() / std::size_t(sourceChannels);
    out.resize(frames * std::size_t(work));
    if (sourceChannels == work) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = float(in[i]) * kScale;
        return;
    }
    for (std::size_t f = 0; f < frames; ++f)
        out[f] = (float(in[2 * f]) + float(in[2 * f + 1])) * (0.5f * kScale);
}

/// Work frames to output frames, doubling mono into stereo where the output has two channels.
void Widen(std::span<const float> in, int work, int outputChannels, std::span<float> out) {
    if (work == outputChannels) {
        std::copy(in.begin(), in.end(), out.begin());
        return;
    }
    for (std::size_t f = 0; f < in.size(); ++f) {
        out[2 * f] = in[f];
        out[2 * f + 1] = in[f];
    }
}

}  // namespace

StreamConverter::StreamConverter(const PcmFormat& source, const PcmFormat& output)
    : m_source(source),
      m_output(output),
      m_workChannels(std::min(source.Channels, output.Channels)) {
    if (m_source.SampleRate == m_output.SampleRate) return;
    m_polyphase = PolyphaseResampler::For(m_source.SampleRate, m_output.SampleRate, m_workChannels);
    if (m_polyphase) return;
    int error = 0;
    m_resampler = src_new(SRC_SINC_FASTEST, m_workChannels, &error);
    if (m_resampler == nullptr)
        throw platform::PlatformError(std::string("The resampler could not start: ") +
                                      src_strerror(error));
    m_ratio = double(m_output.SampleRate) / double(m_source.SampleRate);
}

StreamConverter::~StreamConverter() {
    if (m_resampler != nullptr) src_delete(m_resampler);
}

StreamConverter::Result StreamConverter::Convert(std::span<const qint16> input,
                                                 std::span<float> output, bool endOfInput) {
    const qint64 inFrames = qint64(input.size()) / m_source.Channels;
    const qint64 room = qint64(output.size()) / m_output.Channels;
    Result result;
    if (m_polyphase) {
        // Only the source frames the resampler takes are made float.
        const qint64 take = std::min(inFrames, m_polyphase->Wants(room));
        ToFloat(input.first(std::size_t(take * m_source.Channels)), m_source.Channels,
                m_workChannels, m_in);
        m_out.resize(std::size_t(room * m_workChannels));
        const auto done = m_polyphase->Process(m_in, m_out, endOfInput && take == inFrames);
        Widen(std::span<const float>(m_out).first(std::size_t(done.FramesWritten * m_workChannels)),
              m_workChannels, m_output.Channels,
              output.first(std::size_t(done.FramesWritten * m_output.Channels)));
        return {done.FramesUsed, done.FramesWritten, done.Drained};
    }
    if (m_resampler == nullptr) {
        const qint64 frames = std::min(inFrames, room);
        ToFloat(input.first(std::size_t(frames * m_source.Channels)), m_source.Channels,
                m_workChannels, m_in);
        Widen(m_in, m_workChannels, m_output.Channels,
              output.first(std::size_t(frames * m_output.Channels)));
        result.FramesUsed = result.FramesWritten = frames;
        result.Drained = endOfInput && frames == inFrames;
        return result;
    }

    // Convert no more input than the room can take, plus the filter's reach.
    const qint64 take = std::min(inFrames, qint64(double(room) / m_ratio) + 64);
    const bool last = endOfInput && take == inFrames;
    ToFloat(input.first(std::size_t(take * m_source.Channels)), m_source.Channels, m_workChannels,
            m_in);
    m_out.resize(std::size_t(room * m_workChannels));
    SRC_DATA data{};
    data.data_in = m_in.data();
    data.input_frames = long(take);
    data.data_out = m_out.data();
    data.output_frames = long(room);
    data.end_of_input = last ? 1 : 0;
    data.src_ratio = m_ratio;
    if (src_process(m_resampler, &data) != 0) {
        // Cannot happen with a valid ratio and buffers; end the stream rather than loop.
        result.FramesUsed = inFrames;
        result.Drained = true;
        return result;
    }
    Widen(std::span<const float>(m_out).first(std::size_t(data.output_frames_gen * m_workChannels)),
          m_workChannels, m_output.Channels,
          output.first(std::size_t(data.output_frames_gen * m_output.Channels)));
    result.FramesUsed = data.input_frames_used;
    result.FramesWritten = data.output_frames_gen;
    result.Drained =
        last && room > 0 && data.input_frames_used == take && data.output_frames_gen == 0;
    return result;
}

}  // namespace parlovox::audio
