#pragma once

#include "charserver/audio/WavDecoder.h"
#include "charserver/voice/LineSpeaker.h"

#include <deque>
#include <memory>
#include <variant>

namespace parlovox::audio {
class Mixer;
}

namespace parlovox::platform {

/// One character's voice: its spoken lines and sounds, played one after another in the order
/// they were asked for. Lives on the user-interface thread; the end of each item comes back
/// there through the event loop, and nothing is ever waited for.
class VoiceQueue {
public:
    VoiceQueue(LineSpeaker& speaker, audio::Mixer& mixer);
    ~VoiceQueue();
    VoiceQueue(const VoiceQueue&) = delete;
    VoiceQueue& operator=(const VoiceQueue&) = delete;

    /// Queues a line; with silent set, it takes its turn but makes no sound.
    void AddLine(SpokenLine line, bool silent);
    void AddSound(audio::DecodedSound sound);
    /// Ends what is playing and drops what is queued.
    void Clear();
    /// When a line to be heard is added and the speech ahead of it would take longer than this,
    /// the oldest queued lines (and the sounds between them) are dropped, and if need be the line
    /// being said is cut off (see PlanKeepUp). 0 (the start) turns it off.
    void SetKeepUpUs(qint64 us);

    /// Something is playing or queued.
    [[nodiscard]] bool Busy() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace parlovox::platform
