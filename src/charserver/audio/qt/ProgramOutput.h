#pragma once

#include "charserver/audio/AudioOutput.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::audio {

class Mixer;

/// A sound device a settings page can offer.
struct OutputDevice {
    QByteArray Id;
    QString Description;
    bool IsDefault = false;
};

/// The sound devices there are now (none when there is no sound server).
[[nodiscard]] QList<OutputDevice> ListOutputDevices();

/// The output the program plays through, and what the user should be told about it.
struct ProgramOutput {
    std::unique_ptr<AudioOutput> Output;  ///< never null from OpenProgramOutput
    /// Empty when the chosen (or default) device plays; otherwise one plain-text sentence,
    /// already logged once with qWarning.
    QString Message;
};

/// Opens the device `deviceId` (empty: the default device; a device that is not there: the
/// default, with a message) through PulseAudio's library, or, where that finds no server,
/// through Qt Multimedia. When no device can be opened, a
/// NullAudioOutput stands in and the message says why. Returns at once; never blocks on a
/// missing sound server. Call it on a thread with an event loop (the Qt output needs one).
/// `onStopped` is called (on the calling thread) if the device that opened stops or fails
/// later while playing, for example when the sound server ends; the output must then be
/// replaced, and not from inside the call.
[[nodiscard]] ProgramOutput OpenProgramOutput(
    Mixer& mixer, const QByteArray& deviceId = {},
    std::function<void(const QString& reason)> onStopped = {});

/// Opens the device as OpenProgramOutput does, quietly and with no stand-in: Output is null
/// when no device could be opened, and Message is then the reason (nothing is logged).
[[nodiscard]] ProgramOutput OpenDeviceOutput(Mixer& mixer, const QByteArray& deviceId,
                                             std::function<void(const QString& reason)> onStopped);

}  // namespace parlovox::audio
