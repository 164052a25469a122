#include "charserver/audio/PolyphaseResampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <numeric>
#include <utility>

namespace parlovox::audio {

namespace {

/// The filter passes up to this share of the lower rate's half (the rest is its transition,
/// which ends about at that half), and has this many zero crossings of its sinc on each side.
constexpr double kCutoff = 0.88;
constexpr int kZeroCrossings = 16;
/// The Kaiser window's shape: about 80 dB of attenuation past the transition.
constexpr double kBeta = 8.0;
/// Ratios whose table would be larger than this many taps are left to the general resampler.
constexpr qint64 kMostTaps = 1 << 17;

/// Taps on each side of an output frame for a cutoff: an even number, so that the taps go in
/// fours.
int HalfFor(double cutoff) {
    return (int(std::ceil(kZeroCrossings / cutoff)) + 1) / 2 * 2;
}

double Sinc(double x) {
    return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

}  // namespace

struct PolyphaseResampler::Filter {
    qint64 Up = 1;    // output frames ...
    qint64 Down = 1;  // ... for so many source frames
    int Half = 1;     // taps before and after the output frame's time (Taps = 2 * Half)
    /// Taps of each phase, one phase (an output frame's fraction of a source frame) after
    /// another; tap k of phase p weighs source frame i - Half + 1 + k for an output frame at
    /// source time i + p / Up.
    std::vector<float> Taps;

    [[nodiscard]] int TapCount() const { return 2 * Half; }

    static std::shared_ptr<const Filter> Make(qint64 up, qint64 down) {
        auto filter = std::make_shared<Filter>();
        filter->Up = up;
        filter->Down = down;
        // Downwards the cutoff follows the output's half rate, and the filter widens with it.
        const double cutoff = kCutoff * std::min(1.0, double(up) / double(down));
        filter->Half = HalfFor(cutoff);
        const int taps = filter->TapCount();
        const double width = filter->Half;
        const double window0 = std::cyl_bessel_i(0.0, kBeta);
        filter->Taps.resize(std::size_t(up * taps));
        for (qint64 p = 0; p < up; ++p) {
            float* phase = filter->Taps.data() + p * taps;
            double sum = 0;
            for (int k = 0; k < taps; ++k) {
                const double u = double(p) / double(up) + (filter->Half - 1 - k);
                const double r = u / width;
                const double window =
                    std::abs(r) >= 1
                        ? 0.0
                        : std::cyl_bessel_i(0.0, kBeta * std::sqrt(1 - r * r)) / window0;
                const double tap = cutoff * Sinc(cutoff * u) * window;
                phase[k] = float(tap);
                sum += tap;
            }
            // Each phase passes a constant as it is, so no phase hums at the output rate.
            for (int k = 0; k < taps; ++k)
                phase[k] = float(phase[k] / sum);
        }
        return filter;
    }
};

std::unique_ptr<PolyphaseResampler> PolyphaseResampler::For(int sourceRate, int outputRate,
                                                            int channels) {
    if (sourceRate <= 0 || outputRate <= 0 || channels < 1 || channels > 2) return nullptr;
    const qint64 common = std::gcd(qint64(sourceRate), qint64(outputRate));
    const qint64 up = outputRate / common;
    const qint64 down = sourceRate / common;
    const double cutoff = kCutoff * std::min(1.0, double(up) / double(down));
    if (up * 2 * HalfFor(cutoff) > kMostTaps) return nullptr;

    // A table for each pair of rates, made once: a line of speech opens a stream each time.
    static std::mutex lock;
    static std::map<std::pair<qint64, qint64>, std::shared_ptr<const Filter>> made;
    std::shared_ptr<const Filter> filter;
    {
        const std::scoped_lock guard(lock);
        auto& entry = made[{up, down}];
        if (!entry) entry = Filter::Make(up, down);
        filter = entry;
    }
    return std::make_unique<PolyphaseResampler>(std::move(filter), channels);
}

PolyphaseResampler::PolyphaseResampler(std::shared_ptr<const Filter> filter, int channels)
    : m_filter(std::move(filter)), m_channels(channels) {
    // Silence before the first frame, for the first output frames' reach.
    m_heldStart = -(m_filter->Half - 1);
    m_held.assign(std::size_t((m_filter->Half - 1) * m_channels), 0.0f);
}

PolyphaseResampler::~PolyphaseResampler() = default;

qint64 PolyphaseResampler::Wants(qint64 room) const {
    if (m_ended) return 0;
    const qint64 lastNeeded = (m_next + room) * m_filter->Down / m_filter->Up + m_filter->Half;
    const qint64 held = m_heldStart + qint64(m_held.size()) / m_channels;
    return std::max<qint64>(0, lastNeeded + 1 - held);
}

PolyphaseResampler::Result PolyphaseResampler::Process(std::span<const float> input,
                                                       std::span<float> output, bool endOfInput) {
    Result result;
    const qint64 room = qint64(output.size()) / m_channels;
    if (!m_ended) {
        // As much of the source as the room's output frames reach, and no more: the rest stays
        // with the caller.
        const qint64 inFrames = qint64(input.size()) / m_channels;
        const qint64 take = std::min(Wants(room), inFrames);
        m_held.insert(m_held.end(), input.begin(), input.begin() + take * m_channels);
        m_sourceFrames += take;
        result.FramesUsed = take;
        if (endOfInput && take == inFrames) {
            m_ended = true;
            m_held.insert(m_held.end(), std::size_t(m_filter->Half * m_channels), 0.0f);
        }
    }
    Produce(output.first(std::size_t(room * m_channels)), result);
    result.Drained = m_ended && m_next * m_filter->Down >= m_sourceFrames * m_filter->Up;
    return result;
}

void PolyphaseResampler::Produce(std::span<float> output, Result& result) {
    const Filter& filter = *m_filter;
    const int taps = filter.TapCount();
    const qint64 room = qint64(output.size()) / m_channels;
    const qint64 heldEnd = m_heldStart + qint64(m_held.size()) / m_channels;
    float* out = output.data();
    while (result.FramesWritten < room) {
        if (m_ended && m_next * filter.Down >= m_sourceFrames * filter.Up) break;
        const qint64 position = m_next * filter.Down;
        const qint64 base = position / filter.Up;  // the source frame at or before it
        const qint64 first = base - filter.Half + 1;
        if (first + taps > heldEnd) break;  // its reach is not here yet
        const float* weights = filter.Taps.data() + (position % filter.Up) * taps;
        const float* source = m_held.data() + (first - m_heldStart) * m_channels;
        // Four sums at a time, which the compiler can keep in one vector register.
        if (m_channels == 1) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < taps; k += 4)
                for (int j = 0; j < 4; ++j)
                    sum[j] += weights[k + j] * source[k + j];
            *out++ = (sum[0] + sum[1]) + (sum[2] + sum[3]);
        } else {
            float sum[4] = {0, 0, 0, 0};  // left, right, left, right
            for (int k = 0; k < taps; k += 2)
                for (int j = 0; j < 4; ++j)
                    sum[j] += weights[k + j / 2] * source[2 * k + j];
            *out++ = sum[0] + sum[2];
            *out++ = sum[1] + sum[3];
        }
        ++m_next;
        ++result.FramesWritten;
    }
    // The frames before the next output frame's reach are no longer needed.
    const qint64 keepFrom = std::min(m_next * filter.Down / filter.Up - filter.Half + 1, heldEnd);
    if (keepFrom > m_heldStart) {
        m_held.erase(m_held.begin(), m_held.begin() + (keepFrom - m_heldStart) * m_channels);
        m_heldStart = keepFrom;
    }
}

}  // namespace parlovox::audio
