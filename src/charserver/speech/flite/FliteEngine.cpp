#include "charserver/speech/flite/FliteEngine.h"

#include "charserver/speech/VoiceParameters.h"
#include "charserver/speech/flite/FliteText.h"
#include "charserver/speech/flite/FliteVoices.h"
#include "charserver/speech/flite/PhoneMouth.h"
#include "platform/PlatformError.h"

#include <flite/flite.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace parlovox::speech {

namespace {

/// Flite's voices are shared by every engine of the process, and their synthesis is not known
/// to be re-entrant: one piece at a time.
std::mutex g_synthesis;

bool IsEnglish(qint16 languageId) {
    return (static_cast<quint16>(languageId) & 0x3FF) == 0x09;
}

const FliteVoice* FindVoice(const QString& name) {
    for (const FliteVoice& voice : FliteVoices()) {
        if (voice.Name == name) return &voice;
    }
    return nullptr;
}

struct UtteranceDeleter {
    void operator()(cst_utterance* utterance) const { delete_utterance(utterance); }
};
using Utterance = std::unique_ptr<cst_utterance, UtteranceDeleter>;

/// How a request's voice settings change a Flite voice.
struct PieceSettings {
    float DurationStretch = 1;
    float PitchRatio = 1;
};

}  // namespace

/// One piece of a request being synthesised: hands its blocks on as they are made, and the
/// piece's words and phones once the audio has reached them.
class FlitePiece {
public:
    FlitePiece(const FliteEngine& engine, RequestDelivery& delivery, const FliteText& text,
               TextRange piece)
        : m_engine(engine),
          m_delivery(delivery),
          m_text(text),
          m_piece(piece),
          m_start(delivery.Delivered()) {}

    /// Synthesises the piece; returns when it is done or stopped.
    void Say(const FliteVoice& voice, const PieceSettings& settings) {
        const QByteArray text = m_text.Ascii().mid(m_piece.Offset, m_piece.Length);
        cst_audio_streaming_info* const streaming = new_audio_streaming_info();
        streaming->asc = &FlitePiece::Stream;
        streaming->userdata = this;
        Utterance utterance(new_utterance());
        utt_set_input_text(utterance.get(), text.constData());
        utt_init(utterance.get(), voice.Voice);
        cst_features* const features = utterance->features;
        feat_set_float(features, "duration_stretch", settings.DurationStretch);
        // Clustergen voices shift their pitch by a factor, diphone voices aim at a mean.
        feat_set_float(features, "f0_shift", settings.PitchRatio);
        const float mean = get_param_float(voice.Voice->features, "int_f0_target_mean", 100);
        feat_set_float(features, "int_f0_target_mean", mean * settings.PitchRatio);
        // The utterance owns the streaming information from here on.
        feat_set(features, "streaming_info", audio_streaming_info_val(streaming));
        if (utt_synth(utterance.get()) == nullptr) m_failed = true;
        if (!m_failed && !m_stopped) DeliverEvents(m_delivery.Delivered());
    }

    [[nodiscard]] bool Stopped() const { return m_stopped; }
    [[nodiscard]] bool Failed() const { return m_failed; }

private:
    struct Phone {
        QByteArray Name;
        qint64 Sample = 0;
    };
    struct Word {
        TextRange Range;
        qint64 Sample = 0;
    };

    static int Stream(const cst_wave* wave, int start, int size, int last,
                      cst_audio_streaming_info* streaming) {
        Q_UNUSED(last);
        auto* const piece = static_cast<FlitePiece*>(streaming->userdata);
        return piece->Deliver(*wave, start, size, streaming->utt);
    }

    int Deliver(const cst_wave& wave, int start, int size, const cst_utterance* utterance) {
        if (m_stopped || m_engine.CancelRequested()) return Stop();
        try {
            if (wave.sample_rate != FliteEngine::kSampleRate || start < 0 || size < 0 ||
                qint64(start) + size > wave.num_samples) {
                m_failed = true;
                return Stop();
            }
            if (!m_timed && utterance != nullptr) Time(*utterance);
            m_timed = true;
            // The piece's opening pause is left out but for a moment.
            const int skipped = int(std::clamp<qint64>(m_skip - start, 0, size));
            m_delivery.Audio(
                std::span<const qint16>(wave.samples + start + skipped, size_t(size - skipped)));
            DeliverEvents(m_delivery.Delivered());
        } catch (...) {
            m_failed = true;
            return Stop();
        }
        return m_engine.CancelRequested() ? Stop() : CST_AUDIO_STREAM_CONT;
    }

    int Stop() {
        m_stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }

    /// The sample of the request's audio at a time of the piece's own.
    [[nodiscard]] qint64 SampleAt(float seconds) const {
        const qint64 sample = std::llround(double(std::max(seconds, 0.0f)) * kRate);
        return m_start + std::max<qint64>(sample - m_skip, 0);
    }

    /// Reads when each phone and word starts: the synthesiser has timed the whole piece before
    /// its first sound.
    void Time(const cst_utterance& utterance) {
        // The synthesiser opens every piece with a pause of about 180 ms: a line would start
        // late, and sentences would be parted by two pauses.
        const cst_item* const first = relation_head(utt_relation(&utterance, "Segment"));
        if (first != nullptr && QByteArrayView(item_feat_string(first, "name")) == "pau")
            m_skip = std::max<qint64>(
                std::llround(double(item_feat_float(first, "end")) * kRate) - kKeptPause, 0);
        float previousEnd = 0;
        for (const cst_item* segment = relation_head(utt_relation(&utterance, "Segment"));
             segment != nullptr; segment = item_next(segment)) {
            m_phones.push_back(
                {QByteArray(item_feat_string(segment, "name")), SampleAt(previousEnd)});
            previousEnd = item_feat_float(segment, "end");
        }
        // Each token is found in the piece's text after the one before; a token the synthesiser
        // said as several words (a number) is one word of the line.
        const QByteArray& ascii = m_text.Ascii();
        qsizetype cursor = m_piece.Offset;
        const qsizetype end = m_piece.Offset + m_piece.Length;
        for (const cst_item* token = relation_head(utt_relation(&utterance, "Token"));
             token != nullptr; token = item_next(token)) {
            const QByteArray name(item_feat_string(token, "name"));
            const cst_item* const word = item_daughter(token);
            if (name.isEmpty() || word == nullptr) continue;
            const qsizetype found = ascii.indexOf(name, cursor);
            if (found < 0 || found + name.size() > end) continue;
            cursor = found + name.size();
            const cst_item* const segment =
                path_to_item(word, "R:SylStructure.daughter1.daughter1");
            if (segment == nullptr) continue;
            const cst_item* const before = item_prev(item_as(segment, "Segment"));
            const float starts = before != nullptr ? item_feat_float(before, "end") : 0.0f;
            m_words.push_back({m_text.LineRange(found, name.size()), SampleAt(starts)});
        }
    }

    /// Hands on the phones and words that start inside the audio delivered so far.
    void DeliverEvents(qint64 delivered) {
        for (; m_nextPhone < m_phones.size() && m_phones[m_nextPhone].Sample < delivered;
             ++m_nextPhone) {
            const Phone& phone = m_phones[m_nextPhone];
            m_delivery.Phoneme(phone.Name, MouthForPhone(phone.Name), phone.Sample);
        }
        for (; m_nextWord < m_words.size() && m_words[m_nextWord].Sample < delivered;
             ++m_nextWord) {
            const Word& word = m_words[m_nextWord];
            if (word.Range.Length > 0)
                m_delivery.Word(word.Range.Offset, word.Range.Length, word.Sample);
        }
    }

    const FliteEngine& m_engine;
    RequestDelivery& m_delivery;
    const FliteText& m_text;
    const TextRange m_piece;
    static constexpr qint64 kRate = FliteEngine::kSampleRate;
    /// How much of the opening pause is kept: 20 ms.
    static constexpr qint64 kKeptPause = kRate / 50;

    const qint64 m_start;  ///< the piece's first sample in the request's audio
    qint64 m_skip = 0;     ///< samples of the opening pause left out
    bool m_timed = false;
    bool m_stopped = false;
    bool m_failed = false;
    std::vector<Phone> m_phones;
    std::vector<Word> m_words;
    size_t m_nextPhone = 0;
    size_t m_nextWord = 0;
};

SynthesizerKind FliteEngine::Kind() {
    SynthesizerKind kind;
    kind.Name = QStringLiteral("Flite");
    kind.SampleRate = kSampleRate;
    kind.Start = [] { return std::make_unique<FliteEngine>(); };
    kind.EstimateUs = [](const Voice& voice, const QString& text, int speedPercent) {
        return EstimatedUs(voice, text, speedPercent, UsPerCharacterAtDefaultRate);
    };
    return kind;
}

FliteEngine::FliteEngine()
    : m_worker([this](RequestId id, const SpeechRequest& request) { Perform(id, request); }) {
    if (FliteVoices().empty())
        throw platform::PlatformError("no voice of the Flite speech synthesiser could be loaded");
}

FliteEngine::~FliteEngine() = default;

RequestId FliteEngine::Speak(SpeechRequest request) {
    return m_worker.Speak(std::move(request));
}

void FliteEngine::Cancel(RequestId id) {
    m_worker.Cancel(id);
}

bool FliteEngine::Available(qint16 languageId) const {
    return IsEnglish(languageId) && !FliteVoices().empty();
}

QList<VoiceInfo> FliteEngine::Voices(qint16 languageId) const {
    QList<VoiceInfo> voices;
    if (!IsEnglish(languageId)) return voices;
    for (const FliteVoice& voice : FliteVoices())
        voices.append({voice.Name, voice.Description});
    return voices;
}

QString FliteEngine::VoiceFor(const Voice& voice, const QString& name) const {
    if (!Available(voice.LanguageId)) return {};
    if (FindVoice(name) != nullptr) return name;
    const Gender wanted = voice.Sex == Gender::Male ? Gender::Male : Gender::Female;
    for (const FliteVoice& installed : FliteVoices()) {
        if (installed.Sex == wanted) return installed.Name;
    }
    return FliteVoices().front().Name;
}

void FliteEngine::SetSpeedFactor(int percent) {
    m_speedFactor.store(std::clamp(percent, kMinimumSpeedFactor, kMaximumSpeedFactor));
}

void FliteEngine::Perform(RequestId id, const SpeechRequest& request) {
    const FliteVoice* const voice = FindVoice(VoiceFor(request.Voice, request.VoiceName));
    if (voice == nullptr) {
        EndRequest(request, id, EndReason::Failed);
        return;
    }
    const VoiceParameters parameters =
        ParametersFor(request.Voice, request.Rate, request.Pitch, m_speedFactor.load());
    const PieceSettings settings{float(kDefaultRate) / float(std::max(parameters.Rate, 1)),
                                 float(std::exp2((parameters.Pitch - 50) / 40.0))};
    const FliteText text(request.Text);
    RequestDelivery delivery(id, request.Callbacks, request.Volume);
    EndReason reason = EndReason::Done;
    for (const TextRange& range : text.Pieces()) {
        if (CancelRequested()) {
            reason = EndReason::Cancelled;
            break;
        }
        FlitePiece piece(*this, delivery, text, range);
        {
            const std::lock_guard lock(g_synthesis);
            piece.Say(*voice, settings);
        }
        if (piece.Failed()) {
            reason = EndReason::Failed;
            break;
        }
        if (piece.Stopped()) {
            reason = EndReason::Cancelled;
            break;
        }
    }
    EndRequest(request, id, reason);
}

}  // namespace parlovox::speech
