#include "platform/agent/recording/RecordingAgent.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

class RecordingAgentTest : public ::testing::Test {
protected:
    RecordingAgentTest() {
        QFile file(folder.Path(u"alpha.acs"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        RecordingAgent::Setup setup;
        setup.CharacterFolder = folder.Path();
        setup.Files = {{u"alpha.acs"_s, u"alpha"_s}};
        agent = std::make_unique<RecordingAgent>(setup);
        agent->Load(u"ann@x"_s, file.fileName());
        agent->Operations.clear();
    }

    test::TempFolder folder;
    std::unique_ptr<RecordingAgent> agent;
};

TEST_F(RecordingAgentTest, ALineShownApartFromWhatIsSaidRecordsBoth) {
    const auto ann = agent->Character(u"ann@x"_s);
    ann->SpeakShown(u"see https://example.org/a"_s, u"see link to example.org"_s);
    ann->SpeakShown(u"same"_s, u"same"_s);
    ann->SpeakShown(QString(), u"nothing shown"_s);
    ann->Speak(u"plain"_s, QString());
    struct Expected {
        QString Text;
        std::optional<QString> Shown;
    };
    const std::vector<Expected> expected{
        {u"see link to example.org"_s, u"see https://example.org/a"_s},
        {u"same"_s, std::nullopt},
        {u"nothing shown"_s, QString()},
        {u"plain"_s, std::nullopt}};
    ASSERT_EQ(agent->Operations.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AgentOperation& op = agent->Operations.at(qsizetype(i));
        EXPECT_EQ(op.Op, u"Speak"_s);
        EXPECT_EQ(op.Id, u"ann@x"_s);
        EXPECT_EQ(op.Text, expected[i].Text);
        EXPECT_TRUE(op.Extra.isEmpty());
        EXPECT_EQ(op.Shown, expected[i].Shown) << expected[i].Text.toStdString();
    }
}

TEST_F(RecordingAgentTest, SilencingCallsAreRecordedForTheWholeAgent) {
    agent->StopTalking();
    agent->SetMuted(true);
    agent->SetKeepUpSeconds(8);
    agent->SetMuted(false);
    agent->SetKeepUpSeconds(-3);
    QStringList seen;
    for (const AgentOperation& op : agent->Operations) {
        EXPECT_TRUE(op.Id.isEmpty()) << op.Op.toStdString();
        seen << u"%1 %2"_s.arg(op.Op).arg(op.A);
    }
    EXPECT_EQ(seen, (QStringList{u"StopTalking 0"_s, u"Muted 1"_s, u"KeepUp 8"_s, u"Muted 0"_s,
                                 u"KeepUp -3"_s}));
    EXPECT_FALSE(agent->Muted());
    EXPECT_EQ(agent->KeepUpSeconds(), 0) << "a negative limit turns keeping up off";
    agent->FailingOperations << u"Muted"_s;
    EXPECT_ANY_THROW(agent->SetMuted(true));
    EXPECT_FALSE(agent->Muted()) << "a failed call changes nothing";
}

}  // namespace
}  // namespace parlovox::platform
