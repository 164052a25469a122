// Building blocks of the sound generator: oscillators, noise, filters, envelopes and a
// formant voice, all on plain sample vectors at one fixed rate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace parlovox::soundgen {

inline constexpr int kRate = 22050;

using Signal = std::vector<double>;
/// A value over the course of a sound, given its position from 0 (start) to 1 (end).
using Curve = std::function<double(double)>;

/// A small generator of its own so that every build makes the same bytes.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761U + 1U) {}
    /// A value in [-1, 1).
    double Next();

private:
    std::uint32_t state_;
};

/// A straight line from one value to another.
Curve Line(double from, double to);
/// Through three values: start, middle (at position `at`) and end.
Curve Bend(double from, double middle, double to, double at = 0.5);

int Samples(double seconds);

enum class Wave { Sine, Triangle, Saw, Square };
/// An oscillator whose frequency follows `hertz`.
Signal Tone(double seconds, const Curve& hertz, Wave wave = Wave::Sine);
/// White noise.
Signal Noise(double seconds, Rng& rng);

/// Attack, then an exponential decay with the given time constant.
void Strike(Signal& signal, double attack, double decay);
/// Linear fades in and out.
void Fade(Signal& signal, double in, double out);
/// Multiplies by a curve over the signal's course.
void Shape(Signal& signal, const Curve& gain);

/// A second-order band-pass (peak gain 1) whose centre follows `hertz`.
void BandPass(Signal& signal, const Curve& hertz, double q);
void LowPass(Signal& signal, const Curve& hertz, double q = 0.707);
void HighPass(Signal& signal, const Curve& hertz, double q = 0.707);

/// Adds `part` times `gain` into `into` starting `at` seconds in, growing `into` as needed.
void Mix(Signal& into, const Signal& part, double at, double gain = 1.0);

enum class Vowel { A, E, I, O, U, M };

/// A voice: a glottal pulse train at `pitch` through the formants of a vowel that moves from
/// `from` to `to`, with breath noise and optional roughness (a low growl modulation).
struct VoiceSpec {
    double seconds = 0.5;
    Curve pitch = Line(150, 150);
    Vowel from = Vowel::A;
    Vowel to = Vowel::A;
    double breath = 0.1;     ///< share of noise in the source, 0..1
    double roughness = 0.0;  ///< depth of a 30 Hz amplitude flutter, 0..1
    double jitter = 0.0;     ///< random pitch wobble, as a fraction of the pitch
    double attack = 0.02;
    double release = 0.06;
    std::uint32_t seed = 1;
};
Signal Voice(const VoiceSpec& spec);

/// A struck bell or chime: a few inharmonic partials decaying at their own rates.
Signal Bell(double seconds, double hertz, double decay);
/// A plucked string.
Signal Pluck(double seconds, double hertz, std::uint32_t seed);

/// Takes out any offset, brings the peak to about -3 dBFS and fades the ends so nothing clicks.
void Finish(Signal& signal);

}  // namespace parlovox::soundgen
