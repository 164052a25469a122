#pragma once

#include "charserver/audio/PcmFormat.h"

#include <QtGlobal>

#include <memory>

#include <span>
#include <vector>

struct SRC_STATE_tag;

namespace parlovox::audio {

class PolyphaseResampler;

/// Turns one stream's 16-bit frames into float frames of the output's rate and channel count
/// (samples in -1..1). Channels are reduced before resampling and added after it, so that a
/// mono stream is resampled once. Rates equal: a plain copy; rates in a ratio of small whole
/// numbers (all the usual ones): PolyphaseResampler; any other ratio: libsamplerate.
class StreamConverter {
public:
    StreamConverter(const PcmFormat& source, const PcmFormat& output);
    ~StreamConverter();
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    struct Result {
        qint64 FramesUsed = 0;     ///< source frames taken from the input
        qint64 FramesWritten = 0;  ///< output frames written
        bool Drained = false;      ///< end of input was given and nothing is left inside
    };

    /// Converts from `input` (whole source frames) into `output` (room for whole output
    /// frames). `endOfInput` says that `input` holds the last frames the stream will have.
    Result Convert(std::span<const qint16> input, std::span<float> output, bool endOfInput);

private:
    PcmFormat m_source;
    PcmFormat m_output;
    int m_workChannels;
    std::unique_ptr<PolyphaseResampler> m_polyphase;
    SRC_STATE_tag* m_resampler = nullptr;  // owned; freed in the destructor
    double m_ratio = 1.0;
    std::vector<float> m_in;
    std::vector<float> m_out;
};

}  // namespace parlovox::audio
