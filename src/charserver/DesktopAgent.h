#pragma once

#include "charserver/audio/Mixer.h"
#include "charserver/audio/qt/OutputKeeper.h"
#include "charserver/balloon/BalloonPlacement.h"
#include "charserver/voice/LineSpeaker.h"
#include "charserver/voice/SpeakingAgent.h"
#include "platform/store/SettingsStore.h"
#include "platform/timer/Clock.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace parlovox::platform::desktop {

/// The character server as the program runs it: one mixer, played through the chosen sound
/// device (or, without one or while it is away, a silent clock that lets the voices go on), and
/// the agent whose characters stand on the desktop and speak through it with a line speaker.
///
/// The device opens on the first turn of the event loop, not in the constructor, so that the
/// program's start does not wait for the sound server; what is said before then waits in the
/// mixer. The agent's settings window is a program of its own: what it stores is taken in once a
/// second, and a change of device reopens the output.
class DesktopAgent {
public:
    struct Parts {
        SettingsStore& Store;
        Clock& Timers;
        /// Makes the characters' speech: the speech engine in the program.
        std::unique_ptr<LineSpeaker> Speaker;
        /// Opens the agent's settings window at a page.
        std::function<void(const QString& page)> ShowOptions;
    };

    /// The mix's format: 44.1 kHz stereo, twice the rate of the speech engine and of the default
    /// sounds, which makes their conversion cheaper than to 48 kHz; the sound server converts the
    /// mix if it must.
    static constexpr audio::PcmFormat MixFormat{44100, 2};
    /// How often the settings another process stored are looked at.
    static constexpr int FollowIntervalMs = 1000;

    explicit DesktopAgent(Parts parts);
    /// The agent and the speech stop writing before the output and the mixer go.
    ~DesktopAgent();
    DesktopAgent(const DesktopAgent&) = delete;
    DesktopAgent& operator=(const DesktopAgent&) = delete;

    [[nodiscard]] Agent& Characters() { return *m_agent; }
    [[nodiscard]] SpeakingAgent& Speaking() { return *m_agent; }
    [[nodiscard]] const audio::OutputKeeper& Output() const { return m_output; }
    /// The device the output was last asked to open ("" the default); empty before it opens.
    [[nodiscard]] const std::optional<QString>& Device() const { return m_device; }

    /// The characters' voices in the program: English in Flite's voices, every other language
    /// (and English where Flite cannot start) in espeak-ng's; each engine starts when first
    /// needed.
    static std::unique_ptr<LineSpeaker> ProgramSpeaker();

    /// Starts the agent's settings program from the program folder at a page; it stays open
    /// when the program ends right after.
    static std::function<void(const QString& page)> OptionsProgram(const QString& programFolder);

private:
    void Open(const QString& device);

    Parts m_parts;
    audio::Mixer m_mixer{MixFormat};
    audio::OutputKeeper m_output;
    std::optional<QString> m_device;
    /// Where the characters' balloons stand, so that none covers another.
    BalloonSpace m_balloons;
    std::unique_ptr<SpeakingAgent> m_agent;
    std::unique_ptr<Timer> m_follow;
    QObject m_context;  ///< ends the posted open with the agent
};

}  // namespace parlovox::platform::desktop
