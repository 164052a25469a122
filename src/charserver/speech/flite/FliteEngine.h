#pragma once

#include "charserver/speech/SynthesisWorker.h"
#include "charserver/speech/Synthesizer.h"

#include <atomic>

namespace parlovox::speech {

/// The Flite engine: its US English voices (FliteVoices), driven by one worker thread that this
/// object owns. It speaks English only, in the voice a request names or the one that suits the
/// character's gender (slt for women and for neutral characters, rms for men), with the
/// character's speed and pitch applied as espeak-ng applies them.
///
/// A line is said in pieces of about a sentence (FliteText), each streamed in blocks while it
/// is synthesised; word and phone events come from each piece's segment timing. Cancel stops
/// within one block. Requests and callbacks behave as Synthesizer describes.
class FliteEngine final : public Synthesizer {
public:
    /// Samples per second of every audio block: the rate of every voice.
    static constexpr int kSampleRate = 16000;

    /// The engine's pace at its default rate, measured with Flite 2.2 (Debian 12) and the slt
    /// voice on English chat lines of 30 to 110 characters: 60 to 70 ms a character.
    static constexpr qint64 UsPerCharacterAtDefaultRate = 63'000;

    /// The engine as a line speaker starts it when first needed.
    [[nodiscard]] static SynthesizerKind Kind();

    /// Loads Flite's voices (the first time) and starts the worker. Throws
    /// platform::PlatformError when no voice can be loaded.
    FliteEngine();
    ~FliteEngine() override;
    FliteEngine(const FliteEngine&) = delete;
    FliteEngine& operator=(const FliteEngine&) = delete;

    [[nodiscard]] int SampleRate() const override { return kSampleRate; }
    RequestId Speak(SpeechRequest request) override;
    void Cancel(RequestId id) override;
    /// True for the English language identifiers.
    [[nodiscard]] bool Available(qint16 languageId) const override;
    [[nodiscard]] QList<VoiceInfo> Voices(qint16 languageId) const override;
    [[nodiscard]] QString VoiceFor(const Voice& voice, const QString& name) const override;
    void SetSpeedFactor(int percent) override;

private:
    friend class FlitePiece;

    void Perform(RequestId id, const SpeechRequest& request);
    [[nodiscard]] bool CancelRequested() const { return m_worker.CancelRequested(); }

    std::atomic<int> m_speedFactor{100};
    SynthesisWorker m_worker;  ///< last, so that it goes first
};

}  // namespace parlovox::speech
