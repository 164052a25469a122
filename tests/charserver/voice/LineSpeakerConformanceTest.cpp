#include "charserver/voice/EngineLineSpeaker.h"
#include "charserver/voice/LineSpeakerContract.h"
#include "support/FakeSynthesizer.h"
#include "support/ToneSpeaker.h"

namespace parlovox::platform::conformance {

/// The engine speaker on an engine that makes sound on a worker, as a real one does: what every
/// engine shares (holding lines back, cancelling, starting the engine) against the contract.
struct EngineOnFakeSynthesizer {};
template <>
struct SpeakerHarness<EngineOnFakeSynthesizer> {
    qint16 Language = 1033;
    std::unique_ptr<LineSpeaker> Make() const {
        // A short window, so that the long lines are held back.
        return std::make_unique<EngineLineSpeaker>(test::FakeSynthesizer::Kind(), 2'000'000);
    }
};

/// The tests' tone maker, so that what the other tests learn from it holds for real speakers.
template <>
struct SpeakerHarness<test::ToneSpeaker> {
    qint16 Language = 1033;
    std::unique_ptr<LineSpeaker> Make() const { return std::make_unique<test::ToneSpeaker>(); }
};

using Speakers = ::testing::Types<EngineOnFakeSynthesizer, test::ToneSpeaker>;
INSTANTIATE_TYPED_TEST_SUITE_P(Speakers, LineSpeakerContract, Speakers);

}  // namespace parlovox::platform::conformance
