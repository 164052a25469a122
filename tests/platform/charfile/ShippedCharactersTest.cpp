// The characters the build draws into the program folder: complete, distinct and readable.

#include "platform/agent/charfile/CharFileReader.h"
#include "platform/agent/charfile/FrameComposer.h"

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

}  // namespace
}  // namespace parlovox::platform::charfile
