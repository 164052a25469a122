#include "charserver/presence/DesktopPresence.h"

#include "charserver/presence/PresenceImpl.h"

namespace parlovox::platform::desktop {

DesktopPresence::DesktopPresence(const PresenceContext& context, Parts parts)
    : m_impl(Impl::Make(context, std::move(parts))) {}

DesktopPresence::~DesktopPresence() {
    m_impl->Close();
}

void DesktopPresence::Request(const AgentOperation& operation) {
    m_impl->Request(operation);
}

void DesktopPresence::SpeakShown(QString shown, SpokenLine line, bool silent) {
    m_impl->Add(Impl::LineItem{std::move(line), std::move(shown), silent});
}

void DesktopPresence::StopTalking() {
    m_impl->StopTalking();
}

void DesktopPresence::SetKeepUpMs(qint64 ms) {
    m_impl->SetKeepUpMs(ms);
}

void DesktopPresence::PlaySound(const QString& text, audio::DecodedSound sound) {
    m_impl->Add(Impl::SoundItem{text, std::move(sound)});
}

bool DesktopPresence::Busy() const {
    return m_impl->Busy();
}

}  // namespace parlovox::platform::desktop
