#include "demo/DemoConversation.h"

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;
using Kind = DemoStep::Kind;

const platform::SimContactInfo kAnn{u"ann@example.com"_s, u"Ann :)"_s};
const platform::SimContactInfo kBob{u"bob@example.com"_s, u"Bob"_s};
const platform::SimContactInfo kCy{u"cy@example.com"_s, u"Cy (at work)"_s};
const platform::SimContactInfo kDee{u"dee@example.com"_s, u"Dee"_s};
const platform::SimContactInfo kEve{u"eve@example.com"_s, u"Eve"_s};

/// Where the windows of new conversations open: each a little lower and to the right.
platform::SimMessenger::Geometry NewWindowPlace(int index) {
    return {qint32(260 + 40 * (index % 6)), qint32(220 + 40 * (index % 6)), 420, 340};
}

}  // namespace

void DemoConversation::DeleteLater::operator()(QObject* object) const {
    // A view is let go while it may still be handling the close that ended its chat.
    if (object) object->deleteLater();
}

DemoConversation::DemoConversation(platform::SimMessenger& messenger, platform::Clock& clock,
                                   ViewFactory makeView)
    : m_messenger(messenger),
      m_makeView(std::move(makeView)),
      m_timer(clock.CreateTimer(u"DemoConversation"_s, kTickMs, [this] { Tick(); })) {}

DemoConversation::~DemoConversation() {
    m_timer->SetEnabled(false);
    // No window is closing now: the views go at once, even without an event loop.
    for (auto& entry : m_playing)
        delete entry.second.View.release();
}

void DemoConversation::SignIn(platform::SimMessenger& messenger) {
    messenger.Status = platform::StatusOnline;
    messenger.SigninName = u"you@example.com"_s;
    messenger.FriendlyName = u"You"_s;
    messenger.Unread = 2;
    messenger.Contacts = {kAnn, kBob, kCy, kDee, kEve};
}

const QList<DemoStep>& DemoConversation::Script() {
    // Pauses as people type: a short answer comes quickly, a long one after a while.
    static const QList<DemoStep> steps{
        {3000, Kind::Say, kAnn, u"hi everyone :) how is it going?"_s},
        {4000, Kind::Say, kBob, u"heyyy! soooo tired today (c)"_s},
        {3500, Kind::Say, kAnn, u"lol ;) too much coffee?"_s},
        {2500, Kind::Say, kBob, u"never enough coffee :D brb"_s},
        {6000, Kind::Join, kDee, {}},
        {2000, Kind::Say, kDee, u"hello hello (wave) what did I miss?"_s},
        {3500, Kind::Say, kAnn, u"Bob is off getting coffee (whistle)"_s},
        {4500, Kind::Say, kBob,
         u"back! did you see the pictures (p)?\n"
         u"I put them up last night,\n"
         u"the ones from the lake"_s},
        {4000, Kind::Say, kAnn, u"yes, they are great (y) (l)"_s},
        {3000, Kind::Say, kDee, u"where are they? link pls"_s},
        {3000, Kind::Say, kBob, u"www.example.com/pictures :)"_s},
        {2500, Kind::Join, kEve, {}},
        {2000, Kind::Say, kEve, u"hi all! did somebody say pictures? :D"_s},
        {5000, Kind::Say, kDee, u"wowww (lol) that fish!!"_s},
        {3500, Kind::Say, kBob, u"ok I have to go, bye all (sigh)"_s},
        {1500, Kind::Leave, kBob, {}},
        {4000, Kind::Say, kAnn, u"bye Bob! :("_s},
        {3000, Kind::Join, kCy, {}},
        {2500, Kind::Say, kCy, u"back from my meeting, what did I miss? ;)"_s},
    };
    return steps;
}

void DemoConversation::Start() {
    // Left and right of the main window, which opens in the middle of the screen, with room
    // above for the characters. The lively one opens last, so it is the one selected to read.
    Open({kCy}, u"Cy (at work) says:\r\nmorning! :)"_s, {860, 200, 360, 300},
         {{3000, Kind::Say, kCy, u"are you there? :)"_s},
          {12000, Kind::Say, kCy, u"ttyl, meeting now (sigh)"_s}});
    Open({kAnn, kBob}, u"Ann :) says:\r\nhello"_s, {90, 380, 360, 320}, Script());
    m_timer->SetEnabled(true);
}

qint32 DemoConversation::NewConversation() {
    const qint32 hwnd =
        Open({kAnn, kBob}, QString(), NewWindowPlace(m_nextHwnd - kFirstHwnd), Script());
    m_timer->SetEnabled(true);
    return hwnd;
}

DemoChat* DemoConversation::Chat(qint32 hwnd) const {
    const auto found = m_playing.find(hwnd);
    if (found == m_playing.end() || found->second.Chat->Closed()) return nullptr;
    return found->second.Chat.get();
}

qint32 DemoConversation::Open(const QList<platform::SimContactInfo>& contacts,
                              const QString& history, platform::SimMessenger::Geometry geometry,
                              QList<DemoStep> steps) {
    const qint32 hwnd = m_nextHwnd++;
    m_messenger.OpenWindow(hwnd, contacts, history, geometry,
                           platform::SimMessenger::DefaultChildren());
    Playing playing;
    playing.Chat = std::make_unique<DemoChat>(m_messenger, hwnd);
    playing.Steps = std::move(steps);
    playing.Opening = contacts;
    playing.Started = !m_readingWindow;
    if (!playing.Steps.isEmpty()) playing.WaitMs = playing.Steps.first().PauseMs;
    const auto placed = m_playing.emplace(hwnd, std::move(playing));
    Playing& added = placed.first->second;
    if (m_makeView) added.View.reset(m_makeView(*added.Chat).release());
    return hwnd;
}

void DemoConversation::Tick() {
    // Conversations whose windows have closed are let go here, not while they close.
    std::erase_if(m_playing, [](const auto& entry) { return entry.second.Chat->Closed(); });
    if (m_readingWindow) {
        if (const qint32 read = m_readingWindow(); read != m_read) {
            m_read = read;
            if (const auto found = m_playing.find(read); found != m_playing.end())
                Replay(read, found->second);
        }
    }
    for (auto& [hwnd, playing] : m_playing) {
        if (!playing.Started) continue;
        playing.WaitMs -= kTickMs;
        while (playing.WaitMs <= 0 && playing.Next < playing.Steps.size()) {
            playing.Typing = false;
            Perform(hwnd, playing.Steps.at(playing.Next++));
            if (playing.Chat->Closed()) break;
            if (playing.Next < playing.Steps.size())
                playing.WaitMs += playing.Steps.at(playing.Next).PauseMs;
        }
        // A message is typed before it is sent, as a client that reports typing shows it.
        if (!playing.Chat->Closed() && playing.Next < playing.Steps.size() && !playing.Typing &&
            playing.WaitMs <= kTypingLeadMs) {
            const DemoStep& next = playing.Steps.at(playing.Next);
            if (next.What == Kind::Say && m_messenger.HasWindow(hwnd)) {
                playing.Typing = true;
                m_messenger.RaiseTyping(next.Who.Signin, true);
            }
        }
    }
}

void DemoConversation::Replay(qint32 hwnd, Playing& playing) {
    if (playing.Chat->Closed() || !m_messenger.HasWindow(hwnd)) return;
    // Who left comes back; who joined later stays (the script's join then changes nothing).
    for (const platform::SimContactInfo& contact : std::as_const(playing.Opening))
        if (!HasContact(hwnd, contact.Signin)) m_messenger.AddWindowContact(hwnd, contact);
    if (playing.Typing && playing.Next < playing.Steps.size())
        m_messenger.RaiseTyping(playing.Steps.at(playing.Next).Who.Signin, false);
    playing.Typing = false;
    playing.Started = true;
    playing.Next = 0;
    playing.WaitMs = playing.Steps.isEmpty() ? 0 : playing.Steps.first().PauseMs;
}

bool DemoConversation::HasContact(qint32 hwnd, const QString& signin) const {
    const auto contacts = m_messenger.WindowHandle(hwnd)->Contacts();
    for (int i = 0; i < contacts->Count(); ++i)
        if (contacts->Item(i)->SigninName().compare(signin, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void DemoConversation::Perform(qint32 hwnd, const DemoStep& step) {
    if (!m_messenger.HasWindow(hwnd)) return;
    switch (step.What) {
        case Kind::Say:
            m_messenger.RaiseTyping(step.Who.Signin, false);
            m_messenger.AppendHistory(hwnd, HistoryEntry(step.Who.Friendly, step.Text));
            break;
        case Kind::Join:
            if (!HasContact(hwnd, step.Who.Signin)) m_messenger.AddWindowContact(hwnd, step.Who);
            break;
        case Kind::Leave:
            if (HasContact(hwnd, step.Who.Signin))
                m_messenger.RemoveWindowContact(hwnd, step.Who.Signin);
            break;
    }
}

}  // namespace parlovox::demo
