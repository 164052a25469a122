#pragma once

namespace parlovox::chargen {

enum class Eyes { Open, Half, Closed, Happy, Wide, Sad };
enum class Brows { Neutral, Raised, Sad, Angry, Skeptic };
/// Expression mouths, and the seven speaking shapes of the file format (Speak0..Speak6).
enum class Mouth { Rest, Smile, BigSmile, Frown, O, Flat, Wavy, Yawn, Speak0 };
enum class Prop {
    None,
    Question,
    Exclaim,
    Sparkles,
    Tear,
    Sweat,
    Zzz,
    Dots,
    Streaks,
    Cross,
    Notes
};

/// One drawn moment of a character. Every number is tweened between key poses; the enums switch
/// half-way.
struct Pose {
    double BodyX = 0;    ///< pixels right
    double BodyY = 0;    ///< pixels down (negative: a jump)
    double Stretch = 1;  ///< > 1 taller and thinner, < 1 squashed
    double Lean = 0;     ///< degrees, positive leans right
    double Scale = 1;    ///< the whole figure, around its feet (showing and hiding)
    double ArmLeft = 0;  ///< degrees away from the body: 0 hanging, 90 out, 160 up
    double ArmRight = 0;
    double LookX = 0;  ///< -1..1
    double LookY = 0;
    double PropPhase = 0;  ///< animates the prop (0..1)
    double Extra = 0;      ///< a design's own movement (tentacle wave, flower sway, steam)
    Eyes EyeState = Eyes::Open;
    Brows BrowState = Brows::Neutral;
    Mouth MouthState = Mouth::Rest;
    int SpeakShape = 0;  ///< with Mouth::Speak0: the shape 0..6
    Prop PropKind = Prop::None;
    bool Visible = true;
};

}  // namespace parlovox::chargen
