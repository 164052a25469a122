#pragma once

#include "platform/agent/desktop/audio/AudioStream.h"
#include "platform/agent/desktop/audio/PcmFormat.h"
#include "platform/agent/voice/LineSpeaker.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace parlovox::test {

/// Speaks every line at once as a tone whose length follows the text (one millisecond a
/// character, at least ten) and whose loudness is fixed, and remembers what it was given.
class ToneSpeaker final : public platform::LineSpeaker {
public:
    static constexpr int Rate = 16000;
    static constexpr qint16 Level = 8000;

    [[nodiscard]] audio::PcmFormat Format() const override { return {Rate, 1}; }
    [[nodiscard]] bool Speaks(qint16 language) override {
        return language == 1033 || language == 1031;
    }
    void SetSpeedPercent(int percent) override { SpeedPercent = percent; }
    /// Exact: the length of the tone.
    [[nodiscard]] qint64 EstimateUs(const platform::SpokenLine& line) const override {
        return std::max<qint64>(10, line.Text.size()) * 1000;
    }

    /// Words are reported at one millisecond a character, each at its first character.
    qint64 Speak(const platform::SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                 platform::LineEvents events) override {
        Lines.append(line);
        if (events.Word) {
            qsizetype start = -1;
            for (qsizetype i = 0; i <= line.Text.size(); ++i) {
                const bool space = i == line.Text.size() || line.Text[i].isSpace();
                if (!space && start < 0) start = i;
                if (space && start >= 0) {
                    events.Word(start, i - start, start * 1000);
                    start = -1;
                }
            }
        }
        const qsizetype frames = Rate / 1000 * std::max<qsizetype>(10, line.Text.size());
        std::vector<qint16> tone(frames);
        for (qsizetype i = 0; i < frames; ++i) {
            tone[i] = qint16(Level * std::sin(2 * 3.14159265 * 440 * double(i) / Rate));
        }
        stream->Write(tone);
        stream->Finish();
        return ++m_last;
    }
    void Cancel(qint64 line) override { Cancelled.append(line); }

    [[nodiscard]] QStringList Texts() const {
        QStringList texts;
        for (const auto& line : Lines)
            texts << line.Text;
        return texts;
    }

    QList<platform::SpokenLine> Lines;
    QList<qint64> Cancelled;
    int SpeedPercent = 100;

private:
    qint64 m_last = 0;
};

}  // namespace parlovox::test
