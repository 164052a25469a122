// The agent contract, checked on the desktop agent: the speaking agent with characters on the
// desktop (their windows, animations, balloons and voices).

#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/presence/DesktopPresence.h"
#include "charserver/voice/SpeakingAgent.h"
#include "platform/conformance/AgentContract.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

namespace parlovox::platform::conformance {

struct DesktopAgent {};

template <>
struct Harness<DesktopAgent> {
    explicit Harness(const QString& folder)
        : characterFile(folder + u"/alpha.acs"_s), store(folder + u"/settings.db"_s) {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }
    /// Lets time pass until every queued line has been spoken.
    std::optional<QStringList> Spoken() {
        for (int i = 0; i < 1000 && agent->Busy(u"ann@x"_s); ++i) {
            clock.Advance(10);
            output.AdvanceUs(10'000);
            QCoreApplication::processEvents();
        }
        return speaker.Texts();
    }
    QString characterFile;
    test::ToneSpeaker speaker;
    audio::Mixer mixer;
    audio::RecordingAudioOutput output{mixer};
    VirtualClock clock;
    sqlite::SqliteStore store;
    std::unique_ptr<SpeakingAgent> agent = std::make_unique<SpeakingAgent>(SpeakingAgent::Parts{
        speaker, mixer, store, {}, {}, [this](const PresenceContext& context) {
            return std::make_unique<desktop::DesktopPresence>(
                context, desktop::DesktopPresence::Parts{speaker, mixer, clock, {}});
        }});
};

INSTANTIATE_TYPED_TEST_SUITE_P(Desktop, AgentContract, ::testing::Types<DesktopAgent>);

}  // namespace parlovox::platform::conformance
