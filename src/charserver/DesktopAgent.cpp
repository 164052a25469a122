#include "charserver/DesktopAgent.h"

#include "charserver/options/OutputOptions.h"
#include "charserver/presence/DesktopPresence.h"
#include "charserver/speech/espeak/EspeakEngine.h"
#include "charserver/speech/flite/FliteEngine.h"
#include "charserver/voice/ChoosingLineSpeaker.h"
#include "charserver/voice/EngineLineSpeaker.h"

#include <QMetaObject>
#include <QProcess>

namespace parlovox::platform::desktop {

DesktopAgent::DesktopAgent(Parts parts)
    : m_parts(std::move(parts)), m_output(m_mixer, m_parts.Timers) {
    QMetaObject::invokeMethod(
        &m_context, [this, device = LoadOutputOptions(m_parts.Store).Device] { Open(device); },
        Qt::QueuedConnection);
    LineSpeaker& speaker = *m_parts.Speaker;
    m_agent = std::make_unique<SpeakingAgent>(SpeakingAgent::Parts{
        speaker, m_mixer, m_parts.Store, m_parts.ShowOptions,
        [this](const OutputOptions& options) {
            if (!m_device || options.Device != *m_device) Open(options.Device);
        },
        [this, &speaker](const PresenceContext& context) {
            return std::make_unique<DesktopPresence>(
                context, DesktopPresence::Parts{speaker, m_mixer, m_parts.Timers,
                                                m_parts.ShowOptions, &m_balloons});
        }});
    m_follow = m_parts.Timers.CreateTimer(QStringLiteral("CharacterOptions"), FollowIntervalMs,
                                          [this] { m_agent->FollowOptions(); });
    m_follow->SetEnabled(true);
}

std::unique_ptr<LineSpeaker> DesktopAgent::ProgramSpeaker() {
    std::vector<std::unique_ptr<LineSpeaker>> speakers;
    speakers.push_back(std::make_unique<EngineLineSpeaker>(speech::FliteEngine::Kind()));
    speakers.push_back(std::make_unique<EngineLineSpeaker>(speech::EspeakEngine::Kind()));
    return std::make_unique<ChoosingLineSpeaker>(std::move(speakers));
}

DesktopAgent::~DesktopAgent() {
    // The agent and the speech stop writing before the output and the mixer go.
    m_follow.reset();
    m_agent.reset();
    m_parts.Speaker.reset();
    m_output.Close();
}

void DesktopAgent::Open(const QString& device) {
    // When the device stops later (the sound server ends), the keeper lets the voices go on
    // silently and opens it again once the server is back.
    m_device = device;
    m_output.Open(device.toUtf8());
}

std::function<void(const QString&)> DesktopAgent::OptionsProgram(const QString& programFolder) {
    return
        [program = programFolder + QStringLiteral("/parlovox-agent-options")](const QString& page) {
            // Started on its own, it stays open when the program ends right after (as it does when
            // spoken audio is off at start-up and the user chose to switch it on).
            if (!QProcess::startDetached(program, {QStringLiteral("--page"), page}))
                qWarning("The character options window could not be started.");
        };
}

}  // namespace parlovox::platform::desktop
