#include "charserver/audio/NullAudioOutput.h"

#include "charserver/audio/Mixer.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

namespace parlovox::audio {

namespace {

constexpr auto kPeriod = std::chrono::milliseconds(20);
// After a long stall (a suspended machine) the clock skips ahead rather than mixing it all.
constexpr qint64 kMostUsPerPull = 200'000;

}  // namespace

NullAudioOutput::NullAudioOutput(Mixer& mixer) : m_mixer(mixer), m_worker([this] { Run(); }) {}

NullAudioOutput::~NullAudioOutput() {
    {
        const std::scoped_lock lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

PcmFormat NullAudioOutput::Format() const {
    return m_mixer.OutputFormat();
}

QString NullAudioOutput::Description() const {
    return QCoreApplication::translate("parlovox::audio", "No sound device (silent)");
}

void NullAudioOutput::Run() {
    const PcmFormat format = m_mixer.OutputFormat();
    std::vector<qint16> chunk;
    auto last = std::chrono::steady_clock::now();
    qint64 owedUs = 0;
    std::unique_lock lock(m_lock);
    while (!m_wake.wait_for(lock, kPeriod, [this] { return m_stop; })) {
        const auto now = std::chrono::steady_clock::now();
        owedUs += std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        owedUs = std::min(owedUs, kMostUsPerPull);
        const qint64 frames = format.UsToFrames(owedUs);
        if (frames <= 0) continue;
        owedUs -= format.FramesToUs(frames);
        chunk.resize(std::size_t(frames * format.Channels));
        lock.unlock();  // an end notification may take its time
        m_mixer.Pull(chunk, 0);
        lock.lock();
    }
}

}  // namespace parlovox::audio
