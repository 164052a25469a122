#pragma once

#include "charserver/audio/AudioOutput.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace parlovox::audio {

class Mixer;

/// Where the sound goes when no device can play it: a worker thread pulls the mixer about every
/// 20 ms by the wall time elapsed and drops what it pulled, so that the streams still play out
/// in real time and end. The mixer's end notifications come on that worker thread.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(Mixer& mixer);
    ~NullAudioOutput() override;
    NullAudioOutput(const NullAudioOutput&) = delete;
    NullAudioOutput& operator=(const NullAudioOutput&) = delete;

    [[nodiscard]] PcmFormat Format() const override;
    [[nodiscard]] qint64 BufferedFrames() const override { return 0; }
    [[nodiscard]] bool Running() const override { return true; }
    [[nodiscard]] QString Description() const override;

private:
    void Run();

    Mixer& m_mixer;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_worker;  // last: started once everything above exists
};

}  // namespace parlovox::audio
