// The mixer with four streams playing at once, as when two characters speak while two sounds
// play: two speech-like streams (22050 Hz mono) and two sounds (44100 Hz stereo), mixed to
// 48 kHz stereo in 20 ms pulls (and, to compare, to 44.1 kHz, where the sounds need no rate
// conversion), and one stream alone. States the share of one core that mixing takes at the end.

#include "BenchReport.h"
#include "charserver/audio/Mixer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace parlovox::audio;

std::vector<qint16> Tone(int rate, int channels, double hz, int frames) {
    std::vector<qint16> samples;
    samples.reserve(std::size_t(frames) * std::size_t(channels));
    for (int f = 0; f < frames; ++f) {
        const auto value =
            qint16(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * f / rate)));
        for (int c = 0; c < channels; ++c)
            samples.push_back(value);
    }
    return samples;
}

/// Mixes one second of stereo output at the rate given from four streams that always have data.
void BM_MixOneSecondFourStreams(benchmark::State& state) {
    const PcmFormat output{int(state.range(0)), 2};
    const std::vector<qint16> speech = Tone(22050, 1, 180, 22050);
    const std::vector<qint16> sound = Tone(44100, 2, 660, 44100);
    std::vector<qint16> chunk(std::size_t(output.SampleRate / 50 * 2));
    for (auto _ : state) {
        state.PauseTiming();
        Mixer mixer(output);
        const std::shared_ptr<AudioStream> streams[] = {
            mixer.Open({22050, 1}), mixer.Open({22050, 1}), mixer.Open({44100, 2}),
            mixer.Open({44100, 2})};
        for (int i = 0; i < 4; ++i)
            streams[i]->Write(i < 2 ? speech : sound);
        state.ResumeTiming();
        for (int pull = 0; pull < 50; ++pull)  // 50 pulls of 20 ms
            mixer.Pull(chunk, 0);
        benchmark::DoNotOptimize(chunk.data());
    }
}
BENCHMARK(BM_MixOneSecondFourStreams)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond);

/// One second of one stream mixed to stereo at the rate given, as one character speaking (22050
/// Hz mono) or one sound playing (44100 Hz stereo): what reading costs, mostly rate conversion.
void BM_MixOneSecondOneStream(benchmark::State& state) {
    const PcmFormat output{int(state.range(0)), 2};
    const PcmFormat source{int(state.range(1)), int(state.range(2))};
    const std::vector<qint16> samples =
        Tone(source.SampleRate, source.Channels, 180, source.SampleRate);
    std::vector<qint16> chunk(std::size_t(output.SampleRate / 50 * 2));
    for (auto _ : state) {
        state.PauseTiming();
        Mixer mixer(output);
        const std::shared_ptr<AudioStream> stream = mixer.Open(source);
        stream->Write(samples);
        state.ResumeTiming();
        for (int pull = 0; pull < 50; ++pull)
            mixer.Pull(chunk, 0);
        benchmark::DoNotOptimize(chunk.data());
    }
}
BENCHMARK(BM_MixOneSecondOneStream)
    ->Args({48000, 22050, 1})
    ->Args({44100, 22050, 1})
    ->Args({48000, 44100, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    parlovox::bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The time to mix one second, as a share of that second.
    const double at48 = reporter.Of("BM_MixOneSecondFourStreams/48000");
    const double at44 = reporter.Of("BM_MixOneSecondFourStreams/44100");
    std::printf("\nAudio mixer figures\n");
    if (at48 > 0)
        std::printf("  four streams to 48 kHz stereo: %.2f%% of one core (goal: under 2%%)\n",
                    at48 / 1e9 * 100);
    if (at44 > 0)
        std::printf(
            "  the same to 44.1 kHz stereo, the program's rate: %.2f%% of one core (goal: under "
            "2%%)\n",
            at44 / 1e9 * 100);
    benchmark::Shutdown();
    return 0;
}
