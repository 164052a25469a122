#pragma once

#include "charserver/audio/AudioOutput.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::platform {
class Clock;
class Timer;
}  // namespace parlovox::platform

namespace parlovox::audio {

class Mixer;
class PulseProbe;

/// The program's sound output, kept playing. It opens the chosen device (OpenProgramOutput).
/// When the device stops while playing (the sound server ends, the device goes), a silent
/// output stands in at once, so that the stream clocks go on and what is said meanwhile plays
/// out unheard; the sound server is then asked, without blocking, whether it answers again:
/// first after 0.5 s, then after twice as long each time, at most 16 s apart. Once it answers,
/// the device is opened again and the voices are heard through it. The console is told once
/// when the sound is lost and once when it is back. A device that did not open at the start
/// is asked for in the same way.
///
/// A device that stops again soon after it came back is asked for no sooner than the last time
/// (the waits reset once it has played for the longest wait). Lives on the thread whose event
/// loop the outputs and the clock's timers run on.
class OutputKeeper {
public:
    OutputKeeper(Mixer& mixer, platform::Clock& clock);
    ~OutputKeeper();
    OutputKeeper(const OutputKeeper&) = delete;
    OutputKeeper& operator=(const OutputKeeper&) = delete;

    /// Opens `device` (empty: the default device) now, in place of the output there is.
    void Open(const QByteArray& device);
    /// Lets the output go (the mixer is pulled no more) and asks for no device.
    void Close();

    /// The output that pulls the mixer now; null before Open and after Close.
    [[nodiscard]] const AudioOutput* Output() const { return m_output.get(); }
    /// Whether a silent output stands in for a device that is to be opened again.
    [[nodiscard]] bool Lost() const { return m_lost; }
    /// Times the sound server was asked for since the sound was last lost.
    [[nodiscard]] int Attempts() const { return m_attempts; }
    /// Whether an answer of the sound server is awaited.
    [[nodiscard]] bool Asking() const { return m_probe != nullptr; }

private:
    /// What an output calls when it stops: the keeper hears of it from the event loop.
    std::function<void(const QString&)> StopReport();
    /// The device output `serial` stopped.
    void Stopped(int serial, const QString& reason);
    /// The silent output stands in; the server is asked for after the wait.
    void Lose();
    void AskServer();
    void Answered(bool answered);

    Mixer& m_mixer;
    QObject m_context;  // queued calls end with it
    QByteArray m_device;
    std::unique_ptr<AudioOutput> m_output;
    int m_serial = 0;  // of the device output there is, so that a stale stop is not taken
    int m_asked = 0;   // of the question to the server, so that a stale answer is not taken
    bool m_lost = false;
    int m_waitMs;
    int m_attempts = 0;
    std::unique_ptr<PulseProbe> m_probe;
    std::unique_ptr<platform::Timer> m_retry;
    /// On while a device that came back has played for less than the longest wait.
    std::unique_ptr<platform::Timer> m_settle;
};

}  // namespace parlovox::audio
