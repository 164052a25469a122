// Which messenger client the program reads from, by command line and by what runs.

#include "platform/messenger/MessengerChoice.h"

#include <gtest/gtest.h>

namespace {

using namespace parlovox::platform;
using namespace Qt::StringLiterals;

TEST(MessengerChoiceTest, TheOptionWinsAndTheRestOfTheCommandLineStays) {
    struct Case {
        const char* Name;
        QStringList Arguments;
        bool PidginOnBus;
        MessengerKind Kind;
        QStringList Rest;
    };
    const Case cases[] = {
        {"nothing, no Pidgin", {}, false, MessengerKind::Demo, {}},
        {"nothing, Pidgin running", {u"/Min"_s}, true, MessengerKind::Pidgin, {u"/Min"_s}},
        {"demo asked, Pidgin running",
         {u"--messenger=demo"_s, u"/Min"_s},
         true,
         MessengerKind::Demo,
         {u"/Min"_s}},
        {"pidgin asked, none running",
         {u"/Min"_s, u"--messenger=Pidgin"_s},
         false,
         MessengerKind::Pidgin,
         {u"/Min"_s}},
        {"the last option counts",
         {u"--messenger=pidgin"_s, u"--messenger=demo"_s},
         true,
         MessengerKind::Demo,
         {}},
        {"unknown value", {u"--messenger=icq"_s}, true, MessengerKind::Pidgin, {}},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.Arguments;
        const MessengerChoice choice = ChooseMessenger(arguments, c.PidginOnBus);
        EXPECT_EQ(choice.Kind, c.Kind) << c.Name;
        EXPECT_EQ(arguments, c.Rest) << c.Name;
        EXPECT_FALSE(choice.Notice.isEmpty()) << c.Name;
    }
    QStringList arguments{u"--messenger=icq"_s};
    EXPECT_TRUE(ChooseMessenger(arguments, false).Notice.contains(u"icq"_s));
    // Asked for while it is not there: the notice says so, and how to start it.
    arguments = {u"--messenger=pidgin"_s};
    const QString notice = ChooseMessenger(arguments, false).Notice;
    EXPECT_TRUE(notice.contains(u"not on the D-Bus session bus"_s)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(u"Start Pidgin first"_s)) << notice.toStdString();
}

}  // namespace
