#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::speech {

/// One of an engine's voices.
struct VoiceInfo {
    /// The engine's name for it ("slt"), what SpeechRequest::VoiceName takes.
    QString Name;
    /// What a listener is shown ("slt, female").
    QString Description;
};

/// A speech synthesiser that makes sound from text on a worker of its own. Every engine the
/// characters can speak with implements it; what they share (holding a line back while it runs
/// ahead of what is heard, cancelling its sound, starting the engine when first needed) is the
/// line speaker's, not the engine's.
///
/// Requests are spoken one after the other in the order they were made, each reporting through
/// its SpeechCallbacks as SpeechTypes.h describes (on the engine's worker, in order, exactly one
/// End). Speak and Cancel return at once and never wait for synthesis. Destroying the engine
/// ends every request (their End callbacks run before the destructor returns); it must not be
/// destroyed from a callback.
class Synthesizer {
public:
    virtual ~Synthesizer() = default;

    /// Samples per second of every audio block (16-bit signed mono).
    [[nodiscard]] virtual int SampleRate() const = 0;
    /// Queues a request and returns its id (never 0) at once.
    virtual RequestId Speak(SpeechRequest request) = 0;
    /// Stops a request: the one being spoken delivers at most one more block of audio; a queued
    /// one never starts. Either ends with EndReason::Cancelled. An unknown or finished id does
    /// nothing. Callable from any thread, callbacks included.
    virtual void Cancel(RequestId id) = 0;
    /// True when the engine has a voice for the language identifier.
    [[nodiscard]] virtual bool Available(qint16 languageId) const = 0;
    /// The voices it speaks a language with, the usual one first; none when it does not speak it.
    [[nodiscard]] virtual QList<VoiceInfo> Voices(qint16 languageId) const = 0;
    /// The voice a request speaks with: its VoiceName when the engine has that voice for the
    /// language, otherwise the one that suits the character's voice (its gender); empty when
    /// the engine does not speak the language.
    [[nodiscard]] virtual QString VoiceFor(const Voice& voice, const QString& name) const = 0;
    /// Scales every speaking rate, in percent (50 to 200, clamped); applies from the next request.
    virtual void SetSpeedFactor(int percent) = 0;
};

/// What a line speaker knows of an engine before it starts it: engines take a while to load, so
/// they are started when a character first needs one, and the sound's format and a line's length
/// are known before that.
struct SynthesizerKind {
    /// The engine's name, for the console.
    QString Name;
    /// Samples per second of the engine's sound.
    int SampleRate = 0;
    /// Starts the engine; throws platform::PlatformError when it cannot start.
    std::function<std::unique_ptr<Synthesizer>()> Start;
    /// About how long a text takes to say in a voice, at a speed factor in percent, in
    /// microseconds of its sound.
    std::function<qint64(const Voice& voice, const QString& text, int speedPercent)> EstimateUs;
};

}  // namespace parlovox::speech
