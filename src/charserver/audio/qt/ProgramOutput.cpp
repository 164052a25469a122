#include "charserver/audio/qt/ProgramOutput.h"

#include "charserver/audio/NullAudioOutput.h"
#include "charserver/audio/pulse/PulseAudioOutput.h"
#include "charserver/audio/qt/QtAudioOutput.h"
#include "platform/PlatformError.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QtDebug>

namespace parlovox::audio {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("parlovox::audio", text);
}

}  // namespace

QList<OutputDevice> ListOutputDevices() {
    QList<OutputDevice> devices;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        devices.append(OutputDevice{device.id(), device.description(), device.isDefault()});
    return devices;
}

ProgramOutput OpenDeviceOutput(Mixer& mixer, const QByteArray& deviceId,
                               std::function<void(const QString& reason)> onStopped) {
    ProgramOutput result;
    QAudioDevice chosen;
    if (!deviceId.isEmpty()) {
        for (const QAudioDevice& device : QMediaDevices::audioOutputs())
            if (device.id() == deviceId) chosen = device;
    }
    if (chosen.isNull()) {
        if (!deviceId.isEmpty())
            result.Message = Tr("The chosen sound device is not there; the default device plays.");
        chosen = QMediaDevices::defaultAudioOutput();
    }
    // PulseAudio's library on the program's own event loop, where there is a PulseAudio server
    // (or PipeWire's); else Qt Multimedia's output.
    try {
        const QByteArray sink = deviceId.isEmpty() || chosen.isNull() ? QByteArray() : chosen.id();
        const QString description =
            chosen.isNull() ? Tr("the default sound device") : chosen.description();
        auto output = std::make_unique<PulseAudioOutput>(mixer, sink, description);
        if (onStopped) output->SetOnStopped(std::move(onStopped));
        result.Output = std::move(output);
    } catch (const platform::PlatformError&) {
        try {
            auto output = std::make_unique<QtAudioOutput>(mixer, chosen);
            if (onStopped) output->SetOnStopped(std::move(onStopped));
            result.Output = std::move(output);
        } catch (const platform::PlatformError& error) {
            result.Message = QString::fromStdString(error.what());
        }
    }
    return result;
}

ProgramOutput OpenProgramOutput(Mixer& mixer, const QByteArray& deviceId,
                                std::function<void(const QString& reason)> onStopped) {
    ProgramOutput result = OpenDeviceOutput(mixer, deviceId, std::move(onStopped));
    if (result.Output == nullptr) {
        result.Output = std::make_unique<NullAudioOutput>(mixer);
        result.Message =
            Tr("No sound device could be opened (%1); Parlovox is silent.").arg(result.Message);
    }
    if (!result.Message.isEmpty()) qWarning().noquote() << result.Message;
    return result;
}

}  // namespace parlovox::audio
