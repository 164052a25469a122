#pragma once

#include "platform/PlatformError.h"
#include "platform/messenger/Messenger.h"

namespace parlovox::platform {

/// Stands for a messenger client that could not be created: every call fails.
class AbsentMessenger final : public Messenger {
public:
    void Signin() override { Fail(); }
    qint32 MyStatus() const override { Fail(); }
    QString MySigninName() const override { Fail(); }
    QString MyFriendlyName() const override { Fail(); }
    qint32 UnreadEmailCount(qint32) const override { Fail(); }
    std::shared_ptr<MessengerContacts> MyContacts() const override { Fail(); }
    void SetEventSink(MessengerEvents*) override {}

private:
    [[noreturn]] static void Fail() { throw PlatformError("no messenger client is installed"); }
};

}  // namespace parlovox::platform
