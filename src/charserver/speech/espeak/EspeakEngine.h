#pragma once

#include "charserver/speech/SpeechTypes.h"
#include "charserver/speech/SynthesisWorker.h"
#include "charserver/speech/Synthesizer.h"
#include "charserver/speech/espeak/VoiceTable.h"

#include <QList>

#include <atomic>

namespace parlovox::speech {

/// The speech engine: libespeak-ng in synchronous mode, driven by one worker thread that this
/// object owns. Requests are spoken one after the other in the order they were made; Speak and
/// Cancel return at once and never wait for synthesis.
///
/// Only one engine may exist at a time in a process, since the synthesiser is global and not
/// re-entrant; constructing a second throws platform::PlatformError. The synthesiser is loaded
/// with the first engine and stays loaded until the process ends (it cannot be loaded twice).
///
/// Every callback of a request runs on the worker thread (see SpeechCallbacks). The destructor
/// stops the request being spoken within one block, ends every queued request as cancelled
/// (their End callbacks run before it returns) and joins the worker; it must not be called from
/// a callback.
class EspeakEngine final : public Synthesizer {
public:
    /// Samples per second of every audio block.
    static constexpr int kSampleRate = 22050;

    /// The engine's pace at its default rate (175 words a minute), measured with libespeak-ng
    /// 1.51 (Debian 12) on English chat lines of 30 to 110 characters: 51 to 65 ms a character,
    /// 56 ms over all of them (very short lines take longer a character).
    static constexpr qint64 UsPerCharacterAtDefaultRate = 55'000;

    /// The engine as a line speaker starts it when first needed.
    [[nodiscard]] static SynthesizerKind Kind();

    /// Loads the synthesiser (the first time) and starts the worker. Throws
    /// platform::PlatformError when another engine exists or the synthesiser cannot load.
    EspeakEngine();
    ~EspeakEngine() override;
    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

    [[nodiscard]] int SampleRate() const override { return kSampleRate; }
    /// Queues a request and returns its id at once.
    RequestId Speak(SpeechRequest request) override;
    /// Stops a request: the one being spoken delivers at most one more block of audio; a queued
    /// one never starts. Either ends with EndReason::Cancelled, on the worker thread, before any
    /// later request starts. An unknown or finished id does nothing. Callable from any thread,
    /// callbacks included.
    void Cancel(RequestId id) override;

    /// True when the language identifier has an installed voice of its language.
    [[nodiscard]] bool Available(qint16 languageId) const override;
    /// One voice a language: the synthesiser's own for it, named by its language tag.
    [[nodiscard]] QList<VoiceInfo> Voices(qint16 languageId) const override;
    [[nodiscard]] QString VoiceFor(const Voice& voice, const QString& name) const override;
    /// The identifiers with an installed voice, ascending.
    [[nodiscard]] QList<qint16> AvailableIds() const;

    /// Scales every speaking rate, in percent (50 to 200, clamped); applies from the next request.
    void SetSpeedFactor(int percent) override;
    [[nodiscard]] int SpeedFactor() const { return m_speedFactor.load(); }
    /// The overall volume, 0 to 100 (clamped); applies from the next block of audio.
    void SetVolume(int percent);
    [[nodiscard]] int Volume() const { return m_volume.load(); }

private:
    /// Holds the one-engine-per-process claim; released when the engine goes.
    class InstanceClaim {
    public:
        InstanceClaim();
        ~InstanceClaim();
        InstanceClaim(const InstanceClaim&) = delete;
        InstanceClaim& operator=(const InstanceClaim&) = delete;
    };
    friend class Synthesis;

    void Perform(RequestId id, const SpeechRequest& request);
    [[nodiscard]] bool CancelRequested() const { return m_worker.CancelRequested(); }

    InstanceClaim m_claim;
    const VoiceTable& m_voices;
    std::atomic<int> m_speedFactor{100};
    std::atomic<int> m_volume{100};

    SynthesisWorker m_worker;  ///< last, so that it goes first
};

}  // namespace parlovox::speech
