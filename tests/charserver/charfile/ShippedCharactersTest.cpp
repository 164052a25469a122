// The characters the build draws into the program folder: complete, distinct, readable and
// drawn whole within their frames.

#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/FrameComposer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace parlovox::platform::charfile {
namespace {

using namespace Qt::StringLiterals;

QStringList ShippedFiles() {
    const QDir folder(QStringLiteral(PARLOVOX_PROGRAM_FOLDER "/agent/msagent/chars"));
    QStringList files;
    for (const QString& name : folder.entryList({u"*.acs"_s}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

/// The height of what a frame shows.
int FigureHeight(const QImage& frame) {
    int top = -1, bottom = -1;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(frame.pixel(x, y)) == 0) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

/// The outer edges of a frame with an opaque pixel on them. The generator draws on a canvas of
/// the character's size, so a limb or prop that reaches past it is cut off straight along the
/// edge; a whole figure leaves the outermost rows and columns transparent.
QStringList EdgesTouched(const QImage& frame) {
    const int right = frame.width() - 1;
    const int bottom = frame.height() - 1;
    const auto opaque = [&frame](int x, int y) { return qAlpha(frame.pixel(x, y)) != 0; };
    bool left = false, top = false, atRight = false, atBottom = false;
    for (int x = 0; x <= right; ++x) {
        top = top || opaque(x, 0);
        atBottom = atBottom || opaque(x, bottom);
    }
    for (int y = 0; y <= bottom; ++y) {
        left = left || opaque(0, y);
        atRight = atRight || opaque(right, y);
    }
    QStringList edges;
    for (const auto& [touched, name] :
         {std::pair{left, u"left"_s}, std::pair{top, u"top"_s}, std::pair{atRight, u"right"_s},
          std::pair{atBottom, u"bottom"_s}}) {
        if (touched) edges << name;
    }
    return edges;
}

TEST(ShippedCharacters, AtLeastSixEachNamedAsItsFileWithItsOwnVoiceAndPicture) {
    const QStringList files = ShippedFiles();
    ASSERT_GE(files.size(), 6);
    QSet<QString> voices;
    QSet<QString> ids;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const CharacterData c = ReadCharacterFile(file);
        // The stored name is the file name: the loader sees the character as in use.
        EXPECT_EQ(c.NameFor(0x0409), QFileInfo(file).completeBaseName());
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(PARLOVOX_PROGRAM_FOLDER "/CharPics/") +
                                      QFileInfo(file).completeBaseName() + u".gif"_s));
        ASSERT_TRUE(c.Voice);
        EXPECT_EQ(c.Voice->LanguageId, 0x0409);
        voices.insert(u"%1/%2"_s.arg(c.Voice->Pitch).arg(c.Voice->Speed));
        ASSERT_TRUE(c.Balloon);
        ids.insert(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(c.Id.data()), 16).toHex()));
        const qsizetype rest = c.FindAnimation(u"RestPose");
        ASSERT_GE(rest, 0);
        const int height = FigureHeight(ComposeFrame(c, rest, 0));
        EXPECT_GE(height, 100);
        EXPECT_LE(height, 160);
    }
    EXPECT_EQ(voices.size(), files.size());
    EXPECT_EQ(ids.size(), files.size());
}

TEST(ShippedCharacters, HaveTheStatesAndAnimationsTheProgramPlays) {
    const QStringList states = {
        u"Showing"_s,      u"Hiding"_s,     u"Speaking"_s,    u"IdlingLevel1"_s, u"IdlingLevel2"_s,
        u"IdlingLevel3"_s, u"MovingLeft"_s, u"MovingRight"_s, u"MovingUp"_s,     u"MovingDown"_s};
    const QStringList expressive = {
        u"sad"_s,   u"pleased"_s, u"uncertain"_s,    u"surprised"_s, u"confused"_s,
        u"alert"_s, u"explain"_s, u"congratulate"_s, u"decline"_s,   u"StartListening"_s};
    const QStringList others = {u"Show"_s,      u"Hide"_s,    u"RestPose"_s, u"Blink"_s,
                                u"Idle1_1"_s,   u"Idle2_1"_s, u"Idle3_1"_s,  u"MoveLeft"_s,
                                u"MoveRight"_s, u"MoveUp"_s,  u"MoveDown"_s};
    for (const QString& file : ShippedFiles()) {
        SCOPED_TRACE(file.toStdString());
        const CharacterData c = ReadCharacterFile(file);
        for (const QString& name : states) {
            const State* state = c.FindState(name);
            ASSERT_NE(state, nullptr) << name.toStdString();
            for (const QString& animation : state->Animations)
                EXPECT_GE(c.FindAnimation(animation), 0) << animation.toStdString();
        }
        for (const QString& name : others)
            EXPECT_GE(c.FindAnimation(name), 0) << name.toStdString();
        for (const QString& name : expressive) {
            const qsizetype index = c.FindAnimation(name);
            ASSERT_GE(index, 0) << name.toStdString();
            const Animation& animation = c.Animations[index];
            // Several frames, back to the rest pose through a return animation, and the last
            // frame can speak.
            EXPECT_GE(animation.Frames.size(), 3) << name.toStdString();
            EXPECT_EQ(animation.TransitionType, quint8(Transition::ReturnAnimation));
            EXPECT_GE(c.FindAnimation(animation.ReturnAnimation), 0) << name.toStdString();
            EXPECT_EQ(animation.Frames.last().Mouths.size(), MouthShapeCount) << name.toStdString();
        }
        // Every mouth shape changes the rest pose, each differently.
        const qsizetype rest = c.FindAnimation(u"RestPose");
        QSet<QByteArray> mouths;
        for (int mouth = 0; mouth < MouthShapeCount; ++mouth) {
            const QImage speaking = ComposeFrame(c, rest, 0, mouth);
            mouths.insert(QByteArray(reinterpret_cast<const char*>(speaking.constBits()),
                                     speaking.sizeInBytes()));
        }
        EXPECT_EQ(mouths.size(), MouthShapeCount);
    }
}

// Every frame of every animation, as the program draws it, and with each mouth the frame can
// speak with. Nothing is meant to touch the frame's edge, the bottom one included: the feet and
// the pot stand above it with room for a figure that leans, slumps or reaches below its feet.
TEST(ShippedCharacters, NoFrameIsCutOffByTheFrameEdge) {
    const QStringList files = ShippedFiles();
    ASSERT_FALSE(files.isEmpty());
    QStringList clipped;
    for (const QString& file : files) {
        const CharacterData c = ReadCharacterFile(file);
        const QString character = QFileInfo(file).completeBaseName();
        for (qsizetype a = 0; a < c.Animations.size(); ++a) {
            const Animation& animation = c.Animations[a];
            for (qsizetype f = 0; f < animation.Frames.size(); ++f) {
                QList<int> mouths{NoMouth};
                for (const MouthOverlay& overlay : animation.Frames[f].Mouths)
                    mouths << overlay.Mouth;
                for (const int mouth : mouths) {
                    const QStringList edges = EdgesTouched(ComposeFrame(c, a, f, mouth));
                    if (edges.isEmpty()) continue;
                    const QString with = mouth == NoMouth ? QString() : u" mouth %1"_s.arg(mouth);
                    clipped << u"%1 %2 frame %3%4: %5"_s.arg(character, animation.Name)
                                   .arg(f)
                                   .arg(with, edges.join(u", "_s));
                }
            }
        }
    }
    EXPECT_TRUE(clipped.isEmpty()) << "cut off at the frame's edge:\n"
                                   << clipped.join(u'\n').toStdString();
}

}  // namespace
}  // namespace parlovox::platform::charfile
