// The contract of platform::Agent (written in its header), checked on every adapter.
// A new adapter joins by adding a harness below and its type to AgentAdapters.

#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/voice/SpeakingAgent.h"
#include "platform/agent/null/NullAgent.h"
#include "platform/agent/recording/RecordingAgent.h"
#include "platform/conformance/AgentContract.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace parlovox::platform::conformance {

template <>
struct Harness<RecordingAgent> {
    explicit Harness(const QString& folder) {
        QFile file(folder + u"/alpha.acs"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        RecordingAgent::Setup setup;
        setup.CharacterFolder = folder;
        setup.Files = {{u"alpha.acs"_s, u"alpha"_s}};
        setup.Languages = {1033, 1036};
        agent = std::make_unique<RecordingAgent>(setup);
        characterFile = file.fileName();
    }
    /// The texts spoken so far, in order, once everything queued has been performed.
    std::optional<QStringList> Spoken() const {
        QStringList texts;
        for (const AgentOperation& op : agent->Operations) {
            if (op.Op == u"Speak"_s) texts << op.Text;
        }
        return texts;
    }
    std::unique_ptr<RecordingAgent> agent;
    QString characterFile;
};

template <>
struct Harness<NullAgent> {
    explicit Harness(const QString& folder) : characterFile(folder + u"/alpha.acs"_s) {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }
    std::optional<QStringList> Spoken() const { return std::nullopt; }  // it speaks nothing
    std::unique_ptr<NullAgent> agent = std::make_unique<NullAgent>();
    QString characterFile;
};

template <>
struct Harness<SpeakingAgent> {
    explicit Harness(const QString& folder)
        : characterFile(folder + u"/alpha.acs"_s), store(folder + u"/settings.db"_s) {
        charfile::WriteCharacterFile(test::TinyCharacter(u"alpha"_s), characterFile);
    }
    /// Plays the mix until every queued line has been spoken.
    std::optional<QStringList> Spoken() {
        for (int i = 0; i < 1000 && agent->Busy(u"ann@x"_s); ++i) {
            output.Advance(audio::PcmFormat{}.SampleRate / 100);
            QCoreApplication::processEvents();
        }
        return speaker.Texts();
    }
    QString characterFile;
    test::ToneSpeaker speaker;
    audio::Mixer mixer;
    audio::RecordingAudioOutput output{mixer};
    sqlite::SqliteStore store;
    std::unique_ptr<SpeakingAgent> agent =
        std::make_unique<SpeakingAgent>(SpeakingAgent::Parts{speaker, mixer, store, {}, {}, {}});
};

using AgentAdapters = ::testing::Types<RecordingAgent, NullAgent, SpeakingAgent>;
INSTANTIATE_TYPED_TEST_SUITE_P(Core, AgentContract, AgentAdapters);

}  // namespace parlovox::platform::conformance
