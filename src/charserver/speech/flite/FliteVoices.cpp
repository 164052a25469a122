#include "charserver/speech/flite/FliteVoices.h"

#include <flite/flite.h>

#include <vector>

// Each voice library registers its voice with a function of this form; Flite's headers do not
// declare them.
extern "C" {
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

namespace parlovox::speech {

std::span<const FliteVoice> FliteVoices() {
    static const std::vector<FliteVoice> voices = [] {
        flite_init();
        struct Known {
            const char* Name;
            const char* Description;
            Gender Sex;
            cst_voice* (*Register)(const char*);
        };
        const Known known[] = {
            {"slt", "slt, female", Gender::Female, &register_cmu_us_slt},
            {"rms", "rms, male", Gender::Male, &register_cmu_us_rms},
            {"awb", "awb, male, Scottish", Gender::Male, &register_cmu_us_awb},
            {"kal16", "kal16, male, older", Gender::Male, &register_cmu_us_kal16},
        };
        std::vector<FliteVoice> loaded;
        for (const Known& voice : known) {
            cst_voice* const registered = voice.Register(nullptr);
            if (registered == nullptr) continue;
            loaded.push_back({QString::fromLatin1(voice.Name),
                              QString::fromLatin1(voice.Description), voice.Sex, registered});
        }
        return loaded;
    }();
    return voices;
}

}  // namespace parlovox::speech
