#include "charserver/audio/qt/OutputKeeper.h"

#include "charserver/audio/NullAudioOutput.h"
#include "charserver/audio/pulse/PulseProbe.h"
#include "charserver/audio/qt/ProgramOutput.h"
#include "platform/timer/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include <algorithm>

namespace parlovox::audio {

namespace {

/// The first wait before the sound server is asked for again, and the longest: a server that
/// is restarted is heard again within a second or two, and one that stays away costs a
/// connection attempt every quarter of a minute.
constexpr int kFirstWaitMs = 500;
constexpr int kLongestWaitMs = 16'000;

QString Tr(const char* text) {
    return QCoreApplication::translate("parlovox::audio", text);
}

}  // namespace

OutputKeeper::OutputKeeper(Mixer& mixer, platform::Clock& clock)
    : m_mixer(mixer),
      m_waitMs(kFirstWaitMs),
      m_retry(clock.CreateTimer(QStringLiteral("SoundDeviceRetry"), kFirstWaitMs,
                                [this] { AskServer(); })),
      m_settle(clock.CreateTimer(QStringLiteral("SoundDeviceSettle"), kLongestWaitMs, [this] {
          m_settle->SetEnabled(false);
          m_waitMs = kFirstWaitMs;
      })) {}

OutputKeeper::~OutputKeeper() {
    Close();
}

void OutputKeeper::Close() {
    m_retry->SetEnabled(false);
    m_settle->SetEnabled(false);
    m_probe.reset();
    ++m_asked;  // an answer on its way is not taken
    ++m_serial;
    m_output.reset();
    m_lost = false;
}

void OutputKeeper::Open(const QByteArray& device) {
    Close();  // one output pulls the mixer at a time
    m_device = device;
    m_waitMs = kFirstWaitMs;
    m_output = OpenProgramOutput(m_mixer, device, StopReport()).Output;
    // No device could be opened (and the program was told so): the server is asked for later.
    if (dynamic_cast<NullAudioOutput*>(m_output.get()) != nullptr) Lose();
}

std::function<void(const QString&)> OutputKeeper::StopReport() {
    // The output is replaced from the event loop, never from inside its own call.
    return [this, serial = ++m_serial](const QString& reason) {
        QMetaObject::invokeMethod(
            &m_context, [this, serial, reason] { Stopped(serial, reason); }, Qt::QueuedConnection);
    };
}

void OutputKeeper::Stopped(int serial, const QString& reason) {
    if (serial != m_serial || m_lost) return;
    qWarning().noquote() << Tr("The sound device stopped (%1); Parlovox is silent until it is "
                               "back.")
                                .arg(reason);
    // A device that stopped again soon after it came back is not asked for any sooner.
    if (!m_settle->Enabled()) m_waitMs = kFirstWaitMs;
    m_settle->SetEnabled(false);
    m_output.reset();
    m_output = std::make_unique<NullAudioOutput>(m_mixer);
    Lose();
}

void OutputKeeper::Lose() {
    m_lost = true;
    m_attempts = 0;
    m_retry->SetInterval(m_waitMs);
    m_retry->SetEnabled(true);
}

void OutputKeeper::AskServer() {
    m_retry->SetEnabled(false);
    ++m_attempts;
    m_probe = std::make_unique<PulseProbe>([this, asked = ++m_asked](bool answered) {
        QMetaObject::invokeMethod(
            &m_context,
            [this, asked, answered] {
                if (asked == m_asked) Answered(answered);
            },
            Qt::QueuedConnection);
    });
}

void OutputKeeper::Answered(bool answered) {
    m_probe.reset();
    if (!m_lost) return;
    m_waitMs = std::min(m_waitMs * 2, kLongestWaitMs);
    if (answered) {
        // The server answers: opening the device takes it a few milliseconds.
        m_output.reset();
        ProgramOutput opened = OpenDeviceOutput(m_mixer, m_device, StopReport());
        if (opened.Output != nullptr) {
            m_output = std::move(opened.Output);
            m_lost = false;
            QString back = Tr("The sound device is back; Parlovox is heard again.");
            if (!opened.Message.isEmpty()) back += QLatin1Char(' ') + opened.Message;
            qWarning().noquote() << back;
            m_settle->SetEnabled(true);
            return;
        }
        m_output = std::make_unique<NullAudioOutput>(m_mixer);
    }
    m_retry->SetInterval(m_waitMs);
    m_retry->SetEnabled(true);
}

}  // namespace parlovox::audio
