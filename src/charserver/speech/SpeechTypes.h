#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

namespace parlovox::speech {

/// Names one request of the speech engine; unique for the life of the process, never 0.
using RequestId = quint64;

/// Character-file gender values.
enum class Gender : qint16 { Neutral = 0, Female = 1, Male = 2 };

/// How a character sounds: its language and the voice settings of its character file.
struct Voice {
    /// Windows language identifier (1033 English (US)).
    qint16 LanguageId = 1033;
    /// Speaking speed in words per minute as the character file states it; 0 for the default.
    qint32 Speed = 0;
    /// Voice pitch in Hz as the character file states it; 0 for the default.
    qint32 Pitch = 0;
    Gender Sex = Gender::Neutral;
    /// Age in years; 0 when the file does not say.
    qint16 Age = 0;

    friend bool operator==(const Voice&, const Voice&) = default;
};

/// The mouth position that suits a phoneme: the seven mouth overlays of a character file, with
/// their numbers there. Wide1 to Wide4 open the mouth more and more (Wide1 the spread lips of
/// "ee", Wide2 the teeth of most consonants, Wide3 the half-open "eh", Wide4 the open "ah"),
/// Medium is the relaxed lips of "uh" and "f", Narrow the rounded lips of "oo" and "w".
enum class MouthShape { Closed, Wide1, Wide2, Wide3, Wide4, Medium, Narrow };

/// A word starts: the word is Text.mid(Offset, Length) of the request's text (UTF-16 code
/// units, Length at least 1), and it sounds from sample Sample on (counted from the start of the
/// request's audio).
struct WordEvent {
    qsizetype Offset = 0;
    qsizetype Length = 0;
    qint64 Sample = 0;
};

/// A phoneme starts at sample Sample (counted from the start of the request's audio).
struct PhonemeEvent {
    /// The synthesiser's name of the phoneme ("aI", "_:" for a pause).
    QByteArray Name;
    MouthShape Mouth = MouthShape::Closed;
    qint64 Sample = 0;
};

/// Why a request ended.
enum class EndReason {
    Done,       ///< all of the text was spoken
    Cancelled,  ///< Cancel, or the engine ended, before the text was done
    Failed,     ///< no voice for the language (then no audio at all), or a synthesis error
};

/// What a request reports. Every callback runs on the engine's worker thread, never on the
/// thread that made the request: a consumer with objects on another thread forwards the calls
/// (for example with QMetaObject::invokeMethod and a queued connection). A callback must not
/// block for long, since the next block waits for it; it may call Synthesizer::Cancel and
/// Synthesizer::Speak, never destroy the engine. An exception from Audio, Word or Phoneme ends
/// the request as Failed; End must not throw.
///
/// For one request the calls come in this order: blocks of audio, each followed by the events
/// that fall inside the audio delivered so far, then exactly one End. Sample indices only grow
/// for each kind of event and never pass the number of samples delivered so far.
struct SpeechCallbacks {
    /// 16-bit signed mono samples at the engine's SampleRate(); the span is valid during the call.
    std::function<void(RequestId, std::span<const qint16>)> Audio;
    std::function<void(RequestId, const WordEvent&)> Word;
    std::function<void(RequestId, const PhonemeEvent&)> Phoneme;
    std::function<void(RequestId, EndReason)> End;
};

/// One text to speak. The text is plain text from the conversation: nothing in it is read as
/// markup or as a command to the synthesiser.
struct SpeechRequest {
    QString Text;
    speech::Voice Voice;
    /// The engine's voice to speak with (a Name from Synthesizer::Voices); empty, or a voice the
    /// engine does not have for the language, for the one that suits Voice.
    QString VoiceName;
    /// Words per minute; empty for the voice's own speed.
    std::optional<int> Rate;
    /// 0 (lowest) to 100 (highest), 50 normal; empty for the voice's own pitch.
    std::optional<int> Pitch;
    /// 0 (silent) to 100 (full).
    int Volume = 100;
    SpeechCallbacks Callbacks;
};

}  // namespace parlovox::speech
