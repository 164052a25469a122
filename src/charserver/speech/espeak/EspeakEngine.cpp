#include "charserver/speech/espeak/EspeakEngine.h"

#include "charserver/speech/LanguageTags.h"
#include "charserver/speech/Mouth.h"
#include "charserver/speech/TextPositions.h"
#include "charserver/speech/VoiceParameters.h"
#include "platform/PlatformError.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace parlovox::speech {

namespace {

std::atomic<bool> g_engineLives{false};

int SynthCallback(short* samples, int count, espeak_EVENT* events);

/// Selects the best ordinary voice for a language tag, and checks that the synthesiser really
/// took a voice of that language: it may keep or fall back to another one.
bool SelectLanguage(const char* tag, unsigned char gender, unsigned char age) {
    espeak_VOICE wanted{};
    wanted.languages = tag;
    wanted.gender = gender;
    wanted.age = age;
    if (espeak_ng_SetVoiceByProperties(&wanted) != ENS_OK) return false;
    const espeak_VOICE* current = espeak_GetCurrentVoice();
    if (current == nullptr || current->identifier == nullptr) return false;
    const InstalledVoice chosen{QByteArray(current->identifier), {}};
    // Like the listed voices, the current voice's language comes after a priority byte.
    const char* language = current->languages;
    if (language != nullptr && *language != 0 && static_cast<unsigned char>(*language) < 0x20)
        ++language;
    return VoiceTable::Usable(chosen) && SameLanguage(language, tag);
}

/// The synthesiser's list of voices; each language entry is a priority byte and a
/// NUL-terminated name, and an empty name ends the list.
std::vector<InstalledVoice> ListVoices() {
    std::vector<InstalledVoice> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (; list != nullptr && *list != nullptr; ++list) {
        const espeak_VOICE& voice = **list;
        InstalledVoice entry{QByteArray(voice.identifier != nullptr ? voice.identifier : ""), {}};
        for (const char* language = voice.languages; language != nullptr && *language != 0;) {
            const char* name = language + 1;  // after the priority byte
            entry.Languages.append(QByteArray(name));
            language = name + std::strlen(name) + 1;
        }
        voices.push_back(std::move(entry));
    }
    return voices;
}

/// Loads the synthesiser once per process and finds its voices. A failure throws, and the next
/// engine tries again. The synthesiser is never unloaded: unloading it a second time in a
/// process hangs.
const VoiceTable& LoadSynthesiser() {
    static const VoiceTable voices = [] {
        const int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                              espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0)
            throw platform::PlatformError("the speech synthesiser (espeak-ng) could not load");
        if (rate != EspeakEngine::kSampleRate)
            throw platform::PlatformError("the speech synthesiser runs at " + std::to_string(rate) +
                                          " Hz, not 22050 Hz");
        espeak_SetSynthCallback(&SynthCallback);
        const std::vector<InstalledVoice> installed = ListVoices();
        VoiceTable table(installed, [](const char* tag) { return SelectLanguage(tag, 0, 0); });
        // Each selection above queued an event that the next synthesis reports; so many of them
        // push the first words' events out of the first block. Speaking a space drains them.
        const char space[] = " ";
        espeak_ng_Synthesize(space, sizeof space, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                             nullptr);
        return table;
    }();
    return voices;
}

}  // namespace

/// One request being synthesised: turns the synthesiser's blocks and events into callbacks.
class Synthesis {
public:
    Synthesis(const EspeakEngine& engine, RequestId id, const SpeechRequest& request,
              const TextPositions& positions)
        : m_engine(engine),
          m_delivery(id, request.Callbacks, request.Volume, &engine.m_volume),
          m_positions(positions) {}

    /// The synthesiser's callback for this request; 1 stops the synthesis.
    int Deliver(const short* samples, int count, const espeak_EVENT* events) {
        if (m_stopped || m_engine.CancelRequested()) return Stop();
        try {
            if (samples != nullptr && count > 0)
                m_delivery.Audio(std::span<const qint16>(samples, static_cast<size_t>(count)));
            for (; events != nullptr && events->type != espeakEVENT_LIST_TERMINATED; ++events)
                DeliverEvent(*events);
        } catch (...) {
            m_failed = true;
            return Stop();
        }
        return m_engine.CancelRequested() ? Stop() : 0;
    }

    [[nodiscard]] bool Stopped() const { return m_stopped; }
    [[nodiscard]] bool Failed() const { return m_failed; }

private:
    int Stop() {
        m_stopped = true;
        return 1;
    }

    void DeliverEvent(const espeak_EVENT& event) {
        if (event.type == espeakEVENT_WORD) {
            // The synthesiser also reports empty words (at the end of a text, for instance);
            // they name nothing in the text.
            const TextRange range = m_positions.Range(event.text_position, event.length);
            if (event.text_position < 1 || range.Length == 0) return;
            m_delivery.Word(range.Offset, range.Length, event.sample);
        } else if (event.type == espeakEVENT_PHONEME) {
            const QByteArray name(event.id.string, static_cast<qsizetype>(strnlen(
                                                       event.id.string, sizeof event.id.string)));
            m_delivery.Phoneme(name, MouthFor(name), event.sample);
        }
    }

    const EspeakEngine& m_engine;
    RequestDelivery m_delivery;
    const TextPositions& m_positions;
    bool m_stopped = false;
    bool m_failed = false;
};

namespace {

/// The request the worker thread is synthesising.
thread_local Synthesis* t_synthesis = nullptr;

int SynthCallback(short* samples, int count, espeak_EVENT* events) {
    return t_synthesis != nullptr ? t_synthesis->Deliver(samples, count, events) : 0;
}

}  // namespace

SynthesizerKind EspeakEngine::Kind() {
    SynthesizerKind kind;
    kind.Name = QStringLiteral("espeak-ng");
    kind.SampleRate = kSampleRate;
    kind.Start = [] { return std::make_unique<EspeakEngine>(); };
    kind.EstimateUs = [](const Voice& voice, const QString& text, int speedPercent) {
        return EstimatedUs(voice, text, speedPercent, UsPerCharacterAtDefaultRate);
    };
    return kind;
}

EspeakEngine::InstanceClaim::InstanceClaim() {
    if (g_engineLives.exchange(true))
        throw platform::PlatformError("a speech engine already exists in this process");
}

EspeakEngine::InstanceClaim::~InstanceClaim() {
    g_engineLives.store(false);
}

EspeakEngine::EspeakEngine()
    : m_voices(LoadSynthesiser()),
      m_worker([this](RequestId id, const SpeechRequest& request) { Perform(id, request); }) {}

EspeakEngine::~EspeakEngine() = default;

RequestId EspeakEngine::Speak(SpeechRequest request) {
    return m_worker.Speak(std::move(request));
}

void EspeakEngine::Cancel(RequestId id) {
    m_worker.Cancel(id);
}

bool EspeakEngine::Available(qint16 languageId) const {
    return m_voices.Available(languageId);
}

QList<VoiceInfo> EspeakEngine::Voices(qint16 languageId) const {
    const char* tag = m_voices.Tag(languageId);
    if (tag == nullptr) return {};
    return {VoiceInfo{QString::fromLatin1(tag), QString::fromLatin1(tag)}};
}

QString EspeakEngine::VoiceFor(const Voice& voice, const QString& name) const {
    Q_UNUSED(name);  // one voice a language
    const char* tag = m_voices.Tag(voice.LanguageId);
    return tag != nullptr ? QString::fromLatin1(tag) : QString();
}

QList<qint16> EspeakEngine::AvailableIds() const {
    return m_voices.AvailableIds();
}

void EspeakEngine::SetSpeedFactor(int percent) {
    m_speedFactor.store(std::clamp(percent, kMinimumSpeedFactor, kMaximumSpeedFactor));
}

void EspeakEngine::SetVolume(int percent) {
    m_volume.store(std::clamp(percent, 0, 100));
}

void EspeakEngine::Perform(RequestId id, const SpeechRequest& request) {
    const TextPositions positions(request.Text);
    const VoiceParameters parameters =
        ParametersFor(request.Voice, request.Rate, request.Pitch, m_speedFactor.load());
    const char* tag = m_voices.Tag(request.Voice.LanguageId);
    if (tag == nullptr || !SelectLanguage(tag, parameters.Gender, parameters.Age)) {
        EndRequest(request, id, EndReason::Failed);
        return;
    }
    // Every setting is set for every request, so that nothing of one request carries over.
    espeak_ng_SetParameter(espeakRATE, parameters.Rate, 0);
    espeak_ng_SetParameter(espeakPITCH, parameters.Pitch, 0);
    espeak_ng_SetParameter(espeakRANGE, parameters.Range, 0);
    espeak_ng_SetParameter(espeakVOLUME, 100, 0);
    espeak_ng_SetParameter(espeakWORDGAP, 0, 0);
    espeak_ng_SetParameter(espeakCAPITALS, 0, 0);
    espeak_ng_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);

    Synthesis synthesis(*this, id, request, positions);
    t_synthesis = &synthesis;
    // Plain UTF-8 text only: no SSML and no phoneme input, whatever the text holds.
    const QByteArray& text = positions.Utf8();
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(text.constData(), static_cast<size_t>(text.size()) + 1, 0,
                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    t_synthesis = nullptr;

    EndReason reason = EndReason::Done;
    if (synthesis.Failed())
        reason = EndReason::Failed;
    else if (synthesis.Stopped())
        reason = EndReason::Cancelled;
    else if (status != ENS_OK)
        reason = EndReason::Failed;
    EndRequest(request, id, reason);
}

}  // namespace parlovox::speech
