#include "charserver/speech/VoiceParameters.h"

#include <algorithm>
#include <cmath>

namespace parlovox::speech {

namespace {

constexpr double kMaleNormalHz = 120;
constexpr double kFemaleNormalHz = 210;
constexpr double kStepsPerOctave = 40;

int PitchFromHz(qint32 hz, Gender gender) {
    const double normal = gender == Gender::Female ? kFemaleNormalHz : kMaleNormalHz;
    const double steps = 50 + kStepsPerOctave * std::log2(static_cast<double>(hz) / normal);
    return std::clamp(static_cast<int>(std::lround(steps)), 0, 100);
}

int RangeForAge(qint16 age) {
    if (age > 0 && age <= 12) return 65;
    if (age >= 60) return 40;
    return 50;
}

unsigned char GenderCode(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return 1;
        case Gender::Female:
            return 2;
        case Gender::Neutral:
            break;
    }
    return 0;
}

}  // namespace

VoiceParameters ParametersFor(const Voice& voice, std::optional<int> rate, std::optional<int> pitch,
                              int speedFactorPercent) {
    VoiceParameters parameters;
    int words = voice.Speed > 0 ? voice.Speed : kDefaultRate;
    if (rate && *rate > 0) words = *rate;
    const int factor = std::clamp(speedFactorPercent, kMinimumSpeedFactor, kMaximumSpeedFactor);
    const qint64 scaled = qint64{words} * factor / 100;
    parameters.Rate = static_cast<int>(std::clamp<qint64>(scaled, kMinimumRate, kMaximumRate));

    if (pitch)
        parameters.Pitch = std::clamp(*pitch, 0, 100);
    else if (voice.Pitch > 0)
        parameters.Pitch = PitchFromHz(voice.Pitch, voice.Sex);

    parameters.Range = RangeForAge(voice.Age);
    parameters.Gender = GenderCode(voice.Sex);
    parameters.Age = static_cast<unsigned char>(std::clamp<int>(voice.Age, 0, 120));
    return parameters;
}

qint64 EstimatedUs(const Voice& voice, const QString& text, int speedFactorPercent,
                   qint64 usPerCharacterAtDefaultRate) {
    const int rate = ParametersFor(voice, std::nullopt, std::nullopt, speedFactorPercent).Rate;
    return qint64(text.size()) * usPerCharacterAtDefaultRate * kDefaultRate / std::max(rate, 1);
}

}  // namespace parlovox::speech
