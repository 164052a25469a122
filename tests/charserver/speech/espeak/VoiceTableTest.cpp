#include "charserver/speech/LanguageTags.h"
#include "charserver/speech/Mouth.h"
#include "charserver/speech/VoiceParameters.h"
#include "charserver/speech/espeak/VoiceTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace parlovox::speech;
using ::testing::ElementsAre;

std::vector<InstalledVoice> SomeVoices() {
    return {
        {"gmw/en-US", {"en-us", "en"}},
        {"gmw/de", {"de"}},
        // Listed, but MBROLA data is usually missing, and a variant is no voice of its own.
        {"mb/mb-fr1", {"fr"}},
        {"!v/Storm", {"variant", "it"}},
        {"roa/pt-BR", {"pt-br", "pt"}},
        {"sem/he", {"he"}},
    };
}

TEST(VoiceTable, KeepsLanguagesWithAnOrdinaryVoiceThatCanBeSelected) {
    std::set<std::string> tried;
    const auto voices = SomeVoices();
    const VoiceTable table(voices, [&](const char* tag) {
        tried.insert(tag);
        return std::string(tag) != "he";  // listed, but selecting it falls back to another
    });
    EXPECT_TRUE(table.Available(1033));
    EXPECT_TRUE(table.Available(2057));  // the English voice serves British English too
    EXPECT_TRUE(table.Available(1031));
    EXPECT_TRUE(table.Available(1046));
    EXPECT_TRUE(table.Available(2070));
    EXPECT_FALSE(table.Available(1036)) << "only an MBROLA voice";
    EXPECT_FALSE(table.Available(1040)) << "only a variant";
    EXPECT_FALSE(table.Available(1037)) << "selecting it does not give Hebrew";
    EXPECT_FALSE(table.Available(1049)) << "no voice at all";
    EXPECT_FALSE(table.Available(9999));
    EXPECT_FALSE(tried.contains("fr")) << "a language with no usable voice is never selected";
    EXPECT_THAT(table.AvailableIds(), ElementsAre(1031, 1033, 1046, 2057, 2070));
    EXPECT_STREQ(table.Tag(1046), "pt-br");
    EXPECT_EQ(table.Tag(1037), nullptr);
}

TEST(VoiceTable, LanguageServesItsDialectsOnly) {
    struct Row {
        const char* Language;
        const char* Tag;
        bool Serves;
    };
    for (const Row& row :
         {Row{"fr-fr", "fr", true}, Row{"en", "en-gb", true}, Row{"EN-US", "en-us", true},
          Row{"es-419", "es-419", true}, Row{"en", "eu", false}, Row{"es", "et", false},
          Row{"pt", "pt-br", true}, Row{"cmn", "cs", false}, Row{"", "en", false}})
        EXPECT_EQ(VoiceTable::Serves(row.Language, row.Tag), row.Serves)
            << row.Language << " for " << row.Tag;
}

TEST(LanguageTags, SameLanguageComparesFirstSubtags) {
    EXPECT_TRUE(SameLanguage("fr-fr", "fr"));
    EXPECT_TRUE(SameLanguage("en-gb", "en-us")) << "a dialect is still the language";
    EXPECT_FALSE(SameLanguage("en-gb", "eu")) << "the fallback to English is caught";
    EXPECT_FALSE(SameLanguage(nullptr, "en"));
}

TEST(LanguageTags, EveryIdAppearsOnce) {
    std::set<qint16> ids;
    for (const LanguageTag& entry : LanguageTags())
        EXPECT_TRUE(ids.insert(entry.Id).second) << entry.Id;
}

struct ParameterCase {
    const char* Name;
    Voice TheVoice;
    std::optional<int> Rate;
    std::optional<int> Pitch;
    int SpeedFactor;
    VoiceParameters Expected;
};

class VoiceParametersTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(VoiceParametersTest, MapsTheCharactersVoice) {
    const ParameterCase& row = GetParam();
    const VoiceParameters got = ParametersFor(row.TheVoice, row.Rate, row.Pitch, row.SpeedFactor);
    EXPECT_EQ(got.Rate, row.Expected.Rate);
    EXPECT_EQ(got.Pitch, row.Expected.Pitch);
    EXPECT_EQ(got.Range, row.Expected.Range);
    EXPECT_EQ(got.Gender, row.Expected.Gender);
    EXPECT_EQ(got.Age, row.Expected.Age);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, VoiceParametersTest,
    ::testing::Values(
        ParameterCase{"Defaults", Voice{}, {}, {}, 100, {175, 50, 50, 0, 0}},
        ParameterCase{"FileSpeed", Voice{1033, 130, 0}, {}, {}, 100, {130, 50, 50, 0, 0}},
        ParameterCase{"RequestRateWins", Voice{1033, 130, 0}, 200, {}, 100, {200, 50, 50, 0, 0}},
        ParameterCase{"SpeedFactorScales", Voice{1033, 200, 0}, {}, {}, 150, {300, 50, 50, 0, 0}},
        ParameterCase{"SlowClamped", Voice{1033, 20, 0}, {}, {}, 50, {80, 50, 50, 0, 0}},
        ParameterCase{"FastClamped", Voice{1033, 400, 0}, {}, {}, 200, {450, 50, 50, 0, 0}},
        ParameterCase{"FactorClamped", Voice{1033, 100, 0}, {}, {}, 1000, {200, 50, 50, 0, 0}},
        ParameterCase{
            "MaleOctaveUp", Voice{1033, 0, 240, Gender::Male}, {}, {}, 100, {175, 90, 50, 1, 0}},
        ParameterCase{
            "MaleOctaveDown", Voice{1033, 0, 60, Gender::Male}, {}, {}, 100, {175, 10, 50, 1, 0}},
        ParameterCase{
            "FemaleNormal", Voice{1033, 0, 210, Gender::Female}, {}, {}, 100, {175, 50, 50, 2, 0}},
        ParameterCase{"PitchClamped", Voice{1033, 0, 5000}, {}, {}, 100, {175, 100, 50, 0, 0}},
        ParameterCase{"RequestPitchWins", Voice{1033, 0, 240}, {}, 20, 100, {175, 20, 50, 0, 0}},
        ParameterCase{"RequestPitchClamped", Voice{}, {}, -3, 100, {175, 0, 50, 0, 0}},
        ParameterCase{
            "Child", Voice{1033, 0, 0, Gender::Neutral, 8}, {}, {}, 100, {175, 50, 65, 0, 8}},
        ParameterCase{
            "Old", Voice{1033, 0, 0, Gender::Male, 75}, {}, {}, 100, {175, 50, 40, 1, 75}},
        ParameterCase{
            "NegativeAge", Voice{1033, 0, 0, Gender::Male, -5}, {}, {}, 100, {175, 50, 50, 1, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Mouth, ShapesFollowTheSound) {
    struct Row {
        const char* Phoneme;
        MouthShape Shape;
    };
    for (const Row& row :
         {Row{"_:", MouthShape::Closed}, Row{"m", MouthShape::Closed}, Row{"", MouthShape::Closed},
          Row{"u:", MouthShape::Narrow}, Row{"oU", MouthShape::Narrow},
          Row{"i:", MouthShape::Wide1}, Row{"aI", MouthShape::Wide4}, Row{"@", MouthShape::Wide2},
          Row{"s", MouthShape::Wide2}})
        EXPECT_EQ(MouthFor(row.Phoneme), row.Shape) << row.Phoneme;
}

}  // namespace
