#pragma once

#include "charserver/audio/PcmFormat.h"
#include "platform/agent/common/StateAgent.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace parlovox::audio {
class AudioStream;
}  // namespace parlovox::audio

namespace parlovox::platform {

/// What a character says, and how it sounds.
struct SpokenLine {
    QString Text;
    qint16 Language = 1033;
    CharacterVoice Voice;
    /// The voice the user chose for the character (an Id from LineSpeaker::Voices); empty, or
    /// a voice that is not there for the language, for the usual one.
    QString VoiceId = {};
};

/// A voice a speaker can say a language with.
struct VoiceChoice {
    /// Names the voice for as long as it is installed ("flite/slt"); kept in the settings.
    QString Id;
    /// What the user is shown.
    QString Name;
    friend bool operator==(const VoiceChoice&, const VoiceChoice&) = default;
};

/// What a line reports while it is made, for the balloon's words and the mouth. Times are
/// microseconds of the line's own audio, to be compared with its stream's PositionUs(). The
/// calls come on whatever thread makes the sound, never after the line has ended.
struct LineEvents {
    /// The word text.mid(offset, length) starts at a time.
    std::function<void(qsizetype offset, qsizetype length, qint64 us)> Word;
    /// The mouth takes a shape (a speech::MouthShape number, 0 closed) at a time.
    std::function<void(int mouth, qint64 us)> Mouth;
};

/// Turns spoken lines into sound: a speech engine in the program, a tone maker in tests.
///
/// The contract every speaker keeps (the line-speaker conformance tests check it):
/// - Format() stays the same for the speaker's life, and so does FormatFor() for a line.
/// - Speak returns at once: the sound is made on another thread (or at once) and written into
///   the line's stream, which is finished after its last block. A line that cannot be spoken (a
///   language the speaker does not speak, no engine) finishes its stream without sound. A
///   speaker may hold a line back while its stream has much sound waiting, never forever: the
///   line goes on as the stream is played, cancelled or ended.
/// - A line's events come in time order, at most one call at a time, with words inside the
///   line's text and times inside the sound written so far; none comes after its stream is
///   finished (after a Cancel, those of sound already made may still come).
/// - Cancel stops a line and cancels its stream (what was not heard is not played). Cancelling
///   a line that has ended, 0, or a number it never returned does nothing.
/// - Destroying the speaker ends the lines it still makes, their streams cancelled, without
///   waiting for them to be heard.
/// - Calls come from one thread, the one the speaker was made on.
class LineSpeaker {
public:
    virtual ~LineSpeaker() = default;

    /// The format of the sound it makes.
    [[nodiscard]] virtual audio::PcmFormat Format() const = 0;
    /// The format of a line's sound, to open its stream in: Format() unless the speaker says
    /// lines with engines of different rates.
    [[nodiscard]] virtual audio::PcmFormat FormatFor(const SpokenLine& line) {
        Q_UNUSED(line);
        return Format();
    }
    /// Whether it can speak a language (a language id).
    [[nodiscard]] virtual bool Speaks(qint16 language) = 0;
    /// The voices it can say a language with, the usual one first.
    [[nodiscard]] virtual QList<VoiceChoice> Voices(qint16 language) {
        Q_UNUSED(language);
        return {};
    }
    /// The Id of the voice a line would be said with (its VoiceId when that voice is there for
    /// its language); empty when it has no voices to choose from.
    [[nodiscard]] virtual QString VoiceFor(const SpokenLine& line) {
        Q_UNUSED(line);
        return {};
    }
    /// The name of the speech engine a line would be said with ("Flite"), to show the user;
    /// empty when it would be silent or the speaker is no engine.
    [[nodiscard]] virtual QString EngineFor(const SpokenLine& line) {
        Q_UNUSED(line);
        return {};
    }
    /// The speed of every line started from now on, in percent of each voice's own speed.
    virtual void SetSpeedPercent(int percent) = 0;
    /// About how long a line takes to say at the current speed, in microseconds of its sound:
    /// never negative, and not shorter for a longer text in the same voice.
    [[nodiscard]] virtual qint64 EstimateUs(const SpokenLine& line) const = 0;
    /// Starts speaking a line into a stream (opened in FormatFor(line)) and returns at once.
    /// Returns a number to cancel it by (0 when nothing is left to cancel).
    virtual qint64 Speak(const SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                         LineEvents events = {}) = 0;
    /// Stops a line; its stream is cancelled. A line that has ended is left alone.
    virtual void Cancel(qint64 line) = 0;
};

}  // namespace parlovox::platform
