// Choosing the program's output: with no sound server it falls back to the null output with
// one message and without waiting; with one, tones play to their end through PulseAudio's
// library (and through Qt Multimedia, the stand-in), with a rest between them.

#include "charserver/audio/Mixer.h"
#include "charserver/audio/NullAudioOutput.h"
#include "charserver/audio/ToneTools.h"
#include "charserver/audio/pulse/PulseAudioOutput.h"
#include "charserver/audio/qt/ProgramOutput.h"
#include "charserver/audio/qt/QtAudioOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>

#include <gtest/gtest.h>

namespace parlovox::audio {
namespace {

/// Whether a PulseAudio server may answer: one is named, or the user's socket is there.
bool SoundServerMayAnswer() {
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() &&
           QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("pulse/native")));
}

QStringList warnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("sound"), Qt::CaseInsensitive))
        warnings.append(message);
}

TEST(ProgramOutput, WithoutASoundServerFallsBackToSilenceWithOneMessage) {
    if (SoundServerMayAnswer())
        GTEST_SKIP() << "a sound server may be running; the fallback is checked where none is "
                        "(XDG_RUNTIME_DIR empty, PULSE_SERVER unset)";
    for (const QByteArray& device : {QByteArray(), QByteArray("no-such-device")}) {
        SCOPED_TRACE(device.toStdString());
        Mixer mixer;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        QElapsedTimer timer;
        timer.start();
        ProgramOutput opened = OpenProgramOutput(mixer, device);
        const qint64 took = timer.elapsed();
        qInstallMessageHandler(previous);

        ASSERT_NE(opened.Output, nullptr);
        EXPECT_NE(dynamic_cast<NullAudioOutput*>(opened.Output.get()), nullptr);
        EXPECT_TRUE(opened.Output->Running());
        EXPECT_TRUE(opened.Message.startsWith(QStringLiteral("No sound device could be opened")))
            << opened.Message.toStdString();
        EXPECT_TRUE(opened.Message.endsWith(QStringLiteral("Parlovox is silent.")));
        EXPECT_EQ(warnings, QStringList{opened.Message});
        EXPECT_LT(took, 5000) << "it must not wait for a server";
    }
}

/// Plays a tone to its end, waits until the output rests after a second of silence, and plays
/// another tone, which wakes it and plays whole.
template <typename Output>
void PlaysTwoTonesWithARestBetween(Mixer& mixer, Output& output) {
    EXPECT_TRUE(output.Running());
    QEventLoop loop;
    bool ended = false;
    const auto stream = mixer.Open(PcmFormat{22050, 1}, [&] {
        ended = true;
        loop.quit();
    });
    stream->Write(test::Tone(22050, 1, 440, 22050 / 5));
    stream->Finish();
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);  // the bound of the wait
    loop.exec();
    ASSERT_TRUE(ended) << "the tone did not play to its end";
    EXPECT_NEAR(double(stream->PositionUs()), 200'000, 2'000);
    EXPECT_TRUE(output.Running()) << output.StopReason().toStdString();

    QEventLoop rest;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &rest, [&] {
        if (output.Resting()) rest.quit();
    });
    poll.start(20);
    QTimer::singleShot(10'000, &rest, &QEventLoop::quit);
    rest.exec();
    ASSERT_TRUE(output.Resting());
    ended = false;
    const auto again = mixer.Open(PcmFormat{22050, 1}, [&] {
        ended = true;
        loop.quit();
    });
    again->Write(test::Tone(22050, 1, 440, 22050 / 5));
    again->Finish();
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ended) << "the tone after the rest did not play to its end";
    EXPECT_FALSE(output.Resting());
    EXPECT_NEAR(double(again->PositionUs()), 200'000, 2'000);
    EXPECT_TRUE(output.Running()) << output.StopReason().toStdString();
}

TEST(ProgramOutput, PlaysThroughARunningSoundServerAndRestsInSilence) {
    if (!SoundServerMayAnswer())
        GTEST_SKIP() << "no sound server (set PULSE_SERVER or run one for XDG_RUNTIME_DIR)";
    {
        // The program's own choice: PulseAudio's library.
        Mixer mixer;
        ProgramOutput opened = OpenProgramOutput(mixer);
        auto* pulse = dynamic_cast<PulseAudioOutput*>(opened.Output.get());
        if (pulse == nullptr)
            GTEST_SKIP() << "the sound server did not answer: " << opened.Message.toStdString();
        EXPECT_TRUE(opened.Message.isEmpty());
        PlaysTwoTonesWithARestBetween(mixer, *pulse);
    }
    {
        // The stand-in where the library finds no server: Qt Multimedia.
        Mixer mixer;
        QtAudioOutput qt(mixer, QMediaDevices::defaultAudioOutput());
        PlaysTwoTonesWithARestBetween(mixer, qt);
    }
}

TEST(ProgramOutput, ListsDevicesWithIdsAndDescriptions) {
    for (const OutputDevice& device : ListOutputDevices()) {
        EXPECT_FALSE(device.Id.isEmpty());
        EXPECT_FALSE(device.Description.isEmpty());
    }
}

}  // namespace
}  // namespace parlovox::audio
