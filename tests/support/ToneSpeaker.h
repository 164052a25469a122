#pragma once

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/PcmFormat.h"
#include "charserver/voice/LineSpeaker.h"

#include <QHash>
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
    /// Two voices a language it speaks, "tone/low" (the usual one) and "tone/high".
    [[nodiscard]] QList<platform::VoiceChoice> Voices(qint16 language) override {
        if (!Speaks(language)) return {};
        return {{QStringLiteral("tone/low"), QStringLiteral("Low tone")},
                {QStringLiteral("tone/high"), QStringLiteral("High tone")}};
    }
    [[nodiscard]] QString VoiceFor(const platform::SpokenLine& line) override {
        if (!Speaks(line.Language)) return {};
        return line.VoiceId == QLatin1String("tone/high") ? line.VoiceId
                                                          : QStringLiteral("tone/low");
    }
    void SetSpeedPercent(int percent) override { SpeedPercent = percent; }
    /// Exact: the length of the tone.
    [[nodiscard]] qint64 EstimateUs(const platform::SpokenLine& line) const override {
        return std::max<qint64>(10, line.Text.size()) * 1000;
    }

    /// Words are reported at one millisecond a character, each at its first character, after
    /// the tone is written. A language it does not speak is silent.
    qint64 Speak(const platform::SpokenLine& line, std::shared_ptr<audio::AudioStream> stream,
                 platform::LineEvents events) override {
        Lines.append(line);
        const qint64 id = ++m_last;
        if (!Speaks(line.Language)) {
            stream->Finish();
            return id;
        }
        const qsizetype frames = Rate / 1000 * std::max<qsizetype>(10, line.Text.size());
        std::vector<qint16> tone(frames);
        for (qsizetype i = 0; i < frames; ++i) {
            tone[i] = qint16(Level * std::sin(2 * 3.14159265 * 440 * double(i) / Rate));
        }
        stream->Write(tone);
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
        stream->Finish();
        m_streams[id] = stream;
        return id;
    }
    /// The line's stream is cancelled (what was not yet played is not heard).
    void Cancel(qint64 line) override {
        Cancelled.append(line);
        if (const auto stream = m_streams.take(line).lock()) stream->Cancel();
    }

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
    QHash<qint64, std::weak_ptr<audio::AudioStream>> m_streams;
};

}  // namespace parlovox::test
