#include "charserver/presence/PresenceImpl.h"

#include "charserver/audio/AudioStream.h"
#include "charserver/audio/Mixer.h"
#include "charserver/balloon/BalloonWindow.h"
#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ScreenFit.h"
#include "charserver/character/SpeechMouth.h"
#include "charserver/character/ui/CharacterWindow.h"
#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/voice/KeepUp.h"
#include "charserver/voice/PostToUi.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;

// The balloon and the mouth look at the audio clock when the next word or mouth shape is due,
// at least this long after they last looked (the clock moves on in steps of the sound server's
// requests), and at most this long after; mouth shapes last 80 ms and more.
constexpr int kHeardSoonestMs = 20;
constexpr int kHeardLatestMs = 250;
// How often a walk takes a step.
constexpr int kStepMs = 20;
// A walk covers this many pixels a second, and takes at most this long.
constexpr int kWalkPixelsPerSecond = 600;
constexpr int kLongestWalkMs = 1500;
// A line nobody hears stays in the balloon this long a word (and at least a second).
constexpr int kSilentWordMs = 250;

/// How long a line nobody hears stays in the balloon.
int ReadingMs(const QString& text) {
    const qsizetype words = text.split(u' ', Qt::SkipEmptyParts).size();
    return std::max(1000, int(std::min<qsizetype>(words, 200)) * kSilentWordMs);
}

bool SaysSomething(const DesktopPresence::Impl::LineItem& line) {
    return !line.Line.Text.trimmed().isEmpty();
}

charfile::CharacterData ReadFile(const QString& path) {
    try {
        return charfile::ReadCharacterFile(path);
    } catch (const charfile::CharFileError& error) {
        qWarning("The character file %s cannot be loaded: %s", qUtf8Printable(path), error.what());
        throw PlatformError(error.what());
    }
}

/// The Moving state of a walk's direction, along its longer side.
QString MovingState(const QPoint& from, const QPoint& to) {
    const QPoint d = to - from;
    if (std::abs(d.x()) >= std::abs(d.y())) {
        return d.x() < 0 ? QStringLiteral("Moving Left") : QStringLiteral("Moving Right");
    }
    return d.y() < 0 ? QStringLiteral("Moving Up") : QStringLiteral("Moving Down");
}

/// The button and shift numbers of a double click, as the agent reports them.
qint16 ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 1;
    }
}
qint16 ShiftNumber(Qt::KeyboardModifiers modifiers) {
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) |
                  (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

}  // namespace

std::shared_ptr<DesktopPresence::Impl> DesktopPresence::Impl::Make(const PresenceContext& context,
                                                                   Parts parts) {
    return std::make_shared<Impl>(context, std::move(parts), ReadFile(context.FilePath));
}

DesktopPresence::Impl::Impl(const PresenceContext& context, Parts parts,
                            charfile::CharacterData character)
    : m_id(context.Id),
      m_events(context.Events),
      m_silent(context.Silent),
      m_voices(context.Voices),
      m_chooseVoice(context.ChooseVoice),
      m_parts(std::move(parts)),
      m_character(std::move(character)),
      m_player(std::make_unique<AnimationPlayer>(m_character, m_parts.Timers)),
      m_window(std::make_unique<CharacterWindow>(m_character)),
      m_balloon(std::make_unique<BalloonWindow>(m_parts.Timers, m_parts.Balloons)) {
    // Named in window lists as the character's words.
    m_balloon->setWindowTitle(m_window->windowTitle() + u" says"_s);
    m_player->OnFrameChanged = [this](qsizetype, qsizetype) {
        m_window->ShowPlayerFrame(*m_player);
    };
    m_player->OnSoundCue = [this](int sound) { PlayCue(sound); };
    m_player->OnFinished = [this](const QString&) {
        if (m_playing) {
            AnimationDone(m_started);
        } else if (m_idling) {
            // Another of the level's animations after a pause: an idle character fidgets now
            // and then, not all the time, and less often the deeper it idles.
            m_pauseTicksLeft = m_idleLevel;
            m_idlePause->SetEnabled(true);
        }
    };
    m_idleTimer = m_parts.Timers.CreateTimer(QStringLiteral("CharacterIdle"), IdleAfterMs,
                                             [this] { Idle(); });
    m_idlePause =
        m_parts.Timers.CreateTimer(QStringLiteral("CharacterIdlePause"), IdlePauseMs, [this] {
            if (--m_pauseTicksLeft > 0) return;
            m_idlePause->SetEnabled(false);
            if (m_idling) PlayIdle();
        });
    m_heardTimer =
        m_parts.Timers.CreateTimer(QStringLiteral("CharacterHeard"), kHeardSoonestMs, [this] {
            Heard();
            PlanHeard();
        });
    m_walkTimer = m_parts.Timers.CreateTimer(QStringLiteral("CharacterWalk"), kStepMs,
                                             [this] { StepMove(); });

    QObject::connect(m_window.get(), &CharacterWindow::ContextMenuRequested, m_window.get(),
                     [this](QPoint at) { OpenMenu(at); });
    QObject::connect(m_window.get(), &CharacterWindow::DoubleClicked, m_window.get(),
                     [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                         const QString id = m_id;
                         const qint16 b = ButtonNumber(button);
                         const qint16 s = ShiftNumber(modifiers);
                         Raise([id, b, s, at](AgentEvents& events) {
                             events.DblClick(id, b, s, at.x(), at.y());
                         });
                     });
    QObject::connect(m_window.get(), &CharacterWindow::Dragged, m_window.get(),
                     [this](QPoint) { Follow(); });
    // The first frame: the character at rest, until it is shown.
    try {
        (void)m_player->PlayState(QStringLiteral("RestPose"));
    } catch (const PlatformError&) {
    }
}

DesktopPresence::Impl::~Impl() {
    Close();
}

void DesktopPresence::Impl::Close() {
    if (m_closed) return;
    m_closed = true;
    m_queue.clear();
    m_lastLine.reset();
    if (m_lineId != 0) m_parts.Speaker.Cancel(m_lineId);
    if (m_stream) m_stream->Cancel();
    m_stream.reset();
    m_player->OnFrameChanged = {};
    m_player->OnFinished = {};
    m_player->OnSoundCue = {};
    m_player->Stop();
    m_idleTimer->SetEnabled(false);
    m_idlePause->SetEnabled(false);
    m_heardTimer->SetEnabled(false);
    m_walkTimer->SetEnabled(false);
    if (m_silentTimer) m_silentTimer->SetEnabled(false);
    m_menu.reset();
    m_balloon->Hide();
    m_window->hide();
}

void DesktopPresence::Impl::Request(const AgentOperation& operation) {
    const QString& op = operation.Op;
    if (op == QLatin1String("Show")) {
        Add(ShowItem{});
    } else if (op == QLatin1String("Hide")) {
        Add(HideItem{});
    } else if (op == QLatin1String("MoveTo")) {
        Add(MoveItem{QPoint(operation.A, operation.B)});
    } else if (op == QLatin1String("Play")) {
        // An animation the character lacks fails now, not when its turn comes.
        if (m_character.FindAnimation(operation.Text) < 0) {
            throw PlatformError("the character has no such animation");
        }
        Add(PlayItem{operation.Text});
    } else if (op == QLatin1String("Stop")) {
        // The animation in progress ends; what is queued stays.
        if (m_idling || (m_playing && m_leavable)) LeaveAnimation();
    } else if (op == QLatin1String("Balloon.Style")) {
        m_balloonStyle = operation.A;
    } else if (op == QLatin1String("Commands.Add")) {
        m_commands.push_back({operation.Text, operation.Extra, operation.A != 0});
    }
}

void DesktopPresence::Impl::Add(Item item) {
    if (m_closed) return;
    m_idleTimer->SetEnabled(false);
    if (const auto* line = std::get_if<LineItem>(&item); line && SaysSomething(*line)) {
        m_lastLine = *line;
    }
    const bool cut = KeepUp(item);
    m_queue.push_back(std::move(item));
    if (cut) CutLine();
    // An animation that would go on for ever (a listening pose, idling) gives way.
    if (m_idling || (m_playing && m_leavable)) {
        LeaveAnimation();
    } else {
        Pump();
    }
}

bool DesktopPresence::Impl::KeepUp(const Item& next) {
    const auto* line = std::get_if<LineItem>(&next);
    if (!line) return false;
    bool cut = false;
    if (m_keepUpUs > 0 && !line->Silent) {
        const qint64 left = m_saying && m_stream
                                ? LeftToSayUs(m_sayingUs, m_stream->PositionUs(),
                                              m_stream->PendingUs(), m_stream->Finished())
                                : 0;
        const KeepUpPlan plan = PlanKeepUp(left, QueueItems(), m_keepUpUs);
        Skip(plan);
        cut = plan.CutCurrent;
    }
    // Whatever the settings, a flood of lines leaves only so many waiting.
    Skip(PlanQueueBound(QueueItems(), line->Shown.size()));
    return cut;
}

std::vector<KeepUpItem> DesktopPresence::Impl::QueueItems() const {
    using Kind = KeepUpItem::Kind;
    std::vector<KeepUpItem> items;
    items.reserve(m_queue.size());
    for (const Item& item : m_queue) {
        if (const auto* queued = std::get_if<LineItem>(&item)) {
            items.push_back({Kind::Line,
                             queued->Silent ? qint64{ReadingMs(queued->Shown)} * 1000
                                            : m_parts.Speaker.EstimateUs(queued->Line),
                             queued->Shown.size()});
        } else if (std::holds_alternative<SkippedItem>(item)) {
            items.push_back({Kind::Skipped, 0});
        } else if (std::holds_alternative<SoundItem>(item) ||
                   std::holds_alternative<PlayItem>(item)) {
            items.push_back({Kind::Sound, 0});
        } else {
            items.push_back({Kind::Other, 0});
        }
    }
    return items;
}

void DesktopPresence::Impl::Skip(const KeepUpPlan& plan) {
    if (plan.Skipped.empty()) return;
    // The skipped lines are shown together where the last of them would have been said.
    SkippedItem skipped;
    for (const std::size_t i : plan.Skipped) {
        if (const auto* queued = std::get_if<LineItem>(&m_queue[i])) {
            skipped.Lines.Add(queued->Shown);
        } else {
            skipped.Lines.Add(std::get<SkippedItem>(m_queue[i]).Lines);
        }
    }
    const auto in = [](const std::vector<std::size_t>& list, std::size_t i) {
        return std::find(list.cbegin(), list.cend(), i) != list.cend();
    };
    std::deque<Item> kept;
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        if (i == plan.Skipped.back()) {
            kept.push_back(std::move(skipped));
        } else if (!in(plan.Skipped, i) && !in(plan.Dropped, i)) {
            kept.push_back(std::move(m_queue[i]));
        }
    }
    m_queue = std::move(kept);
}

void DesktopPresence::Impl::CutLine() {
    if (!m_lineOpen) return;
    if (m_lineId != 0) m_parts.Speaker.Cancel(m_lineId);
    if (m_stream) m_stream->Cancel();
    LineEnded(m_started);
}

void DesktopPresence::Impl::StopTalking() {
    if (m_closed) return;
    // Shows, hides and moves stay: the state the getters report is reached all the same.
    std::erase_if(m_queue, [](const Item& item) {
        return std::holds_alternative<LineItem>(item) || std::holds_alternative<SoundItem>(item) ||
               std::holds_alternative<PlayItem>(item) || std::holds_alternative<SkippedItem>(item);
    });
    CutLine();
    m_balloon->Hide();
    if (m_idling || (m_playing && m_leavable)) LeaveAnimation();
}

void DesktopPresence::Impl::SayAgain() {
    if (!m_lastLine) return;
    // Said under the settings in force now: silently while spoken audio is off (and muted
    // with everything else while the characters are muted).
    LineItem again = *m_lastLine;
    if (m_silent) again.Silent = m_silent();
    Add(std::move(again));
}

void DesktopPresence::Impl::LeaveAnimation() {
    if (m_idling) {
        m_idling = false;
        m_idleLevel = 0;
        m_idleTimer->SetEnabled(false);
        m_idlePause->SetEnabled(false);
        m_player->Exit([weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->Pump();
        });
        return;
    }
    if (m_playing && !m_player->IsExiting()) {
        const quint64 item = m_started;
        m_player->Exit([weak = weak_from_this(), item] {
            if (const auto self = weak.lock()) {
                if (self->m_playing && self->m_started == item) self->AnimationDone(item);
            }
        });
    }
}

void DesktopPresence::Impl::Pump() {
    while (!m_closed && !m_current && !m_idling && !m_queue.empty()) {
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        m_current = true;
        ++m_started;
        if (Begin(item)) m_current = false;
    }
    if (!m_current && m_queue.empty()) ArmIdle();
}

void DesktopPresence::Impl::AnimationDone(quint64 item) {
    m_playing = false;
    m_leavable = false;
    if (m_hideAfter) {
        m_hideAfter = false;
        m_window->hide();
    }
    Finish(item);
}

void DesktopPresence::Impl::Finish(quint64 item) {
    if (item != m_started || !m_current) return;
    m_current = false;
    Pump();
}

bool DesktopPresence::Impl::Begin(Item& item) {
    if (std::holds_alternative<ShowItem>(item)) {
        if (!m_window->isVisible()) {
            m_window->show();
            Follow();
        }
        if (m_player->PlayState(QStringLiteral("Showing")).isEmpty()) return true;
        m_playing = true;
        return false;
    }
    if (std::holds_alternative<HideItem>(item)) {
        m_balloon->Hide();
        if (!m_window->isVisible() || m_player->PlayState(QStringLiteral("Hiding")).isEmpty()) {
            m_window->hide();
            return true;
        }
        // The window goes when the Hiding animation has ended.
        m_playing = true;
        m_hideAfter = true;
        return false;
    }
    if (const auto* move = std::get_if<MoveItem>(&item)) return BeginMove(move->To);
    if (const auto* play = std::get_if<PlayItem>(&item)) {
        try {
            m_player->Play(play->Animation);
        } catch (const PlatformError&) {
            return true;
        }
        if (!m_player->IsPlaying()) return true;
        m_playing = true;
        m_leavable = true;
        return false;
    }
    if (auto* line = std::get_if<LineItem>(&item)) return BeginLine(*line);
    if (const auto* skipped = std::get_if<SkippedItem>(&item)) return BeginSkipped(*skipped);
    return BeginSound(std::get<SoundItem>(item));
}

bool DesktopPresence::Impl::BeginMove(const QPoint& asked) {
    // The program places characters beside a window that may reach past a screen edge; a
    // character is never drawn partly off the screen. Left and Top still report the place asked
    // for (the agent keeps them), so the program's placement reads the same.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect wanted(asked, m_window->size());
    const QPoint to = KeptWholeOn(wanted, ScreenFor(wanted, screens, QCursor::pos()));
    const QPoint from = m_window->Placed().topLeft();
    if (!m_window->isVisible() || from == to) {
        m_window->Move(to);
        Follow();
        return true;
    }
    const double distance = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    const int ms = std::min(kLongestWalkMs, int(distance * 1000 / kWalkPixelsPerSecond));
    m_walkFrom = from;
    m_walkTo = to;
    m_walkStep = 0;
    m_walkSteps = std::max(1, ms / kStepMs);
    try {
        (void)m_player->PlayState(MovingState(from, to));
    } catch (const PlatformError&) {
    }
    m_walkTimer->SetEnabled(true);
    return false;
}

void DesktopPresence::Impl::StepMove() {
    ++m_walkStep;
    const double t = std::min(1.0, double(m_walkStep) / m_walkSteps);
    m_window->Move(m_walkFrom + (m_walkTo - m_walkFrom) * t);
    Follow();
    if (m_walkStep < m_walkSteps) return;
    m_walkTimer->SetEnabled(false);
    const quint64 item = m_started;
    m_player->Exit([weak = weak_from_this(), item] {
        if (const auto self = weak.lock()) self->Finish(item);
    });
}

bool DesktopPresence::Impl::BeginLine(LineItem& item) {
    const QString& text = item.Shown;
    m_lineOpen = true;
    m_lineShown = text;
    m_lineSpoken = item.Line.Text == text ? -1 : item.Line.Text.size();
    if (m_window->isVisible()) {
        m_balloon->Start(text, m_character.Balloon.value_or(charfile::BalloonInfo{}),
                         m_balloonStyle, m_window->Placed(), Screen());
    }
    if (!m_player->FrameHasMouths()) {
        m_speakingState = !m_player->PlayState(QStringLiteral("Speaking")).isEmpty();
    }
    m_words.clear();
    m_mouths.clear();
    m_lastMouth = -2;
    const quint64 number = m_started;
    if (item.Silent) {
        // Nobody hears it: the text shows for a while and the character goes on.
        m_balloon->RevealTo(text.size());
        EndAfter(ReadingMs(text), number);
        return false;
    }
    const auto weak = weak_from_this();
    m_stream = m_parts.Mixer.Open(m_parts.Speaker.FormatFor(item.Line), EndNotice(number));
    m_saying = true;
    m_sayingUs = m_parts.Speaker.EstimateUs(item.Line);
    LineEvents events;
    events.Word = [weak, number](qsizetype offset, qsizetype length, qint64 us) {
        PostToUi([weak, number, offset, length, us] {
            const auto self = weak.lock();
            if (self && self->m_started == number) {
                self->m_words.push_back({us, offset + length});
                self->PlanHeard(us);
            }
        });
    };
    events.Mouth = [weak, number](int mouth, qint64 us) {
        PostToUi([weak, number, mouth, us] {
            const auto self = weak.lock();
            // A shape that repeats the one before it changes nothing on the screen.
            if (self && self->m_started == number && mouth != self->m_lastMouth) {
                self->m_lastMouth = mouth;
                self->m_mouths.push_back({us, mouth});
                self->PlanHeard(us);
            }
        });
    };
    m_lineId = m_parts.Speaker.Speak(item.Line, m_stream, std::move(events));
    return false;
}

bool DesktopPresence::Impl::BeginSkipped(const SkippedItem& skipped) {
    // Without a balloon to show them in, skipped lines take no time.
    if (!m_window->isVisible() || (m_balloonStyle & BalloonOn) == 0) return true;
    const QString text = SkippedLinesText(skipped.Lines);
    m_lineOpen = true;
    m_balloon->Start(text, m_character.Balloon.value_or(charfile::BalloonInfo{}), m_balloonStyle,
                     m_window->Placed(), Screen());
    m_balloon->RevealTo(text.size());
    EndAfter(SkippedShownMs, m_started);
    return false;
}

void DesktopPresence::Impl::EndAfter(int ms, quint64 item) {
    m_silentTimer = m_parts.Timers.CreateTimer(QStringLiteral("CharacterSilentLine"), ms,
                                               [this, item] { LineEnded(item); });
    m_silentTimer->SetEnabled(true);
}

qsizetype DesktopPresence::Impl::ShownOffset(qsizetype spokenEnd) const {
    if (m_lineSpoken < 0) return spokenEnd;
    // The spoken words do not map onto the shown ones: the same share of the shown text,
    // to the end of the word it reaches.
    if (m_lineSpoken == 0) return m_lineShown.size();
    qsizetype offset = qsizetype(qint64{spokenEnd} * m_lineShown.size() / m_lineSpoken);
    while (offset < m_lineShown.size() && !m_lineShown.at(offset).isSpace())
        ++offset;
    return offset;
}

std::function<void()> DesktopPresence::Impl::EndNotice(quint64 item) {
    // Called on the output's thread when the stream has been heard to its end.
    return [weak = weak_from_this(), item] {
        PostToUi([weak, item] {
            if (const auto self = weak.lock()) self->LineEnded(item);
        });
    };
}

void DesktopPresence::Impl::Heard() {
    if (!m_stream) return;
    const qint64 now = m_stream->PositionUs();
    // The words heard so far show; the mouth takes the last shape reached.
    qsizetype reveal = -1;
    std::erase_if(m_words, [&](const Timed& word) {
        if (word.Us > now) return false;
        reveal = std::max(reveal, word.Offset);
        return true;
    });
    if (reveal >= 0) m_balloon->RevealTo(ShownOffset(reveal));
    int mouth = -2;
    std::erase_if(m_mouths, [&](const Timed& shape) {
        if (shape.Us > now) return false;
        mouth = int(shape.Offset);
        return true;
    });
    if (mouth != -2) m_player->SetMouth(SpeechMouthToFileMouth(mouth));
}

void DesktopPresence::Impl::PlanHeard(std::optional<qint64> arrived) {
    // Something that arrives after what the timer waits for changes nothing.
    if (arrived && m_heardTimer->Enabled() && *arrived >= m_heardDueUs) return;
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Timed& word : m_words)
        due = std::min(due, word.Us);
    for (const Timed& shape : m_mouths)
        due = std::min(due, shape.Us);
    if (!m_stream || due == std::numeric_limits<qint64>::max()) {
        m_heardTimer->SetEnabled(false);
        return;
    }
    // The clock runs no faster than the sound, so what is due cannot be heard sooner.
    const qint64 waitMs = (due - m_stream->PositionUs() + 999) / 1000;
    m_heardDueUs = due;
    m_heardTimer->SetInterval(int(std::clamp<qint64>(waitMs, kHeardSoonestMs, kHeardLatestMs)));
    m_heardTimer->SetEnabled(true);
}

void DesktopPresence::Impl::LineEnded(quint64 item) {
    // A line cut off is over at once; the end its stream reports later is not taken again.
    if (item != m_started || !m_lineOpen) return;
    m_lineOpen = false;
    m_heardTimer->SetEnabled(false);
    if (m_silentTimer) m_silentTimer->SetEnabled(false);
    m_stream.reset();
    m_lineId = 0;
    m_saying = false;
    m_words.clear();
    m_mouths.clear();
    m_balloon->Finish();
    m_player->SetMouth(NoMouth);
    if (m_speakingState) {
        m_speakingState = false;
        m_player->Exit([weak = weak_from_this(), item] {
            if (const auto self = weak.lock()) self->Finish(item);
        });
        return;
    }
    Finish(item);
}

bool DesktopPresence::Impl::BeginSound(SoundItem& item) {
    if (m_window->isVisible() && !item.Text.trimmed().isEmpty()) {
        m_balloon->Start(item.Text, m_character.Balloon.value_or(charfile::BalloonInfo{}),
                         m_balloonStyle, m_window->Placed(), Screen());
        m_balloon->RevealTo(item.Text.size());
    }
    try {
        m_stream =
            m_parts.Mixer.Open({item.Sound.SampleRate, item.Sound.Channels}, EndNotice(m_started));
    } catch (const PlatformError&) {
        return true;
    }
    m_lineOpen = true;
    m_stream->Write(item.Sound.Samples);
    m_stream->Finish();
    return false;
}

void DesktopPresence::Impl::PlayCue(int sound) {
    if (sound < 0 || sound >= m_character.Sounds.size()) return;
    try {
        const audio::DecodedSound decoded =
            audio::DecodeWav(m_character.Sounds[sound].Wave.View().toByteArray());
        const auto stream = m_parts.Mixer.Open({decoded.SampleRate, decoded.Channels});
        stream->Write(decoded.Samples);
        stream->Finish();  // it plays to its end on its own
    } catch (const PlatformError&) {
        // A damaged sound in the file: the animation goes on without it.
    }
}

void DesktopPresence::Impl::ArmIdle() {
    if (!m_idling && m_window->isVisible()) m_idleTimer->SetEnabled(true);
}

void DesktopPresence::Impl::Idle() {
    if (m_current || !m_queue.empty() || !m_window->isVisible()) {
        m_idleTimer->SetEnabled(false);
        return;
    }
    // Deeper into idling each time the timer comes round while nothing happens: levels 1 to 3.
    // The animation on show plays to its end; the next one comes from the deeper level.
    const bool starting = m_idleLevel == 0;
    m_idleLevel = std::min(m_idleLevel + 1, 3);
    if (m_idleLevel == 3) m_idleTimer->SetEnabled(false);  // as deep as idling goes
    m_idling = true;
    if (starting) {
        PlayIdle();
        const QString id = m_id;
        Raise([id](AgentEvents& events) { events.IdleStart(id); });
    }
}

void DesktopPresence::Impl::PlayIdle() {
    try {
        (void)m_player->PlayState(u"IdlingLevel%1"_s.arg(m_idleLevel));
    } catch (const PlatformError&) {
        // A character without idle animations stands still.
    }
}

void DesktopPresence::Impl::Follow() {
    m_balloon->Follow(m_window->Placed());
}

QRect DesktopPresence::Impl::Screen() const {
    const QScreen* screen = QGuiApplication::screenAt(m_window->Placed().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void DesktopPresence::Impl::Raise(std::function<void(AgentEvents&)> event) {
    // Posted: a notification never arrives inside a call of the program.
    PostToUi([weak = weak_from_this(), event = std::move(event)] {
        const auto self = weak.lock();
        if (!self) return;
        if (AgentEvents* const sink = self->m_events ? self->m_events() : nullptr) {
            event(*sink);
        }
    });
}

std::unique_ptr<QMenu> DesktopPresence::Impl::BuildMenu() {
    auto menu = std::make_unique<QMenu>();
    for (const Command& command : m_commands) {
        // Captions are shown as plain text with their access keys.
        QAction* const action = menu->addAction(command.Caption);
        action->setEnabled(command.Enabled);
        const QString name = command.Name;
        QObject::connect(action, &QAction::triggered, action, [this, name] {
            Raise([name](AgentEvents& events) { events.Command(name); });
        });
    }
    if (!m_commands.empty()) menu->addSeparator();
    // The agent's own entries.
    QAction* const again = menu->addAction(
        QCoreApplication::translate("parlovox::platform::desktop", "Say That &Again"));
    again->setEnabled(m_lastLine.has_value());
    QObject::connect(again, &QAction::triggered, again, [this] { SayAgain(); });
    AddVoiceMenu(*menu);
    QAction* const options = menu->addAction(
        QCoreApplication::translate("parlovox::platform::desktop", "Character &Options..."));
    QObject::connect(options, &QAction::triggered, options, [this] {
        if (m_parts.ShowOptions) m_parts.ShowOptions(QStringLiteral("Output"));
    });
    return menu;
}

void DesktopPresence::Impl::AddVoiceMenu(QMenu& menu) {
    const VoiceMenu voices = m_voices ? m_voices() : VoiceMenu{};
    if (voices.Choices.isEmpty()) return;
    QMenu* const submenu =
        menu.addMenu(QCoreApplication::translate("parlovox::platform::desktop", "&Voice"));
    for (const VoiceChoice& voice : voices.Choices) {
        QAction* const action = submenu->addAction(voice.Name);
        action->setCheckable(true);
        action->setChecked(voice.Id == voices.Current);
        QObject::connect(action, &QAction::triggered, action, [this, id = voice.Id] {
            if (m_chooseVoice) m_chooseVoice(id);
        });
    }
}

void DesktopPresence::Impl::OpenMenu(QPoint at) {
    m_menu = BuildMenu();
    m_menu->popup(at);
}

}  // namespace parlovox::platform::desktop
