#include "demo/DemoConversation.h"

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;

const platform::SimContactInfo kAnn{u"ann@example.com"_s, u"Ann :)"_s};
const platform::SimContactInfo kBob{u"bob@example.com"_s, u"Bob"_s};
const platform::SimContactInfo kCy{u"cy@example.com"_s, u"Cy (at work)"_s};

struct Line {
    const platform::SimContactInfo* Who;
    const char16_t* Text;
};
const Line kLines[] = {
    {&kAnn, u"hi everyone :) how is it going?"}, {&kBob, u"soooo tired today, brb (c)"},
    {&kAnn, u"lol ;) take your time"},           {&kBob, u"back! did you see the pictures (p)?"},
    {&kAnn, u"yes, they are great (y) (l)"},
};

}  // namespace

DemoConversation::DemoConversation(platform::SimMessenger& messenger) : m_messenger(messenger) {
    m_timer.setInterval(4000);
    connect(&m_timer, &QTimer::timeout, this, [this] { Next(); });
}

void DemoConversation::SignIn(platform::SimMessenger& messenger) {
    messenger.Status = platform::StatusOnline;
    messenger.SigninName = u"you@example.com"_s;
    messenger.FriendlyName = u"You"_s;
    messenger.Unread = 2;
    messenger.Contacts = {kAnn, kBob, kCy};
}

void DemoConversation::Start() {
    m_messenger.OpenWindow(1001, {kAnn, kBob}, u"Ann :) says:\r\nhello"_s, {},
                           platform::SimMessenger::DefaultChildren());
    m_messenger.OpenWindow(1002, {kCy}, QString(), {640, 200, 420, 320},
                           platform::SimMessenger::DefaultChildren());
    m_timer.start();
}

void DemoConversation::Next() {
    const Line& line = kLines[m_line++ % std::size(kLines)];
    if (!m_messenger.HasWindow(1001)) return;
    m_messenger.AppendHistory(
        1001, u"\r\n"_s + line.Who->Friendly + u" says:\r\n"_s + QString::fromUtf16(line.Text));
}

}  // namespace parlovox::demo
