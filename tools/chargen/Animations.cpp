#include "Animations.h"

#include <cmath>
#include <numbers>

namespace parlovox::chargen {
namespace {

Pose Mix(const Pose& a, const Pose& b, double t) {
    const auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    Pose p = t < 0.5 ? a : b;
    p.BodyX = lerp(a.BodyX, b.BodyX);
    p.BodyY = lerp(a.BodyY, b.BodyY);
    p.Stretch = lerp(a.Stretch, b.Stretch);
    p.Lean = lerp(a.Lean, b.Lean);
    p.Scale = lerp(a.Scale, b.Scale);
    p.ArmLeft = lerp(a.ArmLeft, b.ArmLeft);
    p.ArmRight = lerp(a.ArmRight, b.ArmRight);
    p.LookX = lerp(a.LookX, b.LookX);
    p.LookY = lerp(a.LookY, b.LookY);
    p.Extra = lerp(a.Extra, b.Extra);
    p.PropPhase = lerp(a.PropPhase, b.PropPhase);
    return p;
}

/// Builds an animation's frames by easing from pose to pose.
class Script {
public:
    explicit Script(Pose start = {}) : m_last(start) {}

    /// Eases to a pose over steps frames of duration each (the last one is the pose itself).
    Script& To(const Pose& pose, int steps, int duration, bool mouths = false) {
        const Pose from = m_last;
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            const double eased = t * t * (3 - 2 * t);
            m_frames.push_back({Mix(from, pose, eased), duration, mouths && i == steps, -2, {}});
        }
        m_last = pose;
        return *this;
    }
    /// Shows the pose as it is for a while.
    Script& Hold(int duration, bool mouths = false) {
        m_frames.push_back({m_last, duration, mouths, -2, {}});
        return *this;
    }
    /// Shows a pose at once.
    Script& Show(const Pose& pose, int duration, bool mouths = false) {
        m_last = pose;
        return Hold(duration, mouths);
    }
    [[nodiscard]] int Size() const { return int(m_frames.size()); }
    std::vector<FrameSpec>& Frames() { return m_frames; }
    [[nodiscard]] const Pose& Last() const { return m_last; }

private:
    std::vector<FrameSpec> m_frames;
    Pose m_last;
};

const Pose Rest{};

Pose With(Pose p, auto change) {
    change(p);
    return p;
}

/// An expressive animation that ends holding its pose (the mouth moves there while speaking),
/// and its return animation back to the rest pose.
void Expressive(std::vector<AnimationSpec>& out, const QString& name, Script script) {
    script.Frames().back().Mouths = true;
    const Pose held = script.Last();
    out.push_back({name, std::move(script.Frames()), 0, name + QStringLiteral("Return")});
    Script back(held);
    Pose end = Rest;
    end.PropKind = Prop::None;
    back.To(With(held, [](Pose& p) { p.PropKind = Prop::None; }), 1, 6).To(end, 3, 6);
    back.Frames().back().Mouths = true;
    out.push_back({name + QStringLiteral("Return"), std::move(back.Frames()), 2, {}});
}

void Plain(std::vector<AnimationSpec>& out, const QString& name, Script script) {
    out.push_back({name, std::move(script.Frames()), 2, {}});
}

}  // namespace

std::vector<AnimationSpec> StandardAnimations() {
    std::vector<AnimationSpec> a;

    Script rest;
    rest.Show(Rest, 10, true);
    Plain(a, QStringLiteral("RestPose"), rest);

    {
        Script s(With(Rest, [](Pose& p) {
            p.Scale = 0.05;
            p.PropKind = Prop::Sparkles;
        }));
        s.Hold(4);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Scale = 1.06;
                      p.Stretch = 1.04;
                      p.ArmLeft = p.ArmRight = 120;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::Smile;
                      p.PropKind = Prop::Sparkles;
                      p.PropPhase = 0.6;
                  }),
             4, 5);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Scale = 0.96;
                      p.Stretch = 0.94;
                      p.ArmLeft = p.ArmRight = 60;
                      p.MouthState = Mouth::Smile;
                      p.PropKind = Prop::Sparkles;
                      p.PropPhase = 1;
                  }),
             2, 5);
        s.To(Rest, 2, 6);
        Plain(a, QStringLiteral("Show"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 0.88;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::Smile;
                      p.ArmRight = 140;
                  }),
             2, 6);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 1.15;
                      p.BodyY = -6;
                      p.EyeState = Eyes::Closed;
                      p.ArmLeft = p.ArmRight = 150;
                      p.PropKind = Prop::Sparkles;
                  }),
             2, 4);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Scale = 0.05;
                      p.Stretch = 1.3;
                      p.BodyY = -10;
                      p.EyeState = Eyes::Closed;
                      p.ArmLeft = p.ArmRight = 170;
                      p.PropKind = Prop::Sparkles;
                      p.PropPhase = 1;
                  }),
             3, 4);
        s.Show(With(Rest, [](Pose& p) { p.Visible = false; }), 5);
        Plain(a, QStringLiteral("Hide"), s);
    }
    {
        Script s;
        s.To(With(Rest, [](Pose& p) { p.EyeState = Eyes::Half; }), 1, 3)
            .Show(With(Rest, [](Pose& p) { p.EyeState = Eyes::Closed; }), 6)
            .Show(With(Rest, [](Pose& p) { p.EyeState = Eyes::Half; }), 3)
            .Show(Rest, 4);
        Plain(a, QStringLiteral("Blink"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.LookX = -1;
                      p.Lean = -3;
                  }),
             3, 6)
            .Hold(60);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.LookX = 1;
                      p.Lean = 3;
                  }),
             4, 6)
            .Hold(60);
        s.To(Rest, 3, 6);
        Plain(a, QStringLiteral("Idle1_1"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 1.1;
                      p.ArmLeft = p.ArmRight = 150;
                      p.EyeState = Eyes::Closed;
                      p.MouthState = Mouth::Smile;
                      p.Extra = 0.5;
                  }),
             4, 8)
            .Hold(30);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 0.93;
                      p.Extra = 0.8;
                  }),
             2, 6);
        s.To(With(Rest, [](Pose& p) { p.Extra = 1; }), 2, 8);
        Plain(a, QStringLiteral("Idle1_2"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 1.08;
                      p.ArmLeft = 110;
                      p.ArmRight = 160;
                      p.EyeState = Eyes::Closed;
                      p.MouthState = Mouth::Yawn;
                      p.LookY = -0.5;
                  }),
             4, 10)
            .Hold(70);
        s.To(With(Rest, [](Pose& p) { p.EyeState = Eyes::Half; }), 3, 10).Hold(30);
        s.To(Rest, 2, 10);
        Plain(a, QStringLiteral("Idle2_1"), s);
    }
    {
        Script s;
        for (int i = 0; i < 8; ++i) {
            s.To(With(Rest,
                      [i](Pose& p) {
                          p.Lean = (i % 2 == 0) ? -6 : 6;
                          p.EyeState = Eyes::Happy;
                          p.MouthState = Mouth::Smile;
                          p.PropKind = Prop::Notes;
                          p.PropPhase = (i % 4) / 4.0;
                          p.Extra = i / 8.0;
                      }),
                 2, 9);
        }
        s.To(Rest, 2, 8);
        Plain(a, QStringLiteral("Idle2_2"), s);
    }
    {
        // Dozing: settles in, breathes slowly with floating letters (looping), and wakes up when
        // asked to leave.
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.EyeState = Eyes::Half;
                      p.Stretch = 0.97;
                  }),
             2, 12);
        const int loop = s.Size();
        for (int i = 0; i < 6; ++i) {
            s.Show(With(Rest,
                        [i](Pose& p) {
                            p.EyeState = Eyes::Closed;
                            p.Lean = 4;
                            p.Stretch = 0.95 + 0.02 * std::sin(i * std::numbers::pi / 3);
                            p.PropKind = Prop::Zzz;
                            p.PropPhase = i / 6.0;
                            p.MouthState = Mouth::Flat;
                        }),
                   40);
        }
        const int wake = s.Size();
        s.To(With(Rest,
                  [](Pose& p) {
                      p.EyeState = Eyes::Half;
                      p.Lean = 2;
                  }),
             2, 10);
        s.To(Rest, 2, 8);
        auto& frames = s.Frames();
        for (int i = loop; i < wake; ++i)
            frames[size_t(i)].ExitFrame = wake;
        frames[size_t(wake - 1)].Branches = {{loop, 90}};

        a.push_back({QStringLiteral("Idle3_1"), std::move(frames), 1, {}});
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.LookX = 0.6;
                      p.LookY = -0.9;
                      p.EyeState = Eyes::Open;
                      p.MouthState = Mouth::Flat;
                      p.ArmLeft = 100;
                      p.PropKind = Prop::Dots;
                  }),
             4, 10)
            .Hold(80);
        s.To(With(s.Last(),
                  [](Pose& p) {
                      p.LookX = -0.6;
                      p.PropPhase = 1;
                  }),
             3, 12)
            .Hold(60);
        s.To(Rest, 3, 10);
        Plain(a, QStringLiteral("Idle3_2"), s);
    }

    // Moving: the last frame is held while the window travels.
    const auto moving = [&a](const QString& name, auto change) {
        Script s;
        Pose going = With(Rest, change);
        going.PropKind = Prop::Streaks;
        s.To(going, 3, 5);
        s.Show(With(going,
                    [](Pose& p) {
                        p.BodyY -= 3;
                        p.PropPhase = 0.5;
                    }),
               8);
        s.Show(With(going, [](Pose& p) { p.PropPhase = 1; }), 8);
        Plain(a, name, s);
    };
    moving(QStringLiteral("MoveLeft"), [](Pose& p) {
        p.Lean = -12;
        p.LookX = -1;
        p.ArmLeft = 60;
        p.ArmRight = 30;
        p.MouthState = Mouth::Smile;
        p.BodyX = -4;
    });
    moving(QStringLiteral("MoveRight"), [](Pose& p) {
        p.Lean = 12;
        p.LookX = 1;
        p.ArmRight = 60;
        p.ArmLeft = 30;
        p.MouthState = Mouth::Smile;
        p.BodyX = 4;
    });
    moving(QStringLiteral("MoveUp"), [](Pose& p) {
        p.Stretch = 1.12;
        p.LookY = -1;
        p.ArmLeft = p.ArmRight = 165;
        p.MouthState = Mouth::O;
    });
    moving(QStringLiteral("MoveDown"), [](Pose& p) {
        p.Stretch = 0.9;
        p.LookY = 1;
        p.ArmLeft = p.ArmRight = 75;
        p.EyeState = Eyes::Wide;
    });

    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Lean = 7;
                      p.ArmRight = 150;
                      p.LookX = 0.8;
                      p.BrowState = Brows::Raised;
                      p.MouthState = Mouth::Smile;
                  }),
             3, 6);
        Expressive(a, QStringLiteral("StartListening"), s);
        // Its return animation is the usual StopListening.
        a.back().Name = QStringLiteral("StopListening");
        a[a.size() - 2].Return = QStringLiteral("StopListening");
    }
    {
        Script s;
        const Pose sad = With(Rest, [](Pose& p) {
            p.BodyY = 4;
            p.Stretch = 0.93;
            p.Lean = -3;
            p.EyeState = Eyes::Sad;
            p.BrowState = Brows::Sad;
            p.MouthState = Mouth::Frown;
            p.LookY = 0.7;
            p.ArmLeft = p.ArmRight = 4;
            p.PropKind = Prop::Tear;
        });
        s.To(sad, 4, 8);
        s.Show(With(sad, [](Pose& p) { p.PropPhase = 0.5; }), 14);
        s.Show(With(sad, [](Pose& p) { p.PropPhase = 1; }), 14);
        Expressive(a, QStringLiteral("Sad"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 0.9;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::Smile;
                  }),
             2, 5);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.BodyY = -12;
                      p.Stretch = 1.1;
                      p.ArmLeft = p.ArmRight = 135;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::BigSmile;
                      p.PropKind = Prop::Sparkles;
                      p.PropPhase = 0.3;
                  }),
             2, 5);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.ArmLeft = p.ArmRight = 70;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::BigSmile;
                      p.PropKind = Prop::Sparkles;
                      p.PropPhase = 0.8;
                  }),
             2, 6);
        s.Show(With(s.Last(),
                    [](Pose& p) {
                        p.MouthState = Mouth::Smile;
                        p.PropKind = Prop::None;
                    }),
               10);
        Expressive(a, QStringLiteral("Pleased"), s);
    }
    {
        Script s;
        const Pose unsure = With(Rest, [](Pose& p) {
            p.Lean = -8;
            p.ArmRight = 155;
            p.LookX = -0.7;
            p.LookY = -0.6;
            p.BrowState = Brows::Skeptic;
            p.MouthState = Mouth::Wavy;
            p.PropKind = Prop::Sweat;
        });
        s.To(unsure, 4, 7);
        s.Show(With(unsure,
                    [](Pose& p) {
                        p.ArmRight = 140;
                        p.PropPhase = 0.5;
                    }),
               10);
        s.Show(With(unsure, [](Pose& p) { p.PropPhase = 1; }), 12);
        Expressive(a, QStringLiteral("Uncertain"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 0.88;
                      p.EyeState = Eyes::Closed;
                  }),
             1, 4);
        s.To(With(Rest,
                  [](Pose& p) {
                      p.BodyY = -10;
                      p.Stretch = 1.16;
                      p.ArmLeft = p.ArmRight = 110;
                      p.EyeState = Eyes::Wide;
                      p.BrowState = Brows::Raised;
                      p.MouthState = Mouth::O;
                  }),
             2, 4);
        s.To(With(s.Last(),
                  [](Pose& p) {
                      p.BodyY = 0;
                      p.Stretch = 1.04;
                      p.ArmLeft = p.ArmRight = 80;
                  }),
             2, 6);
        s.Hold(12);
        Expressive(a, QStringLiteral("Surprised"), s);
    }
    {
        Script s;
        const Pose puzzled = With(Rest, [](Pose& p) {
            p.BrowState = Brows::Skeptic;
            p.MouthState = Mouth::Wavy;
            p.LookY = -0.6;
            p.ArmLeft = p.ArmRight = 65;
            p.PropKind = Prop::Question;
        });
        s.To(With(puzzled,
                  [](Pose& p) {
                      p.Lean = -8;
                      p.LookX = -0.8;
                  }),
             3, 7);
        s.To(With(puzzled,
                  [](Pose& p) {
                      p.Lean = 8;
                      p.LookX = 0.8;
                      p.PropPhase = 0.5;
                  }),
             4, 7);
        s.To(With(puzzled,
                  [](Pose& p) {
                      p.Lean = -4;
                      p.LookX = 0;
                      p.PropPhase = 1;
                  }),
             3, 7);
        Expressive(a, QStringLiteral("Confused"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 1.14;
                      p.BodyY = -5;
                      p.EyeState = Eyes::Wide;
                      p.BrowState = Brows::Raised;
                      p.MouthState = Mouth::O;
                      p.ArmLeft = p.ArmRight = 50;
                      p.PropKind = Prop::Exclaim;
                  }),
             2, 4);
        s.To(With(s.Last(),
                  [](Pose& p) {
                      p.Stretch = 1.03;
                      p.BodyY = 0;
                      p.MouthState = Mouth::Flat;
                      p.PropPhase = 1;
                  }),
             2, 6);
        s.Hold(12);
        Expressive(a, QStringLiteral("Alert"), s);
    }
    {
        Script s;
        const Pose telling = With(Rest, [](Pose& p) {
            p.ArmRight = 100;
            p.ArmLeft = 20;
            p.Lean = 3;
            p.BrowState = Brows::Raised;
            p.MouthState = Mouth::Smile;
            p.LookX = 0.3;
        });
        s.To(telling, 3, 6, true);
        for (int i = 0; i < 2; ++i) {
            s.To(With(telling,
                      [](Pose& p) {
                          p.ArmRight = 70;
                          p.ArmLeft = 45;
                          p.Lean = -2;
                      }),
                 2, 7, true);
            s.To(telling, 2, 7, true);
        }
        Expressive(a, QStringLiteral("Explain"), s);
    }
    {
        Script s;
        const Pose cheer = With(Rest, [](Pose& p) {
            p.ArmLeft = p.ArmRight = 168;
            p.EyeState = Eyes::Happy;
            p.MouthState = Mouth::BigSmile;
            p.PropKind = Prop::Sparkles;
        });
        s.To(With(Rest,
                  [](Pose& p) {
                      p.Stretch = 0.88;
                      p.ArmLeft = p.ArmRight = 60;
                      p.EyeState = Eyes::Happy;
                      p.MouthState = Mouth::Smile;
                  }),
             2, 4);
        s.To(With(cheer,
                  [](Pose& p) {
                      p.BodyY = -14;
                      p.Stretch = 1.1;
                      p.PropPhase = 0.25;
                  }),
             2, 4);
        s.To(With(cheer,
                  [](Pose& p) {
                      p.Stretch = 0.94;
                      p.PropPhase = 0.5;
                  }),
             2, 5);
        s.To(With(cheer,
                  [](Pose& p) {
                      p.BodyY = -9;
                      p.Stretch = 1.06;
                      p.PropPhase = 0.75;
                  }),
             2, 4);
        s.To(With(cheer,
                  [](Pose& p) {
                      p.ArmLeft = p.ArmRight = 150;
                      p.PropPhase = 1;
                  }),
             2, 6);
        s.Hold(10);
        Expressive(a, QStringLiteral("Congratulate"), s);
    }
    {
        Script s;
        const Pose no = With(Rest, [](Pose& p) {
            p.EyeState = Eyes::Closed;
            p.BrowState = Brows::Angry;
            p.MouthState = Mouth::Frown;
            p.ArmRight = 85;
            p.PropKind = Prop::Cross;
        });
        for (const double lean : {-7.0, 7.0, -7.0, 6.0, 0.0})
            s.To(With(no,
                      [lean](Pose& p) {
                          p.Lean = lean;
                          p.ArmRight = 85 + lean * 3;
                      }),
                 1, 5);
        s.Show(With(no,
                    [](Pose& p) {
                        p.EyeState = Eyes::Open;
                        p.ArmRight = 60;
                    }),
               12);
        Expressive(a, QStringLiteral("Decline"), s);
    }
    {
        Script s;
        const Pose hello = With(Rest, [](Pose& p) {
            p.EyeState = Eyes::Happy;
            p.MouthState = Mouth::Smile;
            p.ArmRight = 160;
            p.Lean = 3;
        });
        s.To(hello, 3, 5, true);
        for (int i = 0; i < 3; ++i) {
            s.To(With(hello, [](Pose& p) { p.ArmRight = 125; }), 1, 6, true);
            s.To(hello, 1, 6, true);
        }
        Expressive(a, QStringLiteral("Greet"), s);
    }
    {
        Script s;
        const Pose nod = With(Rest, [](Pose& p) {
            p.BodyY = 3;
            p.LookY = 0.7;
            p.EyeState = Eyes::Happy;
            p.MouthState = Mouth::Smile;
            p.Stretch = 0.96;
        });
        s.To(nod, 2, 5).To(With(Rest, [](Pose& p) { p.MouthState = Mouth::Smile; }), 2, 5);
        s.To(nod, 2, 5).To(Rest, 2, 5);
        Plain(a, QStringLiteral("Acknowledge"), s);
    }
    {
        Script s;
        s.To(With(Rest,
                  [](Pose& p) {
                      p.ArmLeft = 120;
                      p.LookX = 0.7;
                      p.LookY = -0.8;
                      p.BrowState = Brows::Skeptic;
                      p.MouthState = Mouth::Flat;
                      p.PropKind = Prop::Dots;
                  }),
             4, 8);
        s.To(With(s.Last(), [](Pose& p) { p.PropPhase = 1; }), 2, 20);
        Expressive(a, QStringLiteral("Think"), s);
    }
    return a;
}

std::vector<StateSpec> StandardStates() {
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* name : names)
            out << QString::fromLatin1(name).toUpper();
        return out;
    };
    return {
        {QStringLiteral("SHOWING"), list({"Show"})},
        {QStringLiteral("HIDING"), list({"Hide"})},
        {QStringLiteral("SPEAKING"), list({"RestPose"})},
        {QStringLiteral("IDLINGLEVEL1"), list({"Blink", "Idle1_1", "Idle1_2", "RestPose"})},
        {QStringLiteral("IDLINGLEVEL2"), list({"Blink", "Idle1_1", "Idle2_1", "Idle2_2"})},
        {QStringLiteral("IDLINGLEVEL3"), list({"Idle3_1", "Idle3_2"})},
        {QStringLiteral("LISTENING"), list({"StartListening"})},
        {QStringLiteral("MOVINGLEFT"), list({"MoveLeft"})},
        {QStringLiteral("MOVINGRIGHT"), list({"MoveRight"})},
        {QStringLiteral("MOVINGUP"), list({"MoveUp"})},
        {QStringLiteral("MOVINGDOWN"), list({"MoveDown"})},
    };
}

}  // namespace parlovox::chargen
