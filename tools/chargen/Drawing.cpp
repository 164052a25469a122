#include "Drawing.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace parlovox::chargen {
namespace {

constexpr double Pi = std::numbers::pi;
const QColor Ink(0x24, 0x1c, 0x1c);
const QColor MouthDark(0x5a, 0x16, 0x22);
const QColor Tongue(0xe8, 0x6a, 0x7a);

QPen Stroke(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Eye(QPainter& p, QPointF c, double r, const Pose& pose, const FaceStyle& style, bool left) {
    const Eyes state = pose.EyeState;
    p.setBrush(Qt::NoBrush);
    if (state == Eyes::Closed) {
        p.setPen(Stroke(Ink, r * 0.32));
        QPainterPath lid;
        lid.moveTo(c + QPointF(-r, -r * 0.1));
        lid.quadTo(c + QPointF(0, r * 0.65), c + QPointF(r, -r * 0.1));
        p.drawPath(lid);
        return;
    }
    if (state == Eyes::Happy) {
        p.setPen(Stroke(Ink, r * 0.34));
        QPainterPath arc;
        arc.moveTo(c + QPointF(-r, r * 0.35));
        arc.quadTo(c + QPointF(0, -r * 0.9), c + QPointF(r, r * 0.35));
        p.drawPath(arc);
        return;
    }
    const double scale = state == Eyes::Wide ? 1.18 : 1.0;
    const double rx = r * 0.86 * scale;
    const double ry = r * 1.08 * scale;
    p.setPen(Stroke(style.Outline, std::max(1.2, r * 0.18)));
    p.setBrush(Qt::white);
    p.drawEllipse(c, rx, ry);
    const double pupil = state == Eyes::Wide ? r * 0.38 : r * 0.52;
    double lookY = pose.LookY;
    if (state == Eyes::Sad) lookY = std::max(lookY, 0.5);
    const QPointF pc =
        c + QPointF(pose.LookX * (rx - pupil) * 0.9,
                    lookY * (ry - pupil) * 0.8 + (state == Eyes::Half ? r * 0.2 : 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(pc, pupil, pupil * 1.1);
    p.setBrush(Qt::white);
    p.drawEllipse(pc + QPointF(-pupil * 0.35, -pupil * 0.4), pupil * 0.35, pupil * 0.35);
    if (state == Eyes::Half || state == Eyes::Sad) {
        // An eyelid over the upper part: straight for half-closed, slanted when sad.
        QPainterPath lid;
        const double inner = state == Eyes::Sad ? -ry * 0.55 : -ry * 0.05;
        const double outer = state == Eyes::Sad ? -ry * 0.05 : -ry * 0.05;
        const double yl = left ? outer : inner;
        const double yr = left ? inner : outer;
        lid.moveTo(c + QPointF(-rx * 1.3, -ry * 1.4));
        lid.lineTo(c + QPointF(rx * 1.3, -ry * 1.4));
        lid.lineTo(c + QPointF(rx * 1.3, yr));
        lid.lineTo(c + QPointF(-rx * 1.3, yl));
        lid.closeSubpath();
        QPainterPath eye;
        eye.addEllipse(c, rx + r * 0.1, ry + r * 0.1);
        p.setBrush(style.Skin);
        p.drawPath(lid.intersected(eye));
        p.setPen(Stroke(style.Outline, std::max(1.2, r * 0.2)));
        p.drawLine(c + QPointF(-rx, yl + (yr - yl) * 0.0), c + QPointF(rx, yr));
    }
}

void Brow(QPainter& p, QPointF eye, double r, Brows state, bool left) {
    // Heights of the inner and outer end above the eye, in eye radii.
    double inner = 1.55, outer = 1.45;
    switch (state) {
        case Brows::Neutral:
            break;
        case Brows::Raised:
            inner = outer = 1.95;
            break;
        case Brows::Sad:
            inner = 1.95, outer = 1.3;
            break;
        case Brows::Angry:
            inner = 1.15, outer = 1.7;
            break;
        case Brows::Skeptic:
            inner = left ? 1.95 : 1.3;
            outer = left ? 2.0 : 1.35;
            break;
    }
    const double dir = left ? 1.0 : -1.0;  // towards the nose
    p.setPen(Stroke(Ink, r * 0.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath brow;
    brow.moveTo(eye + QPointF(-dir * r * 0.9, -r * outer));
    brow.quadTo(eye + QPointF(0, -r * (std::max(inner, outer) + 0.25)),
                eye + QPointF(dir * r * 0.9, -r * inner));
    p.drawPath(brow);
}

void Star(QPainter& p, QPointF c, double r, const QColor& colour, double turn) {
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double a = turn + i * Pi / 4;
        const double rr = (i % 2 == 0) ? r : r * 0.38;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    FillOutlined(p, star, colour, colour.darker(170), 1.2);
}

void Drop(QPainter& p, QPointF tip, double size, const QColor& colour) {
    QPainterPath drop;
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(size * 0.9, size * 1.1), tip + QPointF(size * 0.7, size * 1.9),
                 tip + QPointF(0, size * 1.9));
    drop.cubicTo(tip + QPointF(-size * 0.7, size * 1.9), tip + QPointF(-size * 0.9, size * 1.1),
                 tip);
    FillOutlined(p, drop, colour, colour.darker(160), 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(tip + QPointF(-size * 0.2, size * 1.2), size * 0.18, size * 0.25);
}

}  // namespace

void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                  double width) {
    p.setPen(Stroke(outline, width));
    p.setBrush(fill);
    p.drawPath(path);
}

void DrawBall(QPainter& p, QPointF centre, double radius, const QColor& fill, const QColor& outline,
              double outlineWidth) {
    p.setPen(Stroke(outline, outlineWidth));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

QPointF DrawLimb(QPainter& p, QPointF shoulder, double length, double angle, bool left,
                 double thickness, const QColor& fill, const QColor& outline) {
    const double a = angle * Pi / 180.0;
    const double side = left ? -1.0 : 1.0;
    const QPointF end = shoulder + QPointF(side * std::sin(a) * length, std::cos(a) * length);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(outline, thickness + 4));
    p.drawLine(shoulder, end);
    p.setPen(Stroke(fill, thickness));
    p.drawLine(shoulder, end);
    return end;
}

void DrawEyes(QPainter& p, QPointF centre, double size, const Pose& pose, const FaceStyle& style) {
    const double r = size * style.EyeSize;
    const QPointF left = centre + QPointF(-size * style.EyeSpacing, 0);
    const QPointF right = centre + QPointF(size * style.EyeSpacing, 0);
    if (style.Cheek.isValid()) {
        p.setPen(Qt::NoPen);
        QColor cheek = style.Cheek;
        cheek.setAlpha(pose.EyeState == Eyes::Happy || pose.MouthState == Mouth::BigSmile ? 255
                                                                                          : 200);
        p.setBrush(cheek);
        for (const QPointF& eye : {left, right}) {
            const double dx = eye.x() < centre.x() ? -r * 0.5 : r * 0.5;
            p.drawEllipse(eye + QPointF(dx, r * 1.75), r * 0.75, r * 0.45);
        }
    }
    Eye(p, left, r, pose, style, true);
    Eye(p, right, r, pose, style, false);
    if (style.BrowsShown) {
        Brow(p, left, r, pose.BrowState, true);
        Brow(p, right, r, pose.BrowState, false);
    }
}

void DrawMouth(QPainter& p, QPointF c, double w, const Pose& pose, const FaceStyle& style) {
    (void)style;
    const double h = w * 0.5;
    p.setBrush(Qt::NoBrush);
    const QPen line = Stroke(Ink, std::max(1.6, w * 0.09));
    QPainterPath path;
    const auto openMouth = [&](double width, double height, bool tongue) {
        QPainterPath m;
        m.addEllipse(c + QPointF(0, height * 0.3), width / 2, height / 2);
        p.setPen(Stroke(Ink, std::max(1.4, w * 0.08)));
        p.setBrush(MouthDark);
        p.drawPath(m);
        if (tongue && height > w * 0.25) {
            p.save();
            p.setClipPath(m);
            p.setPen(Qt::NoPen);
            p.setBrush(Tongue);
            p.drawEllipse(c + QPointF(0, height * 0.3 + height * 0.45), width * 0.3, height * 0.35);
            p.restore();
        }
    };
    switch (pose.MouthState) {
        case Mouth::Rest:
            path.moveTo(c + QPointF(-w * 0.32, -h * 0.05));
            path.quadTo(c + QPointF(0, h * 0.35), c + QPointF(w * 0.32, -h * 0.05));
            p.setPen(line);
            p.drawPath(path);
            return;
        case Mouth::Smile:
            path.moveTo(c + QPointF(-w * 0.5, -h * 0.25));
            path.quadTo(c + QPointF(0, h * 0.75), c + QPointF(w * 0.5, -h * 0.25));
            p.setPen(line);
            p.drawPath(path);
            return;
        case Mouth::BigSmile: {
            QPainterPath m;
            m.moveTo(c + QPointF(-w * 0.5, -h * 0.2));
            m.quadTo(c + QPointF(0, -h * 0.05), c + QPointF(w * 0.5, -h * 0.2));
            m.quadTo(c + QPointF(0, h * 1.6), c + QPointF(-w * 0.5, -h * 0.2));
            p.setPen(Stroke(Ink, std::max(1.4, w * 0.08)));
            p.setBrush(MouthDark);
            p.drawPath(m);
            p.save();
            p.setClipPath(m);
            p.setPen(Qt::NoPen);
            p.setBrush(Tongue);
            p.drawEllipse(c + QPointF(0, h * 0.85), w * 0.28, h * 0.35);
            p.restore();
            return;
        }
        case Mouth::Frown:
            path.moveTo(c + QPointF(-w * 0.38, h * 0.35));
            path.quadTo(c + QPointF(0, -h * 0.45), c + QPointF(w * 0.38, h * 0.35));
            p.setPen(line);
            p.drawPath(path);
            return;
        case Mouth::O:
            openMouth(w * 0.42, h * 0.85, false);
            return;
        case Mouth::Yawn:
            openMouth(w * 0.6, h * 1.3, true);
            return;
        case Mouth::Flat:
            p.setPen(line);
            p.drawLine(c + QPointF(-w * 0.3, h * 0.1), c + QPointF(w * 0.3, h * 0.1));
            return;
        case Mouth::Wavy:
            path.moveTo(c + QPointF(-w * 0.4, h * 0.1));
            path.cubicTo(c + QPointF(-w * 0.2, -h * 0.3), c + QPointF(-w * 0.05, h * 0.45),
                         c + QPointF(w * 0.1, h * 0.1));
            path.cubicTo(c + QPointF(w * 0.2, -h * 0.15), c + QPointF(w * 0.3, h * 0.3),
                         c + QPointF(w * 0.4, h * 0.0));
            p.setPen(line);
            p.drawPath(path);
            return;
        case Mouth::Speak0:
            switch (pose.SpeakShape) {
                case 0:
                    path.moveTo(c + QPointF(-w * 0.3, 0));
                    path.quadTo(c + QPointF(0, h * 0.25), c + QPointF(w * 0.3, 0));
                    p.setPen(line);
                    p.drawPath(path);
                    return;
                case 1:
                    openMouth(w * 0.55, h * 0.35, false);
                    return;
                case 2:
                    openMouth(w * 0.62, h * 0.6, true);
                    return;
                case 3:
                    openMouth(w * 0.68, h * 0.85, true);
                    return;
                case 4:
                    openMouth(w * 0.72, h * 1.15, true);
                    return;
                case 5:
                    openMouth(w * 0.48, h * 0.75, true);
                    return;
                default:
                    openMouth(w * 0.3, h * 0.55, false);
                    return;
            }
    }
}

void DrawFace(QPainter& p, QPointF centre, double size, const Pose& pose, const FaceStyle& style) {
    DrawEyes(p, centre, size, pose, style);
    DrawMouth(p, centre + QPointF(0, size * style.MouthDrop), size * style.MouthWidth, pose, style);
}

void DrawProp(QPainter& p, QPointF head, double s, const Pose& pose) {
    const double phase = pose.PropPhase;
    const QPointF side = head + QPointF(s * 0.62, -s * 0.45);
    switch (pose.PropKind) {
        case Prop::None:
            return;
        case Prop::Question: {
            const QPointF c = side + QPointF(0, -phase * 3);
            QPainterPath q;
            q.moveTo(c + QPointF(-s * 0.1, -s * 0.12));
            q.cubicTo(c + QPointF(-s * 0.1, -s * 0.3), c + QPointF(s * 0.16, -s * 0.3),
                      c + QPointF(s * 0.14, -s * 0.12));
            q.cubicTo(c + QPointF(s * 0.12, -s * 0.02), c + QPointF(0, -s * 0.02),
                      c + QPointF(0, s * 0.08));
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(QColor(0x1d, 0x3f, 0x8f), s * 0.08 + 2));
            p.drawPath(q);
            p.setPen(Stroke(QColor(0x4a, 0x8c, 0xf0), s * 0.08));
            p.drawPath(q);
            DrawBall(p, c + QPointF(0, s * 0.2), s * 0.05, QColor(0x4a, 0x8c, 0xf0),
                     QColor(0x1d, 0x3f, 0x8f), 1.5);
            return;
        }
        case Prop::Exclaim: {
            const QPointF c = side + QPointF(0, -phase * 4);
            QPainterPath bar;
            bar.moveTo(c + QPointF(-s * 0.07, -s * 0.3));
            bar.lineTo(c + QPointF(s * 0.07, -s * 0.3));
            bar.lineTo(c + QPointF(s * 0.03, s * 0.08));
            bar.lineTo(c + QPointF(-s * 0.03, s * 0.08));
            bar.closeSubpath();
            FillOutlined(p, bar, QColor(0xff, 0x3b, 0x30), QColor(0x80, 0x10, 0x10), 1.5);
            DrawBall(p, c + QPointF(0, s * 0.19), s * 0.055, QColor(0xff, 0x3b, 0x30),
                     QColor(0x80, 0x10, 0x10), 1.5);
            return;
        }
        case Prop::Sparkles: {
            const QColor gold(0xff, 0xd7, 0x2e);
            const QColor pink(0xff, 0x8a, 0xd8);
            const double t = phase * Pi * 2;
            Star(p, head + QPointF(-s * 0.8, -s * 0.2 - 4 * std::sin(t)), s * 0.1 + 2 * std::sin(t),
                 gold, t * 0.3);
            Star(p, head + QPointF(s * 0.8, -s * 0.45 + 4 * std::sin(t)), s * 0.12, pink, -t * 0.3);
            Star(p, head + QPointF(s * 0.5, -s * 0.85), s * 0.08 + 2 * std::cos(t), gold, t * 0.5);
            return;
        }
        case Prop::Tear:
            Drop(p, head + QPointF(-s * 0.3, s * 0.1 + phase * s * 0.3), std::max(4.0, s * 0.09),
                 QColor(0x2f, 0x9b, 0xf5));
            return;
        case Prop::Sweat:
            Drop(p, head + QPointF(s * 0.45, -s * 0.35 + phase * s * 0.12), s * 0.09,
                 QColor(0x9a, 0xdc, 0xff));
            return;
        case Prop::Zzz: {
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i) {
                const double k = std::fmod(phase + i / 3.0, 1.0);
                const double z = s * (0.1 + 0.08 * k);
                const QPointF c = head + QPointF(s * (0.45 + 0.35 * k), -s * (0.35 + 0.5 * k));
                QPainterPath path;
                path.moveTo(c + QPointF(-z, -z));
                path.lineTo(c + QPointF(z, -z));
                path.lineTo(c + QPointF(-z, z));
                path.lineTo(c + QPointF(z, z));
                p.setPen(Stroke(QColor(0x2a, 0x2a, 0x60), 4.5));
                p.drawPath(path);
                p.setPen(Stroke(QColor(0x9c, 0xa8, 0xff), 2.2));
                p.drawPath(path);
            }
            return;
        }
        case Prop::Dots:
            for (int i = 0; i < 3; ++i) {
                const double r = s * (0.04 + 0.025 * i);
                DrawBall(p, head + QPointF(s * (0.45 + 0.15 * i), -s * (0.45 + 0.17 * i)), r,
                         QColor(0xf4, 0xf4, 0xff), QColor(0x55, 0x55, 0x77), 1.5);
            }
            return;
        case Prop::Streaks: {
            const double dir = pose.Lean >= 0 ? -1.0 : 1.0;  // behind the movement
            p.setPen(Stroke(QColor(0x88, 0x88, 0x99), 2.5));
            for (int i = 0; i < 3; ++i) {
                const double y = head.y() + s * (0.1 + 0.45 * i);
                const double x = head.x() + dir * s * (0.75 + 0.1 * i);
                const double len = s * (0.25 + 0.1 * std::sin(phase * Pi * 2 + i));
                p.drawLine(QPointF(x, y), QPointF(x + dir * len, y));
            }
            return;
        }
        case Prop::Cross: {
            const QPointF c = side;
            const double r = s * 0.13;
            for (const QPen& pen :
                 {Stroke(QColor(0x70, 0x0c, 0x0c), 7.0), Stroke(QColor(0xf0, 0x40, 0x40), 4.0)}) {
                p.setPen(pen);
                p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
                p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
            }
            return;
        }
        case Prop::Notes: {
            const double k = phase;
            const QPointF c = side + QPointF(-s * 0.05 + s * 0.1 * k, s * 0.1 - s * 0.25 * k);
            p.setPen(Stroke(QColor(0x20, 0x20, 0x40), 2.5));
            p.drawLine(c + QPointF(s * 0.06, 0), c + QPointF(s * 0.06, -s * 0.25));
            p.drawLine(c + QPointF(s * 0.06, -s * 0.25), c + QPointF(s * 0.16, -s * 0.2));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x20, 0x20, 0x40));
            p.drawEllipse(c, s * 0.075, s * 0.055);
            return;
        }
    }
}

}  // namespace parlovox::chargen
