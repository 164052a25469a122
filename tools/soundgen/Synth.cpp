#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace parlovox::soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Position(std::size_t i, std::size_t n) {
    return n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
}

/// One biquad section; coefficients may change between samples.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

enum class Kind { Band, Low, High };

void Design(Biquad& f, Kind kind, double hertz, double q) {
    hertz = std::clamp(hertz, 20.0, kRate * 0.45);
    const double w = kTwoPi * hertz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case Kind::Band:
            f.b0 = alpha / a0;
            f.b1 = 0;
            f.b2 = -alpha / a0;
            break;
        case Kind::Low:
            f.b0 = (1 - c) / 2 / a0;
            f.b1 = (1 - c) / a0;
            f.b2 = f.b0;
            break;
        case Kind::High:
            f.b0 = (1 + c) / 2 / a0;
            f.b1 = -(1 + c) / a0;
            f.b2 = f.b0;
            break;
    }
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
}

void Filter(Signal& signal, Kind kind, const Curve& hertz, double q) {
    Biquad f;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (i % 32 == 0) Design(f, kind, hertz(Position(i, signal.size())), q);
        signal[i] = f.Run(signal[i]);
    }
}

struct Formants {
    std::array<double, 3> hertz;
    std::array<double, 3> gain;
};

Formants Of(Vowel vowel) {
    switch (vowel) {
        case Vowel::A:
            return {{730, 1090, 2440}, {1.0, 0.5, 0.25}};
        case Vowel::E:
            return {{530, 1840, 2480}, {1.0, 0.45, 0.3}};
        case Vowel::I:
            return {{300, 2290, 3010}, {1.0, 0.35, 0.3}};
        case Vowel::O:
            return {{570, 840, 2410}, {1.0, 0.6, 0.15}};
        case Vowel::U:
            return {{320, 870, 2240}, {1.0, 0.3, 0.1}};
        case Vowel::M:
            return {{250, 1100, 2300}, {1.0, 0.06, 0.03}};
    }
    return {};
}

}  // namespace

double Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Curve Line(double from, double to) {
    return [=](double t) { return from + (to - from) * t; };
}

Curve Bend(double from, double middle, double to, double at) {
    return [=](double t) {
        return t < at ? from + (middle - from) * (t / at)
                      : middle + (to - middle) * ((t - at) / (1.0 - at));
    };
}

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

Signal Tone(double seconds, const Curve& hertz, Wave wave) {
    // Summed from harmonics below the Nyquist frequency, so that the bright waves do not fold
    // back into the audible band as inharmonic whistles.
    Signal out(static_cast<std::size_t>(Samples(seconds)));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double f = hertz(Position(i, out.size()));
        const double p = kTwoPi * (phase - std::floor(phase));
        const int top =
            wave == Wave::Sine ? 1 : std::max(1, static_cast<int>(0.45 * kRate / std::max(f, 1.0)));
        double sum = 0;
        for (int k = 1; k <= top; ++k) {
            const double h = static_cast<double>(k);
            switch (wave) {
                case Wave::Sine:
                    sum += std::sin(p);
                    break;
                case Wave::Saw:
                    sum += (k % 2 ? 2.0 : -2.0) / std::numbers::pi * std::sin(h * p) / h;
                    break;
                case Wave::Square:
                    if (k % 2) sum += 4.0 / std::numbers::pi * std::sin(h * p) / h;
                    break;
                case Wave::Triangle:
                    if (k % 2)
                        sum += (k % 4 == 1 ? 8.0 : -8.0) / (std::numbers::pi * std::numbers::pi) *
                               std::sin(h * p) / (h * h);
                    break;
            }
        }
        out[i] = sum;
        phase += f / kRate;
    }
    return out;
}

Signal Noise(double seconds, Rng& rng) {
    Signal out(static_cast<std::size_t>(Samples(seconds)));
    for (double& s : out)
        s = rng.Next();
    return out;
}

void Strike(Signal& signal, double attack, double decay) {
    const double a = std::max(1.0, attack * kRate);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i);
        signal[i] *= t < a ? t / a : std::exp(-(t - a) / (decay * kRate));
    }
}

void Fade(Signal& signal, double in, double out) {
    const double n = static_cast<double>(signal.size());
    const double a = std::max(1.0, in * kRate), r = std::max(1.0, out * kRate);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i);
        signal[i] *= std::min({1.0, t / a, (n - 1 - t) / r});
    }
}

void Shape(Signal& signal, const Curve& gain) {
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= gain(Position(i, signal.size()));
}

void BandPass(Signal& signal, const Curve& hertz, double q) {
    Filter(signal, Kind::Band, hertz, q);
}
void LowPass(Signal& signal, const Curve& hertz, double q) {
    Filter(signal, Kind::Low, hertz, q);
}
void HighPass(Signal& signal, const Curve& hertz, double q) {
    Filter(signal, Kind::High, hertz, q);
}

void Mix(Signal& into, const Signal& part, double at, double gain) {
    const auto start = static_cast<std::size_t>(std::max(0, Samples(at)));
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
    // The last few milliseconds fade out, so a part cut off while still ringing does not click.
    const std::size_t tail =
        std::min<std::size_t>(part.size(), static_cast<std::size_t>(Samples(0.005)));
    for (std::size_t i = 0; i < part.size(); ++i) {
        const std::size_t left = part.size() - i;
        const double fade =
            left < tail ? static_cast<double>(left) / static_cast<double>(tail) : 1.0;
        into[start + i] += gain * fade * part[i];
    }
}

Signal Voice(const VoiceSpec& spec) {
    Rng rng(spec.seed);
    const std::size_t n = static_cast<std::size_t>(Samples(spec.seconds));
    Signal source(n);
    double phase = 0, wobble = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = Position(i, n);
        wobble = 0.999 * wobble + 0.001 * rng.Next() * 30.0;
        const double hertz = spec.pitch(t) * (1.0 + spec.jitter * wobble);
        phase += hertz / kRate;
        const double p = phase - std::floor(phase);
        // A glottal pulse: a quick open-and-close, then a closed phase.
        const double pulse = p < 0.6 ? std::sin(std::numbers::pi * p / 0.6) : 0.0;
        const double flutter =
            1.0 -
            spec.roughness * 0.5 * (1.0 + std::sin(kTwoPi * 30.0 * static_cast<double>(i) / kRate));
        source[i] = ((1.0 - spec.breath) * pulse + spec.breath * 0.7 * rng.Next()) * flutter;
    }
    HighPass(source, Line(60, 60));  // the pulse's offset
    const Formants a = Of(spec.from), b = Of(spec.to);
    Signal out(n, 0.0);
    for (std::size_t k = 0; k < 3; ++k) {
        Signal band = source;
        const double q = k == 0 ? 6.0 : 9.0;
        BandPass(band, Line(a.hertz[k], b.hertz[k]), q);
        const Curve gain = Line(a.gain[k], b.gain[k]);
        for (std::size_t i = 0; i < n; ++i)
            out[i] += gain(Position(i, n)) * band[i];
    }
    // A voice has little above its third formant; breath noise there only sounds like hiss.
    LowPass(out, Line(3800, 3800));
    Fade(out, spec.attack, spec.release);
    return out;
}

Signal Bell(double seconds, double hertz, double decay) {
    constexpr std::array<std::pair<double, double>, 4> partials{
        {{1.0, 1.0}, {2.76, 0.45}, {5.40, 0.25}, {8.93, 0.12}}};
    Signal out(static_cast<std::size_t>(Samples(seconds)), 0.0);
    for (std::size_t k = 0; k < partials.size(); ++k) {
        const auto [ratio, gain] = partials[k];
        if (hertz * ratio > 0.45 * kRate) break;  // above what the rate can hold
        Signal partial = Tone(seconds, Line(hertz * ratio, hertz * ratio));
        Strike(partial, 0.002, decay / (1.0 + static_cast<double>(k)));
        Mix(out, partial, 0.0, gain);
    }
    return out;
}

Signal Pluck(double seconds, double hertz, std::uint32_t seed) {
    Rng rng(seed);
    const auto period = static_cast<std::size_t>(std::max(2.0, kRate / hertz));
    Signal line(period);
    for (double& s : line)
        s = rng.Next();
    Signal out(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t j = i % period;
        out[i] = line[j];
        line[j] = 0.498 * (line[j] + line[(j + 1) % period]);
    }
    return out;
}

void Finish(Signal& signal) {
    if (signal.empty()) return;
    HighPass(signal, Line(30, 30));
    Fade(signal, 0.004, 0.02);
    double peak = 0;
    for (const double s : signal)
        peak = std::max(peak, std::abs(s));
    if (peak <= 0) return;
    const double gain = 0.708 / peak;  // -3 dBFS
    for (double& s : signal)
        s *= gain;
}

}  // namespace parlovox::soundgen
