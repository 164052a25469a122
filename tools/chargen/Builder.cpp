#include "Builder.h"

#include "Animations.h"
#include "Drawing.h"
#include "Palette.h"
#include "charserver/charfile/ImageCodec.h"

#include <QHash>
#include <QPainter>
#include <QRect>
#include <QUuid>

#include <cmath>

namespace parlovox::chargen {
namespace {

namespace cf = platform::charfile;

constexpr quint16 UsEnglish = 0x0409;

/// Palette indices of a whole frame.
struct Indexed {
    int Width = 0;
    int Height = 0;
    QByteArray Pixels;

    [[nodiscard]] quint8 At(int x, int y) const { return quint8(Pixels[qsizetype(y) * Width + x]); }
    [[nodiscard]] QByteArray Crop(const QRect& r) const {
        QByteArray out;
        out.reserve(qsizetype(r.width()) * r.height());
        for (int y = r.top(); y <= r.bottom(); ++y)
            out.append(Pixels.constData() + qsizetype(y) * Width + r.left(), r.width());
        return out;
    }
    [[nodiscard]] QRect Opaque() const {
        QRect box;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (At(x, y) != Palette::Transparent) box = box.united(QRect(x, y, 1, 1));
            }
        }
        return box;
    }
};

/// Stores images once each.
class ImageStore {
public:
    explicit ImageStore(QList<cf::Image>& images) : m_images(images) {}

    quint32 Add(int width, int height, const QByteArray& pixels) {
        QByteArray key =
            QByteArray::number(width) + 'x' + QByteArray::number(height) + ':' + pixels;
        const auto found = m_known.constFind(key);
        if (found != m_known.cend()) return *found;
        const quint32 index = quint32(m_images.size());
        m_images.append(cf::MakeImage(width, height, pixels, Palette::Transparent, true));
        m_known.insert(std::move(key), index);
        return index;
    }

private:
    QList<cf::Image>& m_images;
    QHash<QByteArray, quint32> m_known;
};

Pose Speaking(Pose pose, int shape) {
    pose.MouthState = Mouth::Speak0;
    pose.SpeakShape = shape;
    return pose;
}

cf::Guid GuidOf(const QString& name) {
    static const QUuid Namespace(QStringLiteral("{6f0d2c7e-5a41-4c1b-9a5e-0b7c2d9e4f11}"));
    const QUuid id = QUuid::createUuidV5(Namespace, name);
    cf::Guid guid{};
    for (int i = 0; i < 4; ++i)
        guid[size_t(i)] = quint8(id.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i)
        guid[size_t(4 + i)] = quint8(id.data2 >> (8 * i));
    for (int i = 0; i < 2; ++i)
        guid[size_t(6 + i)] = quint8(id.data3 >> (8 * i));
    for (int i = 0; i < 8; ++i)
        guid[size_t(8 + i)] = id.data4[i];
    return guid;
}

cf::Rgb Opaque(const QColor& colour) {
    return 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
}

}  // namespace

QImage Render(const Design& design, const Pose& pose) {
    QImage canvas(design.Canvas(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!pose.Visible) return canvas;
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(canvas.width() / 2.0 + pose.BodyX, canvas.height() - design.Footing() + pose.BodyY);
    p.rotate(pose.Lean);
    p.scale(pose.Scale / std::sqrt(pose.Stretch), pose.Scale * pose.Stretch);
    design.DrawFigure(p, pose);
    const QPointF head = p.transform().map(design.HeadCentre());
    p.resetTransform();
    if (pose.Scale > 0.5) DrawProp(p, head, design.HeadSize(), pose);
    return canvas;
}

BuiltCharacter Build(const Design& design) {
    const std::vector<AnimationSpec> specs = StandardAnimations();
    const QSize size = design.Canvas();

    // The palette from every frame and every mouth of the rest pose.
    Palette palette;
    for (const AnimationSpec& spec : specs) {
        for (const FrameSpec& frame : spec.Frames)
            palette.Count(Render(design, frame.Look));
    }
    for (int shape = 0; shape < cf::MouthShapeCount; ++shape)
        palette.Count(Render(design, Speaking(Pose{}, shape)));
    palette.Choose();
    const auto draw = [&](const Pose& pose) {
        return Indexed{size.width(), size.height(), palette.Map(Render(design, pose))};
    };

    BuiltCharacter built;
    cf::CharacterData& c = built.Data;
    c.Id = GuidOf(design.Name());
    c.Width = quint16(size.width());
    c.Height = quint16(size.height());
    c.TransparentIndex = Palette::Transparent;
    c.Flags = cf::FlagBalloonSizeToText;
    built.Colours = palette.Colours();
    for (const QRgb colour : built.Colours)
        c.Palette.append(0xFF000000u | (colour & 0xFFFFFFu));
    const Voice voice = design.SpeechVoice();
    cf::VoiceInfo v;
    v.Speed = voice.Speed;
    v.Pitch = voice.Pitch;
    v.HasExtra = true;
    v.LanguageId = UsEnglish;
    v.Gender = voice.Gender;
    v.Age = 30;
    v.Style = voice.Style;
    c.Voice = v;
    cf::BalloonInfo balloon;
    balloon.Lines = 2;
    balloon.CharsPerLine = 28;
    balloon.TextColor = 0xFF202020;
    balloon.BackColor = Opaque(design.BalloonBack());
    balloon.BorderColor = Opaque(design.BalloonBorder());
    balloon.FontName = QStringLiteral("DejaVu Sans");
    balloon.FontHeight = -13;
    balloon.FontWeight = 400;
    c.Balloon = balloon;
    c.Localized = {{UsEnglish, design.Name(), design.Description(), QString()}};
    for (const StateSpec& state : StandardStates())
        c.States.append({state.Name, state.Animations});

    ImageStore images(c.Images);
    for (const AnimationSpec& spec : specs) {
        cf::Animation animation;
        animation.Name = spec.Name;
        animation.TransitionType = quint8(spec.Transition);
        animation.ReturnAnimation = spec.Return;
        for (const FrameSpec& frameSpec : spec.Frames) {
            cf::Frame frame;
            frame.Duration = quint16(frameSpec.Duration);
            frame.ExitFrame = qint16(frameSpec.ExitFrame);
            for (const auto& [target, percent] : frameSpec.Branches)
                frame.Branches.append({quint16(target), quint16(percent)});
            const Indexed base = draw(frameSpec.Look);
            const QRect box = base.Opaque();
            if (!box.isEmpty()) {
                const quint32 index = images.Add(box.width(), box.height(), base.Crop(box));
                frame.Images.append({index, qint16(box.x()), qint16(box.y())});
            }
            if (frameSpec.Mouths && frameSpec.Look.Visible) {
                std::vector<Indexed> mouths;
                QRect changed;
                for (int shape = 0; shape < cf::MouthShapeCount; ++shape) {
                    mouths.push_back(draw(Speaking(frameSpec.Look, shape)));
                    for (int y = 0; y < size.height(); ++y) {
                        for (int x = 0; x < size.width(); ++x) {
                            if (mouths.back().At(x, y) != base.At(x, y))
                                changed = changed.united(QRect(x, y, 1, 1));
                        }
                    }
                }
                changed = changed.adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(), size));
                for (int shape = 0; !changed.isEmpty() && shape < cf::MouthShapeCount; ++shape) {
                    const quint32 index = images.Add(changed.width(), changed.height(),
                                                     mouths[size_t(shape)].Crop(changed));
                    const QPoint centre = changed.center();
                    frame.Mouths.append({quint8(shape), false, index, qint16(changed.x()),
                                         qint16(changed.y()), quint16(centre.x()),
                                         quint16(centre.y())});
                }
            }
            animation.Frames.append(frame);
        }
        c.Animations.append(std::move(animation));
    }
    built.Picture = draw(Pose{}).Pixels;
    return built;
}

}  // namespace parlovox::chargen
