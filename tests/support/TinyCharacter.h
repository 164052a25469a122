#pragma once

// Tiny hand-made characters for tests and the fuzzing seeds, built through the writer's model.

#include "charserver/charfile/CharacterData.h"
#include "charserver/charfile/ImageCodec.h"

#include <QByteArray>
#include <QString>

namespace parlovox::test {

namespace cf = platform::charfile;

/// Palette indices of the tiny characters: 0 transparent, 1 red, 2 green, 3 blue, 4 white.
enum TinyColour : quint8 { Clear = 0, Red = 1, Green = 2, Blue = 3, White = 4 };

/// An image from rows of digits, one digit a palette index ("0120", "3330").
inline cf::Image TinyImage(std::initializer_list<const char*> rows, bool compress) {
    QByteArray pixels;
    int width = 0;
    for (const char* row : rows) {
        const QByteArray text(row);
        width = int(text.size());
        for (const char digit : text)
            pixels.append(char(digit - '0'));
    }
    return cf::MakeImage(width, int(rows.size()), pixels, Clear, compress);
}

/// A 4×3 character named name: RestPose (two layered images, mouth overlays for every shape),
/// Wave (three frames with a branch, an exit frame and a sound, returning to RestPose), states,
/// a voice and a balloon.
inline cf::CharacterData TinyCharacter(const QString& name = QStringLiteral("Tiny"),
                                       bool compress = true) {
    cf::CharacterData c;
    c.Id = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    c.Width = 4;
    c.Height = 3;
    c.TransparentIndex = Clear;
    c.Flags = cf::FlagStandardAnimationSet;
    c.Palette = {0xFFFF00FF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    cf::VoiceInfo voice;
    voice.Speed = 160;
    voice.Pitch = 120;
    voice.HasExtra = true;
    voice.LanguageId = 0x0409;
    voice.Gender = 1;
    voice.Age = 30;
    voice.Style = QStringLiteral("Cheerful");
    c.Voice = voice;
    cf::BalloonInfo balloon;
    balloon.Lines = 3;
    balloon.CharsPerLine = 24;
    balloon.TextColor = 0xFF102030;
    balloon.BackColor = 0xFFFFFFE1;
    balloon.BorderColor = 0xFF405060;
    balloon.FontName = QStringLiteral("DejaVu Sans");
    balloon.FontHeight = -12;
    balloon.FontWeight = 700;
    balloon.Italic = true;
    c.Balloon = balloon;
    c.Localized = {{0x0409, name, QStringLiteral("A tiny test character"), QString()},
                   {0x0407, QStringLiteral("Winzig"), QStringLiteral("Klein"), QString()}};
    c.States = {
        {QStringLiteral("SPEAKING"), {QStringLiteral("RESTPOSE")}},
        {QStringLiteral("IDLINGLEVEL1"), {QStringLiteral("RESTPOSE"), QStringLiteral("WAVE")}}};

    // 0: a body of two rows; 1: a red bar; 2: a green dot; 3: empty; 4..10: mouths.
    c.Images.append(TinyImage({"3333", "3003"}, compress));
    c.Images.append(TinyImage({"111"}, compress));
    c.Images.append(TinyImage({"2"}, compress));
    cf::Image empty;
    empty.Empty = true;
    c.Images.append(empty);
    for (int mouth = 0; mouth < cf::MouthShapeCount; ++mouth) {
        const char digit[2] = {char('0' + (mouth % 4) + 1), 0};
        c.Images.append(TinyImage({digit}, compress));
    }
    c.Sounds.append({cf::Blob::Of(QByteArrayLiteral("RIFF\x04\0\0\0WAVE"))});

    cf::Animation rest;
    rest.Name = QStringLiteral("RestPose");
    rest.TransitionType = quint8(cf::Transition::None);
    cf::Frame still;
    // The bar on top of the body, shifted one pixel down.
    still.Images = {{1, 0, 1}, {0, 0, 1}};
    still.Duration = 20;
    for (int mouth = 0; mouth < cf::MouthShapeCount; ++mouth) {
        still.Mouths.append(
            {quint8(mouth), mouth == cf::MouthWide4, quint32(4 + mouth), 2, 0, 2, 0});
    }
    rest.Frames = {still};
    c.Animations.append(rest);

    cf::Animation wave;
    wave.Name = QStringLiteral("Wave");
    wave.TransitionType = quint8(cf::Transition::ReturnAnimation);
    wave.ReturnAnimation = QStringLiteral("RestPose");
    cf::Frame a;
    a.Images = {{2, -1, -1}, {0, 0, 1}, {3, 0, 0}};
    a.Sound = 0;
    a.Duration = 5;
    cf::Frame b;
    b.Images = {{2, 3, 2}, {99, 0, 0}};  // 99: an image the file lacks
    b.Duration = 0;
    b.ExitFrame = 2;
    b.Branches = {{0, 40}, {2, 35}};
    cf::Frame end;
    end.ExitFrame = cf::ExitEnds;
    wave.Frames = {a, b, end};
    c.Animations.append(wave);
    return c;
}

}  // namespace parlovox::test
