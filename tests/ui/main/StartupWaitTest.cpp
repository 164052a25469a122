// The program starts once the messenger client's first state is at hand, and a client that
// does not answer in time counts as missing.

#include "platform/PlatformError.h"
#include "ui/main/ProgramFixture.h"

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

/// A client reached through another process: its calls fail until its first answers have come.
class LateMessenger final : public platform::Messenger {
public:
    explicit LateMessenger(platform::Messenger& client) : client_(client) {}

    void Answer() {
        answered_ = true;
        if (ready_) std::exchange(ready_, {})();
    }

    void Signin() override { Client().Signin(); }
    qint32 MyStatus() const override { return Client().MyStatus(); }
    QString MySigninName() const override { return Client().MySigninName(); }
    QString MyFriendlyName() const override { return Client().MyFriendlyName(); }
    qint32 UnreadEmailCount(qint32 folder) const override {
        return Client().UnreadEmailCount(folder);
    }
    std::shared_ptr<platform::MessengerContacts> MyContacts() const override {
        return Client().MyContacts();
    }
    void SetEventSink(platform::MessengerEvents* sink) override { client_.SetEventSink(sink); }
    void WhenReady(std::function<void()> ready) override { ready_ = std::move(ready); }

private:
    platform::Messenger& Client() const {
        if (!answered_) throw platform::PlatformError("the client has not answered yet");
        return client_;
    }

    platform::Messenger& client_;
    bool answered_ = false;
    std::function<void()> ready_;
};

class StartupWaitTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        Prepare();
        program = MakeProgram(late);
        window.Attach(program->MainFrm());
        program->StartWhenMessengerReady(kDeadlineMs, [this] { ++started; });
    }
    // The program goes before the client it was made on.
    void TearDown() override { program.reset(); }

    static constexpr int kDeadlineMs = 2000;
    LateMessenger late{messenger};
    int started = 0;
};

TEST_F(StartupWaitTest, AClientThatAnswersInTimeStartsTheProgramSignedIn) {
    clock.Advance(kDeadlineMs - 1);
    EXPECT_FALSE(program->State().StartupDone);
    EXPECT_EQ(started, 0);
    late.Answer();
    EXPECT_TRUE(program->State().StartupDone);
    EXPECT_EQ(program->State().AccountKey, u"Software\\Parlovox\\me@x"_s);
    EXPECT_EQ(started, 1);
    // The deadline is over and done with.
    clock.Advance(10 * kDeadlineMs);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(shell.MessageBoxes.isEmpty());
}

TEST_F(StartupWaitTest, AClientThatDoesNotAnswerInTimeIsTheMissingClient) {
    clock.Advance(kDeadlineMs - 1);
    EXPECT_FALSE(program->State().StartupDone);
    EXPECT_THROW(clock.Advance(1), platform::ProgramEnded);
    ASSERT_EQ(shell.MessageBoxes.size(), 1);
    EXPECT_EQ(shell.MessageBoxes[0].Title, u"MSN not installed!"_s);
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace parlovox::ui
