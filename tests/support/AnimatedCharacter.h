#pragma once

// The tiny character with more animations, for the tests of animation playback.

#include "support/TinyCharacter.h"

namespace parlovox::test {

/// A frame of the body image lasting duration hundredths of a second.
inline cf::Frame BodyFrame(quint16 duration, QList<cf::Branch> branches = {},
                           qint16 exitFrame = cf::ExitNone) {
    cf::Frame frame;
    frame.Images = {{0, 0, 0}};
    frame.Duration = duration;
    frame.Branches = std::move(branches);
    frame.ExitFrame = exitFrame;
    return frame;
}

inline cf::Animation MakeAnimation(const QString& name, cf::Transition transition,
                                   QList<cf::Frame> frames, const QString& back = {}) {
    cf::Animation animation;
    animation.Name = name;
    animation.StoredName = name.toUpper();
    animation.TransitionType = quint8(transition);
    animation.ReturnAnimation = back;
    animation.Frames = std::move(frames);
    return animation;
}

/// TinyCharacter (RestPose with every mouth, Wave) and:
/// - Count: four frames of 0.1, 0.2, 0.3 and 0.4 s, the second ends it when leaving, the third
///   has sound 0;
/// - Fork: frame 0 branches to 2 (30 %) and 3 (50 %), else goes on to 1; frames 1..3 end it;
/// - Busy (exit branches): frames 0 and 1 loop for ever; leaving, 1 goes to 3 and 3 ends it;
///   frame 2 (never reached) ends at once when leaving;
/// - Greet (returns through GreetReturn): two frames; GreetReturn: one frame;
/// - Jumps: frame 0 shows for no time (with sound 0), frame 1 is an empty jump to 3, 3 shows;
/// - Spin: one frame of no duration that branches to itself for ever;
/// - Talk: one frame with only the closed and the narrow mouth;
/// - the state MovingLeft (Count and an animation the character lacks).
inline cf::CharacterData AnimatedCharacter() {
    cf::CharacterData c = TinyCharacter();
    using T = cf::Transition;
    cf::Frame counted = BodyFrame(30);
    counted.Sound = 0;
    c.Animations.append(
        MakeAnimation(QStringLiteral("Count"), T::None,
                      {BodyFrame(10), BodyFrame(20, {}, cf::ExitEnds), counted, BodyFrame(40)}));
    c.Animations.append(MakeAnimation(
        QStringLiteral("Fork"), T::None,
        {BodyFrame(10, {{2, 30}, {3, 50}}), BodyFrame(10), BodyFrame(10), BodyFrame(10)}));
    // Frame 1 loops back to 0; its exit frame is 3.
    c.Animations.append(MakeAnimation(
        QStringLiteral("Busy"), T::ExitBranches,
        {BodyFrame(10, {{1, 100}}), BodyFrame(10, {{0, 100}}, 3), BodyFrame(10, {}, cf::ExitEnds),
         BodyFrame(10, {}, cf::ExitEnds), BodyFrame(10)}));
    c.Animations.append(MakeAnimation(QStringLiteral("Greet"), T::ReturnAnimation,
                                      {BodyFrame(10), BodyFrame(10)},
                                      QStringLiteral("GreetReturn")));
    c.Animations.append(MakeAnimation(QStringLiteral("GreetReturn"), T::None, {BodyFrame(10)}));
    cf::Frame instant = BodyFrame(0);
    instant.Sound = 0;
    cf::Frame jump;
    jump.Duration = 0;
    jump.Branches = {{3, 100}};
    c.Animations.append(MakeAnimation(QStringLiteral("Jumps"), T::None,
                                      {instant, jump, BodyFrame(10), BodyFrame(10)}));
    c.Animations.append(MakeAnimation(QStringLiteral("Spin"), T::None, {BodyFrame(0, {{0, 100}})}));
    cf::Frame talk = BodyFrame(10);
    talk.Mouths = {{cf::MouthClosed, false, 4, 2, 0, 2, 0},
                   {cf::MouthNarrow, false, 10, 2, 0, 2, 0}};
    c.Animations.append(MakeAnimation(QStringLiteral("Talk"), T::None, {talk}));
    c.States.append(
        {QStringLiteral("MOVINGLEFT"), {QStringLiteral("COUNT"), QStringLiteral("Missing")}});
    return c;
}

}  // namespace parlovox::test
