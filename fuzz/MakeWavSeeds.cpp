// Writes the seed corpus of the WAV decoder's fuzz target: short tones in each encoding that
// character files use, written by libsndfile (run by hand when the encodings change):
//   build/fuzz/parlovox_wav_seeds fuzz/wav-corpus

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    struct Seed {
        const char* Name;
        int Format;
        int Rate;
        int Channels;
    };
    const Seed seeds[] = {{"pcm8-mono.wav", SF_FORMAT_PCM_U8, 8000, 1},
                          {"pcm16-stereo.wav", SF_FORMAT_PCM_16, 22050, 2},
                          {"ima-adpcm-mono.wav", SF_FORMAT_IMA_ADPCM, 11025, 1},
                          {"ms-adpcm-stereo.wav", SF_FORMAT_MS_ADPCM, 11025, 2}};
    for (const Seed& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/" + seed.Name;
        SF_INFO info{};
        info.samplerate = seed.Rate;
        info.channels = seed.Channels;
        info.format = SF_FORMAT_WAV | seed.Format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (file == nullptr) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
            return 1;
        }
        const int frames = 600;
        std::vector<short> samples;
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < seed.Channels; ++c)
                samples.push_back(
                    short(9000 * std::sin(2 * std::numbers::pi * 440 * f / seed.Rate)));
        sf_writef_short(file, samples.data(), frames);
        sf_close(file);
    }
    return 0;
}
