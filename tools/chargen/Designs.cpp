// The shipped characters. Each is drawn from simple shapes with a dark outline, so that they
// stay readable at 100 to 160 pixels and quantise well to one palette.

#include "Design.h"
#include "Drawing.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace parlovox::chargen {
namespace {

constexpr double Pi = std::numbers::pi;

QLinearGradient Shade(double top, double bottom, const QColor& light, const QColor& dark) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

/// A violet octopus with four legs and two waving arms.
class Oolo final : public Design {
public:
    QString Name() const override { return QStringLiteral("Oolo"); }
    QString Description() const override {
        return QStringLiteral("A friendly violet octopus who waves with two of its arms");
    }
    // Wide for the streaks beside it when it moves up and the arms when it leans, tall for the
    // sparkles over its stretched head as it hides; the legs reach below the feet.
    QSize Canvas() const override { return {224, 202}; }
    double Footing() const override { return 15; }
    Voice SpeechVoice() const override { return {175, 150, 1, QStringLiteral("Bubbly")}; }
    QColor BalloonBack() const override { return QColor(0xf5, 0xec, 0xff); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -86}; }
    double HeadSize() const override { return 84; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        // Legs first, behind the head.
        for (int i = 0; i < 4; ++i) {
            const double x = -27 + i * 18;
            const double spread = (x)*0.5;
            Tentacle(p, QPointF(x, -52), QPointF(spread, 50), 9.5 - std::abs(i - 1.5) * 0.8,
                     pose.Extra * Pi * 2 + i * 1.3);
        }
        ArmTentacle(p, QPointF(-36, -66), pose.ArmLeft, true, pose.Extra);
        ArmTentacle(p, QPointF(36, -66), pose.ArmRight, false, pose.Extra);
        QPainterPath head;
        head.addEllipse(QPointF(0, -88), 47, 43);
        FillOutlined(p, head, Shade(-131, -45, Body.lighter(118), Body.darker(118)), Outline, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Spots);
        p.drawEllipse(QPointF(-26, -115), 7, 5);
        p.drawEllipse(QPointF(-12, -124), 4, 3);
        p.drawEllipse(QPointF(28, -112), 5, 4);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QPointF(-18, -118), 14, 7);
        FaceStyle face{Body, Outline, QColor(0xf7, 0x8f, 0xc4)};
        face.EyeSize = 0.15;
        DrawFace(p, QPointF(0, -86), 84, pose, face);
    }

private:
    void Tentacle(QPainter& p, QPointF start, QPointF reach, double radius, double phase) const {
        std::vector<std::pair<QPointF, double>> balls;
        for (int k = 0; k <= 24; ++k) {
            const double t = k / 24.0;
            const double wave = std::sin(t * Pi * 1.6 + phase) * 5 * t;
            const QPointF at = start + QPointF(reach.x() * t + wave, reach.y() * t * 0.98);
            balls.emplace_back(at, radius * (1 - 0.55 * t));
        }
        TentacleBalls(p, balls);
    }
    void ArmTentacle(QPainter& p, QPointF shoulder, double angle, bool left, double extra) const {
        std::vector<std::pair<QPointF, double>> balls;
        const double side = left ? -1 : 1;
        const double base = (30 + angle * 0.7) * Pi / 180;
        // Raised arms reach out further and curl outwards, clear of the head.
        const double raised = std::min(1.0, angle / 120);
        for (int k = 0; k <= 22; ++k) {
            const double t = k / 22.0;
            // Curls a little at the tip.
            const double a =
                base - t * t * (0.4 - 0.2 * raised) + std::sin(extra * Pi * 2) * 0.1 * t;
            const double len = (44 + 6 * raised) * t;
            balls.emplace_back(shoulder + QPointF(side * std::sin(a) * len, std::cos(a) * len),
                               8.5 * (1 - 0.55 * t));
        }
        TentacleBalls(p, balls);
    }
    void TentacleBalls(QPainter& p, const std::vector<std::pair<QPointF, double>>& balls) const {
        p.setPen(Qt::NoPen);
        p.setBrush(Outline);
        for (const auto& [at, r] : balls)
            p.drawEllipse(at, r + 2.5, r + 2.5);
        p.setBrush(Body.darker(108));
        for (const auto& [at, r] : balls)
            p.drawEllipse(at, r, r);
        p.setBrush(Spots);
        for (size_t k = 4; k < balls.size(); k += 5)
            p.drawEllipse(balls[k].first + QPointF(0, balls[k].second * 0.3), balls[k].second * 0.4,
                          balls[k].second * 0.35);
    }

    const QColor Body{0x9b, 0x5c, 0xd6};
    const QColor Spots{0xd2, 0xb0, 0xf2};
    const QColor Outline{0x3b, 0x1a, 0x5c};
};

/// A cactus in a terracotta pot, with a pink flower on top.
class Brindle final : public Design {
public:
    QString Name() const override { return QStringLiteral("Brindle"); }
    QString Description() const override {
        return QStringLiteral("A prickly but kind cactus living in a terracotta pot");
    }
    // Wide for the arms when it leans into a move, tall for the flower in the surprised jump;
    // the pot's far corner dips below the feet when it leans.
    QSize Canvas() const override { return {178, 197}; }
    double Footing() const override { return 8; }
    Voice SpeechVoice() const override { return {140, 85, 2, QStringLiteral("Calm")}; }
    QColor BalloonBack() const override { return QColor(0xee, 0xfa, 0xe8); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -104}; }
    double HeadSize() const override { return 52; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        // Arms behind the body: an elbow out, then the forearm upwards.
        for (const bool left : {true, false}) {
            const double side = left ? -1 : 1;
            const double angle = left ? pose.ArmLeft : pose.ArmRight;
            const QPointF shoulder(side * 22, -84);
            const QPointF elbow = shoulder + QPointF(side * 16, 4 - angle * 0.06);
            const double up = (120 + angle * 0.35) * Pi / 180;
            const QPointF tip = elbow + QPointF(side * std::sin(up) * 26, std::cos(up) * 26);
            for (const auto& [colour, width] : {std::pair{Outline, 17.0}, std::pair{Green, 13.0}}) {
                QPen pen(colour, width);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                QPainterPath arm;
                arm.moveTo(shoulder);
                arm.lineTo(elbow);
                arm.lineTo(tip);
                p.drawPath(arm);
            }
            p.setPen(QPen(Ribs, 2));
            p.drawLine(elbow + QPointF(side * -1, 0), tip + QPointF(side * 0, 3));
        }
        // The column.
        QPainterPath body;
        body.addRoundedRect(QRectF(-27, -138, 54, 108), 27, 27);
        FillOutlined(p, body, Shade(-138, -30, Green.lighter(115), Green.darker(115)), Outline, 3);
        p.setPen(QPen(Ribs, 2));
        for (const double x : {-15.0, 15.0})
            p.drawLine(QPointF(x, -126), QPointF(x, -40));
        p.setPen(QPen(QColor(0xf4, 0xf0, 0xc8), 1.6));
        for (const QPointF& spine :
             {QPointF(-22, -120), QPointF(-25, -70), QPointF(-21, -50), QPointF(22, -118),
              QPointF(25, -66), QPointF(20, -46), QPointF(-8, -134), QPointF(9, -133)}) {
            const double dx = spine.x() < 0 ? -4 : 4;
            p.drawLine(spine, spine + QPointF(dx, -2));
        }
        // The flower sways.
        const QPointF flower(std::sin(pose.Extra * Pi * 2) * 3, -141);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * Pi / 5 + pose.Extra;
            QPainterPath petal;
            petal.addEllipse(flower + QPointF(std::cos(a) * 8, std::sin(a) * 6), 7, 5.5);
            FillOutlined(p, petal, QColor(0xf2, 0x6f, 0xa8), QColor(0x8a, 0x1e, 0x50), 1.6);
        }
        DrawBall(p, flower, 4.5, QColor(0xff, 0xd4, 0x3a), QColor(0x8a, 0x5a, 0x00), 1.5);
        // The pot in front.
        QPainterPath pot;
        pot.moveTo(-31, -36);
        pot.lineTo(31, -36);
        pot.lineTo(24, 0);
        pot.lineTo(-24, 0);
        pot.closeSubpath();
        FillOutlined(p, pot, Shade(-36, 0, Pot.lighter(110), Pot.darker(120)), PotOutline, 2.5);
        QPainterPath rim;
        rim.addRoundedRect(QRectF(-36, -46, 72, 13), 4, 4);
        FillOutlined(p, rim, Pot.lighter(118), PotOutline, 2.5);
        FaceStyle face{Green, Outline, QColor(0xf0, 0x9a, 0x8c)};
        face.EyeSpacing = 0.27;
        face.EyeSize = 0.16;
        face.MouthDrop = 0.34;
        face.MouthWidth = 0.4;
        DrawFace(p, QPointF(0, -104), 52, pose, face);
    }

private:
    const QColor Green{0x4e, 0xa8, 0x48};
    const QColor Ribs{0x2f, 0x7a, 0x2c};
    const QColor Outline{0x1c, 0x47, 0x1a};
    const QColor Pot{0xd4, 0x6b, 0x3b};
    const QColor PotOutline{0x5c, 0x26, 0x10};
};

/// A teal teapot with a golden lid, little arms and feet.
class Kettla final : public Design {
public:
    QString Name() const override { return QStringLiteral("Kettla"); }
    QString Description() const override {
        return QStringLiteral("A cheerful teapot who always has something brewing");
    }
    // Wide for the spout when it leans into a move right; the streaks as it moves down pass
    // below its feet.
    QSize Canvas() const override { return {206, 157}; }
    double Footing() const override { return 15; }
    Voice SpeechVoice() const override { return {160, 125, 1, QStringLiteral("Warm")}; }
    QColor BalloonBack() const override { return QColor(0xe6, 0xf7, 0xf5); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -60}; }
    double HeadSize() const override { return 66; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        for (const double x : {-20.0, 20.0}) {
            QPainterPath foot;
            foot.addEllipse(QPointF(x, -4), 11, 5.5);
            FillOutlined(p, foot, Gold, GoldDark, 2);
        }
        // Handle on the left, spout on the right.
        QPainterPath handle;
        handle.moveTo(-42, -78);
        handle.cubicTo(-78, -84, -78, -30, -42, -34);
        for (const auto& [colour, width] : {std::pair{Outline, 14.0}, std::pair{Teal, 9.0}}) {
            QPen pen(colour, width);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(handle);
        }
        QPainterPath spout;
        spout.moveTo(38, -62);
        spout.cubicTo(56, -58, 60, -76, 74, -92);
        spout.lineTo(80, -86);
        spout.cubicTo(70, -64, 62, -40, 40, -36);
        spout.closeSubpath();
        FillOutlined(p, spout, Teal.darker(108), Outline, 2.5);
        // Steam from the spout.
        if (pose.Extra > 0) {
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i) {
                const double k = std::fmod(pose.Extra + i / 3.0, 1.0);
                QColor steam(255, 255, 255, 255);
                p.setPen(QPen(QColor(0x9a, 0xa8, 0xb0), 4.5, Qt::SolidLine, Qt::RoundCap));
                const QPointF at(80 + std::sin(k * Pi * 2) * 3, -96 - k * 22);
                p.drawPoint(at);
                p.setPen(QPen(steam, 2.5, Qt::SolidLine, Qt::RoundCap));
                p.drawPoint(at);
            }
        }
        QPainterPath body;
        body.addEllipse(QPointF(0, -52), 49, 43);
        FillOutlined(p, body, Shade(-95, -9, Teal.lighter(122), Teal.darker(125)), Outline, 3);
        // A golden band round the belly, clipped to the body.
        p.save();
        p.setClipPath(body);
        p.setPen(Qt::NoPen);
        p.setBrush(Gold);
        p.drawRect(QRectF(-60, -26, 120, 7));
        p.setBrush(QColor(255, 255, 255, 80));
        p.drawEllipse(QPointF(-22, -80), 16, 8);
        p.restore();
        // Arms in front of the pot, so that gestures read.
        DrawArm(p, QPointF(-40, -34), pose.ArmLeft, true);
        DrawArm(p, QPointF(40, -30), pose.ArmRight, false);
        QPainterPath lid;
        lid.addEllipse(QPointF(0, -94), 27, 8);
        FillOutlined(p, lid, Gold, GoldDark, 2.5);
        DrawBall(p, QPointF(0, -104), 6, Gold.lighter(110), GoldDark, 2.2);
        FaceStyle face{Teal, Outline, QColor(0xf5, 0x9a, 0xa0)};
        face.EyeSize = 0.14;
        DrawFace(p, QPointF(0, -60), 66, pose, face);
    }

private:
    void DrawArm(QPainter& p, QPointF shoulder, double angle, bool left) const {
        const QPointF hand =
            DrawLimb(p, shoulder, 24, 20 + angle * 0.75, left, 6, Teal.darker(110), Outline);
        DrawBall(p, hand, 6, Gold, GoldDark, 2);
    }

    const QColor Teal{0x26, 0xa6, 0x9a};
    const QColor Outline{0x0c, 0x3d, 0x39};
    const QColor Gold{0xf0, 0xbf, 0x3c};
    const QColor GoldDark{0x7a, 0x55, 0x05};
};

/// A round yellow chick with wings for arms and a beak that talks.
class Pemmi final : public Design {
public:
    QString Name() const override { return QStringLiteral("Pemmi"); }
    QString Description() const override {
        return QStringLiteral("A round little chick, small in size and big in voice");
    }
    // Wide for the streaks beside it when it moves up and the wings when it leans; the streaks
    // as it moves down pass below its feet.
    QSize Canvas() const override { return {192, 170}; }
    double Footing() const override { return 16; }
    Voice SpeechVoice() const override { return {190, 175, 0, QStringLiteral("Lively")}; }
    QColor BalloonBack() const override { return QColor(0xff, 0xfa, 0xdc); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -66}; }
    double HeadSize() const override { return 72; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        for (const double x : {-16.0, 16.0}) {
            p.setPen(QPen(Beak.darker(140), 7, Qt::SolidLine, Qt::RoundCap));
            for (const double dx : {-6.0, 0.0, 6.0})
                p.drawLine(QPointF(x, -8), QPointF(x + dx, 0));
            p.setPen(QPen(Beak, 4, Qt::SolidLine, Qt::RoundCap));
            for (const double dx : {-6.0, 0.0, 6.0})
                p.drawLine(QPointF(x, -8), QPointF(x + dx, 0));
        }
        // A tuft on top.
        for (int i = -1; i <= 1; ++i) {
            QPainterPath feather;
            feather.moveTo(i * 5, -102);
            feather.quadTo(i * 10 - 2, -120, i * 14 + 4, -118 + std::abs(i) * 4);
            feather.quadTo(i * 8 + 2, -110, i * 5 + 3, -102);
            FillOutlined(p, feather, Yellow.darker(105), Outline, 2);
        }
        QPainterPath body;
        body.addEllipse(QPointF(0, -58), 52, 50);
        FillOutlined(p, body, Shade(-108, -8, Yellow.lighter(110), Yellow.darker(112)), Outline, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xf3, 0xb0));
        p.drawEllipse(QPointF(0, -34), 30, 22);
        Wing(p, QPointF(-46, -56), pose.ArmLeft, true);
        Wing(p, QPointF(46, -56), pose.ArmRight, false);
        FaceStyle face{Yellow, Outline, QColor(0xff, 0x9a, 0x7a)};
        face.EyeSpacing = 0.28;
        face.EyeSize = 0.14;
        DrawEyes(p, QPointF(0, -72), 72, pose, face);
        DrawBeak(p, QPointF(0, -58), pose);
    }

private:
    void Wing(QPainter& p, QPointF shoulder, double angle, bool left) const {
        p.save();
        p.translate(shoulder);
        p.rotate((left ? 1 : -1) * (angle * 0.9 - 10));
        QPainterPath wing;
        const double side = left ? -1 : 1;
        wing.moveTo(0, -12);
        wing.cubicTo(side * 16, -10, side * 20, 14, side * 6, 24);
        wing.cubicTo(side * 2, 16, 0, 4, 0, -12);
        FillOutlined(p, wing, Yellow.darker(110), Outline, 2.5);
        p.restore();
    }
    /// The beak opens for speech instead of lips.
    void DrawBeak(QPainter& p, QPointF c, const Pose& pose) const {
        double open = 0;
        double smile = 0;
        switch (pose.MouthState) {
            case Mouth::Rest:
                smile = 1;
                break;
            case Mouth::Smile:
                smile = 2;
                break;
            case Mouth::BigSmile:
                open = 9;
                smile = 2;
                break;
            case Mouth::Frown:
                smile = -2;
                break;
            case Mouth::O:
                open = 8;
                break;
            case Mouth::Yawn:
                open = 13;
                break;
            case Mouth::Flat:
                break;
            case Mouth::Wavy:
                smile = -1;
                open = 1;
                break;
            case Mouth::Speak0: {
                static constexpr double Openings[] = {0, 3, 6, 9, 12, 7, 4};
                open = Openings[std::clamp(pose.SpeakShape, 0, 6)];
                break;
            }
        }
        const QColor dark = Beak.darker(150);
        if (open > 0) {
            QPainterPath inside;
            inside.addEllipse(c + QPointF(0, 3 + open / 2), 9, open / 2 + 2);
            FillOutlined(p, inside, QColor(0x7a, 0x1e, 0x22), dark, 1.5);
        }
        QPainterPath lower;
        lower.moveTo(c + QPointF(-11, 2 + open));
        lower.quadTo(c + QPointF(0, 2 + open - smile * 2), c + QPointF(11, 2 + open));
        lower.quadTo(c + QPointF(0, 12 + open), c + QPointF(-11, 2 + open));
        FillOutlined(p, lower, Beak.darker(112), dark, 2);
        QPainterPath upper;
        upper.moveTo(c + QPointF(-13, 1 - smile));
        upper.quadTo(c + QPointF(0, -11), c + QPointF(13, 1 - smile));
        upper.quadTo(c + QPointF(0, 7), c + QPointF(-13, 1 - smile));
        FillOutlined(p, upper, Beak, dark, 2);
    }

    const QColor Yellow{0xff, 0xd6, 0x3a};
    const QColor Beak{0xf5, 0x8a, 0x1f};
    const QColor Outline{0x7a, 0x4d, 0x00};
};

/// A small rain cloud with puffs for hands.
class Misto final : public Design {
public:
    QString Name() const override { return QStringLiteral("Misto"); }
    QString Description() const override {
        return QStringLiteral("A soft little cloud who drifts wherever the talk goes");
    }
    // Wide for the puffs and hands when it leans into a move, tall for the cheering jump; it
    // floats, and the streaks as it moves down pass below it.
    QSize Canvas() const override { return {210, 157}; }
    double Footing() const override { return 19; }
    Voice SpeechVoice() const override { return {130, 110, 2, QStringLiteral("Dreamy")}; }
    QColor BalloonBack() const override { return QColor(0xf0, 0xf6, 0xff); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -56}; }
    double HeadSize() const override { return 66; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        static constexpr struct {
            double x, y, r;
        } Puffs[] = {{-50, -36, 26}, {-22, -64, 33}, {16, -70, 32}, {48, -46, 27},
                     {0, -32, 34},   {-30, -22, 22}, {32, -22, 22}};
        const double breathe = std::sin(pose.Extra * Pi * 2) * 1.5;
        p.setPen(Qt::NoPen);
        p.setBrush(Outline);
        for (const auto& puff : Puffs)
            p.drawEllipse(QPointF(puff.x, puff.y), puff.r + 3 + breathe, puff.r + 3);
        const QLinearGradient fill = Shade(-104, -2, QColor(0xff, 0xff, 0xff), Cloud.darker(112));
        p.setBrush(fill);
        for (const auto& puff : Puffs)
            p.drawEllipse(QPointF(puff.x, puff.y), puff.r + breathe, puff.r);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(-26, -80), 12, 7);
        // Little arms in front of the cloud, so that gestures read.
        for (const bool left : {true, false}) {
            const double side = left ? -1 : 1;
            const double angle = left ? pose.ArmLeft : pose.ArmRight;
            const QPointF hand = DrawLimb(p, QPointF(side * 52, -38), 30, 40 + angle * 0.75, left,
                                          7, Cloud, Outline);
            DrawBall(p, hand, 10, QColor(0xff, 0xff, 0xff), Outline, 2.5);
        }
        FaceStyle face{Cloud, Outline, QColor(0xff, 0xa6, 0xc4)};
        face.EyeSize = 0.14;
        DrawFace(p, QPointF(0, -54), 66, pose, face);
    }

private:
    const QColor Cloud{0xe4, 0xef, 0xfc};
    const QColor Outline{0x3f, 0x6a, 0xa8};
};

/// An acorn with a knitted-looking cap, stick arms and legs.
class Rufo final : public Design {
public:
    QString Name() const override { return QStringLiteral("Rufo"); }
    QString Description() const override {
        return QStringLiteral("A sturdy acorn from the old oak, patient and curious");
    }
    // Wide for the arms when it leans into a move, tall for the stalk in the surprised jump;
    // the feet dip below their line when it leans or slumps.
    QSize Canvas() const override { return {158, 189}; }
    double Footing() const override { return 9; }
    Voice SpeechVoice() const override { return {120, 70, 2, QStringLiteral("Deep")}; }
    QColor BalloonBack() const override { return QColor(0xfb, 0xf1, 0xe4); }
    QColor BalloonBorder() const override { return Outline; }
    QPointF HeadCentre() const override { return {0, -74}; }
    double HeadSize() const override { return 58; }

    void DrawFigure(QPainter& p, const Pose& pose) const override {
        for (const double x : {-11.0, 11.0}) {
            p.setPen(QPen(Outline, 7, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, -30), QPointF(x * 1.2, -4));
            QPainterPath foot;
            foot.addEllipse(QPointF(x * 1.2 + (x < 0 ? -3 : 3), -3), 9, 4.5);
            FillOutlined(p, foot, Stick, Outline, 2);
        }
        for (const bool left : {true, false}) {
            const double side = left ? -1 : 1;
            const QPointF hand =
                DrawLimb(p, QPointF(side * 34, -64), 26,
                         15 + (left ? pose.ArmLeft : pose.ArmRight) * 0.8, left, 4, Stick, Outline);
            DrawBall(p, hand, 5.5, Nut.lighter(110), Outline, 2);
        }
        QPainterPath nut;
        nut.moveTo(-38, -98);
        nut.cubicTo(-44, -58, -24, -26, 0, -20);
        nut.cubicTo(24, -26, 44, -58, 38, -98);
        nut.closeSubpath();
        FillOutlined(p, nut, Shade(-100, -20, Nut.lighter(112), Nut.darker(118)), Outline, 3);
        p.setPen(QPen(Nut.darker(130), 1.5));
        p.drawLine(QPointF(0, -26), QPointF(0, -20));
        // The cap with its scales, the stalk on top.
        QPainterPath cap;
        cap.moveTo(-46, -94);
        cap.cubicTo(-46, -136, 46, -136, 46, -94);
        cap.quadTo(0, -84, -46, -94);
        FillOutlined(p, cap, Cap, Outline, 3);
        p.save();
        p.setClipPath(cap);
        p.setPen(QPen(Cap.darker(135), 1.6));
        for (int i = -6; i <= 6; ++i) {
            p.drawLine(QPointF(i * 9 - 20, -84), QPointF(i * 9 + 20, -134));
            p.drawLine(QPointF(i * 9 + 20, -84), QPointF(i * 9 - 20, -134));
        }
        p.restore();
        QPainterPath stalk;
        stalk.moveTo(-3, -124);
        stalk.quadTo(-2, -136, 6 + std::sin(pose.Extra * Pi * 2) * 2, -141);
        p.setPen(QPen(Outline, 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stalk);
        p.setPen(QPen(Stick, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stalk);
        FaceStyle face{Nut, Outline, QColor(0xe8, 0x86, 0x70)};
        face.EyeSpacing = 0.27;
        face.EyeSize = 0.15;
        face.MouthDrop = 0.32;
        DrawFace(p, QPointF(0, -72), 58, pose, face);
    }

private:
    const QColor Nut{0xcf, 0x8f, 0x4c};
    const QColor Cap{0x86, 0x55, 0x2c};
    const QColor Stick{0x6a, 0x42, 0x20};
    const QColor Outline{0x3a, 0x20, 0x0c};
};

}  // namespace

std::vector<std::unique_ptr<Design>> AllDesigns() {
    std::vector<std::unique_ptr<Design>> designs;
    designs.push_back(std::make_unique<Brindle>());
    designs.push_back(std::make_unique<Kettla>());
    designs.push_back(std::make_unique<Misto>());
    designs.push_back(std::make_unique<Oolo>());
    designs.push_back(std::make_unique<Pemmi>());
    designs.push_back(std::make_unique<Rufo>());
    return designs;
}

}  // namespace parlovox::chargen
