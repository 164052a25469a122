#include "platform/shell/recording/RecordingShell.h"

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(RecordingShell, AnswersFromTheQueueThenByDefault) {
    RecordingShell shell;
    shell.QueueAnswers({MsgYes});
    EXPECT_EQ(shell.MsgBox(u"t"_s, u"x"_s, MsgIcon::Critical, MsgButtons::YesNo), MsgYes);
    EXPECT_EQ(shell.MsgBox(u"t"_s, u"x"_s, MsgIcon::Critical, MsgButtons::YesNo), MsgNo);
    EXPECT_EQ(shell.MsgBox(u"t"_s, u"x"_s, MsgIcon::Information, MsgButtons::Ok), MsgOk);
    ASSERT_EQ(shell.MessageBoxes.size(), 3);
    EXPECT_EQ(shell.MessageBoxes[0].Answer, MsgYes);
}

TEST(RecordingShell, EndingTheProgramThrows) {
    RecordingShell shell;
    EXPECT_THROW(shell.EndProgram(), ProgramEnded);
    EXPECT_TRUE(shell.Ended);
}

}  // namespace
}  // namespace parlovox::platform
