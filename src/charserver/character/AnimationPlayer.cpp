#include "charserver/character/AnimationPlayer.h"

#include "platform/PlatformError.h"

#include <QRandomGenerator>

#include <algorithm>

namespace parlovox::platform::desktop {

namespace cf = charfile;

namespace {

/// A state's name without spaces, upper case: how state names are compared.
QString StateKey(const QString& name) {
    QString key = name;
    key.remove(QLatin1Char(' '));
    return key.toUpper();
}

cf::Transition TransitionOf(const cf::Animation& animation) {
    return cf::Transition(animation.TransitionType);
}

}  // namespace

AnimationPlayer::AnimationPlayer(cf::CharacterData character, Clock& clock, RandomSource random)
    : m_character(std::move(character)), m_clock(clock), m_random(std::move(random)) {}

AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::Play(const QString& name) {
    const qsizetype index = m_character.FindAnimation(name);
    if (index < 0 || m_character.Animations[index].Frames.isEmpty()) {
        throw PlatformError("the character has no animation named \"" + name.toStdString() + "\"");
    }
    const quint64 generation = ++m_generation;
    RunPendingDone();
    if (generation != m_generation) return;  // done started something else: that wins
    m_returning = false;
    Start(index);
}

QString AnimationPlayer::PlayState(const QString& stateName) {
    const QString key = StateKey(stateName);
    QList<qsizetype> candidates;
    for (const cf::State& state : m_character.States) {
        if (StateKey(state.Name) != key) continue;
        for (const QString& name : state.Animations) {
            const qsizetype index = m_character.FindAnimation(name);
            if (index >= 0 && !m_character.Animations[index].Frames.isEmpty())
                candidates.append(index);
        }
    }
    if (candidates.isEmpty() && key == QLatin1String("SPEAKING")) {
        const qsizetype rest = m_character.FindAnimation(u"RestPose");
        if (rest >= 0 && !m_character.Animations[rest].Frames.isEmpty()) candidates.append(rest);
    }
    if (candidates.isEmpty()) return {};
    const qsizetype index = candidates[(Draw() - 1) * candidates.size() / 100];
    const QString name = m_character.Animations[index].Name;
    Play(name);
    return name;
}

void AnimationPlayer::Exit(std::function<void()> done) {
    if (done) {
        if (m_done) {
            m_done = [first = std::move(m_done), second = std::move(done)] {
                first();
                second();
            };
        } else {
            m_done = std::move(done);
        }
    }
    if (m_animation < 0) {
        RunPendingDone();
        return;
    }
    const cf::Animation& animation = m_character.Animations[m_animation];
    if (!m_playing) {
        const qsizetype back = m_character.FindAnimation(animation.ReturnAnimation);
        const bool owed = m_returnOwed;
        m_returnOwed = false;
        if (owed && back >= 0 && !m_character.Animations[back].Frames.isEmpty()) {
            m_returning = true;
            Start(back);
        } else {
            RunPendingDone();
        }
        return;
    }
    if (m_exiting) return;  // already leaving: done runs with the first caller's
    m_exiting = true;
    if (TransitionOf(animation) == cf::Transition::ReturnAnimation) return;  // at the next tick
    const cf::Frame& frame = animation.Frames[m_frame];
    const bool last = m_frame == animation.Frames.size() - 1;
    if (frame.ExitFrame == cf::ExitEnds ||
        (last && TransitionOf(animation) != cf::Transition::ExitBranches)) {
        End();
    }
}

void AnimationPlayer::Stop() {
    ++m_generation;
    DisarmTimer();
    m_playing = false;
    m_exiting = false;
    m_returning = false;
    m_returnOwed = false;
    RunPendingDone();
}

void AnimationPlayer::SetMouth(int shape) {
    if (shape < 0 || shape >= cf::MouthShapeCount) shape = NoMouth;
    const int before = VisibleMouth();
    m_mouth = shape;
    if (m_animation >= 0 && VisibleMouth() != before && OnFrameChanged)
        OnFrameChanged(m_animation, m_frame);
}

int AnimationPlayer::VisibleMouth() const {
    if (m_animation < 0 || m_mouth == NoMouth) return NoMouth;
    const cf::Frame& frame = m_character.Animations[m_animation].Frames[m_frame];
    const bool has = std::any_of(frame.Mouths.begin(), frame.Mouths.end(),
                                 [this](const cf::MouthOverlay& o) { return o.Mouth == m_mouth; });
    return has ? m_mouth : NoMouth;
}

bool AnimationPlayer::FrameHasMouths() const {
    return m_animation >= 0 &&
           !m_character.Animations[m_animation].Frames[m_frame].Mouths.isEmpty();
}

QString AnimationPlayer::CurrentAnimationName() const {
    return m_animation < 0 ? QString() : m_character.Animations[m_animation].Name;
}

int AnimationPlayer::CurrentSound() const {
    if (m_animation < 0) return -1;
    const quint16 sound = m_character.Animations[m_animation].Frames[m_frame].Sound;
    return sound < m_character.Sounds.size() ? int(sound) : -1;
}

void AnimationPlayer::Start(qsizetype animation) {
    ++m_generation;
    DisarmTimer();
    m_animation = animation;
    m_frame = 0;
    m_playing = true;
    m_exiting = false;
    m_returnOwed = false;
    Enter(0);
}

void AnimationPlayer::Enter(qsizetype frame) {
    const quint64 generation = m_generation;
    const cf::Animation& animation = m_character.Animations[m_animation];
    int instant = 0;
    while (true) {
        if (frame < 0 || frame >= animation.Frames.size()) {
            End();
            return;
        }
        m_frame = frame;
        const cf::Frame& current = animation.Frames[frame];
        if (current.Duration == 0 && instant < MaxInstantSteps) {
            // Shown for no time: only its sound is cued, unless the animation ends here.
            ++instant;
            if (const int sound = CurrentSound(); sound >= 0 && OnSoundCue) {
                OnSoundCue(sound);
                if (generation != m_generation) return;
            }
            const qsizetype next = NextFrame();
            if (next >= 0) {
                frame = next;
                continue;
            }
            if (OnFrameChanged) OnFrameChanged(m_animation, m_frame);
            if (generation != m_generation) return;
            End();
            return;
        }
        if (OnFrameChanged) OnFrameChanged(m_animation, m_frame);
        if (generation != m_generation) return;
        if (const int sound = CurrentSound(); sound >= 0 && OnSoundCue) {
            OnSoundCue(sound);
            if (generation != m_generation) return;
        }
        if (current.Duration == 0) {
            End();  // too many frames of no duration in a row
            return;
        }
        ArmTimer(int(current.Duration) * 10);
        return;
    }
}

qsizetype AnimationPlayer::NextFrame() const {
    const cf::Animation& animation = m_character.Animations[m_animation];
    const cf::Frame& frame = animation.Frames[m_frame];
    const qsizetype count = animation.Frames.size();
    if (m_exiting && TransitionOf(animation) != cf::Transition::ReturnAnimation) {
        if (frame.ExitFrame == cf::ExitEnds) return -1;
        if (frame.ExitFrame >= 0) return frame.ExitFrame < count ? frame.ExitFrame : -1;
        // ExitNone: the normal way on.
    }
    if (!frame.Branches.isEmpty()) {
        // Each branch takes its share of 1..100 in turn; the rest goes on to the next frame.
        int roll = Draw();
        for (const cf::Branch& branch : frame.Branches) {
            if (roll <= branch.Probability) return branch.Frame < count ? branch.Frame : -1;
            roll -= branch.Probability;
        }
    }
    return m_frame + 1 < count ? m_frame + 1 : -1;
}

void AnimationPlayer::Tick() {
    DisarmTimer();
    if (!m_playing) return;
    const cf::Animation& animation = m_character.Animations[m_animation];
    if (m_exiting && TransitionOf(animation) == cf::Transition::ReturnAnimation) {
        End();
        return;
    }
    const qsizetype next = NextFrame();
    if (next < 0) {
        End();
        return;
    }
    Enter(next);
}

void AnimationPlayer::End() {
    const quint64 generation = ++m_generation;
    DisarmTimer();
    const cf::Animation& animation = m_character.Animations[m_animation];
    const bool exiting = m_exiting;
    const bool returning = m_returning;
    m_playing = false;
    m_exiting = false;
    m_returning = false;
    const bool hasReturn = TransitionOf(animation) == cf::Transition::ReturnAnimation && !returning;
    m_returnOwed = hasReturn && !exiting;
    const QString name = animation.Name;
    const QString back = animation.ReturnAnimation;
    if (OnFinished) {
        OnFinished(name);
        if (generation != m_generation) return;
    }
    if (exiting && hasReturn) {
        const qsizetype index = m_character.FindAnimation(back);
        if (index >= 0 && !m_character.Animations[index].Frames.isEmpty()) {
            m_returning = true;
            Start(index);
            return;
        }
    }
    if (exiting || returning) RunPendingDone();
}

void AnimationPlayer::ArmTimer(int ms) {
    DisarmTimer();
    std::unique_ptr<Timer>& timer = m_timers[ms];
    if (!timer) {
        timer = m_clock.CreateTimer(QStringLiteral("character frame"), ms, [this, ms] {
            const auto found = m_timers.find(ms);
            if (found != m_timers.end() && found->second.get() == m_armed) Tick();
        });
    }
    timer->SetEnabled(true);
    m_armed = timer.get();
}

void AnimationPlayer::DisarmTimer() {
    if (m_armed != nullptr) m_armed->SetEnabled(false);
    m_armed = nullptr;
}

void AnimationPlayer::RunPendingDone() {
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done) done();
}

int AnimationPlayer::Draw() const {
    const int value = m_random ? m_random() : int(QRandomGenerator::global()->bounded(1, 101));
    return std::clamp(value, 1, 100);
}

}  // namespace parlovox::platform::desktop
