#include "charserver/voice/VoiceQueue.h"

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/voice/KeepUp.h"
#include "charserver/voice/PostToUi.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <vector>

namespace parlovox::platform {
namespace {

struct QueuedLine {
    SpokenLine Line;
    bool Silent = false;
};
using Item = std::variant<QueuedLine, audio::DecodedSound>;

}  // namespace

struct VoiceQueue::State : std::enable_shared_from_this<State> {
    State(LineSpeaker& speaker, audio::Mixer& mixer) : Speaker(speaker), Mix(mixer) {}

    LineSpeaker& Speaker;
    audio::Mixer& Mix;
    std::deque<Item> Items;
    std::shared_ptr<audio::AudioStream> Current;
    qint64 CurrentLine = 0;
    /// The item playing is a line being said, and how long the whole of it takes.
    bool Saying = false;
    qint64 SayingUs = 0;
    qint64 KeepUpUs = 0;
    // Counts the items started, so that the end of one that was cleared away is not taken for
    // the end of the next.
    quint64 Started = 0;

    /// Called on the output's thread when a stream has been heard to its end: the queue goes
    /// on in the user-interface thread, if it still exists then.
    std::function<void()> EndNotice(quint64 item) {
        return [weak = weak_from_this(), item] {
            PostToUi([weak, item] {
                if (const std::shared_ptr<State> state = weak.lock()) state->Ended(item);
            });
        };
    }

    void StartNext() {
        while (!Current && !Items.empty()) {
            Item item = std::move(Items.front());
            Items.pop_front();
            const quint64 number = ++Started;
            try {
                if (auto* queued = std::get_if<QueuedLine>(&item)) {
                    // A line nobody hears takes its turn and is over at once.
                    if (queued->Silent) continue;
                    Current = Mix.Open(Speaker.FormatFor(queued->Line), EndNotice(number));
                    Saying = true;
                    SayingUs = Speaker.EstimateUs(queued->Line);
                    CurrentLine = Speaker.Speak(queued->Line, Current);
                } else {
                    const auto& sound = std::get<audio::DecodedSound>(item);
                    Current = Mix.Open({sound.SampleRate, sound.Channels}, EndNotice(number));
                    Current->Write(sound.Samples);
                    Current->Finish();
                }
            } catch (const PlatformError&) {
                // The one item fails; the queue goes on.
                if (Current) Current->Cancel();
                Current.reset();
                CurrentLine = 0;
                Saying = false;
            }
        }
    }

    void Ended(quint64 item) {
        if (item != Started) return;
        Current.reset();
        CurrentLine = 0;
        Saying = false;
        StartNext();
    }

    /// Ends what plays now; the end reported for it later is told apart.
    void CutCurrent() {
        if (CurrentLine != 0) Speaker.Cancel(CurrentLine);
        if (Current) Current->Cancel();
        Current.reset();
        CurrentLine = 0;
        Saying = false;
        ++Started;
    }

    void Clear() {
        Items.clear();
        CutCurrent();
    }

    /// What the keep-up rules know of the queue.
    std::vector<KeepUpItem> QueueItems() const {
        std::vector<KeepUpItem> items;
        items.reserve(Items.size());
        for (const Item& item : Items) {
            if (const auto* line = std::get_if<QueuedLine>(&item)) {
                items.push_back({KeepUpItem::Kind::Line,
                                 line->Silent ? 0 : Speaker.EstimateUs(line->Line),
                                 line->Line.Text.size()});
            } else {
                items.push_back({KeepUpItem::Kind::Sound, 0});
            }
        }
        return items;
    }

    /// Makes room ahead of a new line to be heard (see PlanKeepUp).
    void KeepUp() {
        const qint64 left = Saying && Current
                                ? LeftToSayUs(SayingUs, Current->PositionUs(), Current->PendingUs(),
                                              Current->Finished())
                                : 0;
        const KeepUpPlan plan = PlanKeepUp(left, QueueItems(), KeepUpUs);
        Remove(plan);
        if (plan.CutCurrent) CutCurrent();
    }

    /// Without a balloon, what is skipped is simply not said.
    void Remove(const KeepUpPlan& plan) {
        if (plan.Skipped.empty() && plan.Dropped.empty()) return;
        std::deque<Item> kept;
        for (std::size_t i = 0; i < Items.size(); ++i) {
            const auto in = [i](const std::vector<std::size_t>& list) {
                return std::find(list.cbegin(), list.cend(), i) != list.cend();
            };
            if (!in(plan.Skipped) && !in(plan.Dropped)) kept.push_back(std::move(Items[i]));
        }
        Items = std::move(kept);
    }
};

VoiceQueue::VoiceQueue(LineSpeaker& speaker, audio::Mixer& mixer)
    : m_state(std::make_shared<State>(speaker, mixer)) {}

VoiceQueue::~VoiceQueue() {
    m_state->Clear();
}

void VoiceQueue::AddLine(SpokenLine line, bool silent) {
    if (!silent && m_state->KeepUpUs > 0) m_state->KeepUp();
    // Whatever the settings, a flood of lines leaves only so many waiting.
    m_state->Remove(PlanQueueBound(m_state->QueueItems(), line.Text.size()));
    m_state->Items.emplace_back(QueuedLine{std::move(line), silent});
    m_state->StartNext();
}

void VoiceQueue::AddSound(audio::DecodedSound sound) {
    m_state->Items.emplace_back(std::move(sound));
    m_state->StartNext();
}

void VoiceQueue::Clear() {
    m_state->Clear();
}

void VoiceQueue::SetKeepUpUs(qint64 us) {
    m_state->KeepUpUs = std::max<qint64>(us, 0);
}

bool VoiceQueue::Busy() const {
    return m_state->Current != nullptr || !m_state->Items.empty();
}

}  // namespace parlovox::platform
