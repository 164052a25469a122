#include "charserver/charfile/CharFileWriter.h"
#include "platform/PlatformError.h"
#include "platform/agent/null/NullAgent.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::platform {
namespace {

using namespace Qt::StringLiterals;

class NullAgentTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    NullAgent agent;

    QString Write(const QString& file, charfile::CharacterData character) {
        const QString path = folder.Path(file);
        charfile::WriteCharacterFile(character, path);
        return path;
    }
};

TEST_F(NullAgentTest, TheCharacterHasTheNameAndSizeStoredInItsFile) {
    charfile::CharacterData character = test::TinyCharacter(u"Alpha"_s);
    character.Width = 120;
    character.Height = 144;
    // The file name is not the stored name: the stored one counts.
    agent.Load(u"ann@x"_s, Write(u"alpha.acs"_s, character));
    const auto loaded = agent.Character(u"ann@x"_s);
    EXPECT_EQ(loaded->Name(), u"Alpha"_s);
    EXPECT_EQ(loaded->Width(), 120);
    EXPECT_EQ(loaded->Height(), 144);
}

TEST_F(NullAgentTest, ANameIsChosenForUsEnglish) {
    charfile::CharacterData character = test::TinyCharacter(u"Alpha"_s);
    character.Localized.prepend({0x0401, u"Arabic name"_s, {}, {}});
    agent.Load(u"ann@x"_s, Write(u"alpha.acs"_s, character));
    EXPECT_EQ(agent.Character(u"ann@x"_s)->Name(), u"Alpha"_s);
}

QStringList consoleLines;

void KeepConsoleLines(QtMsgType, const QMessageLogContext&, const QString& message) {
    consoleLines.append(message);
}

TEST_F(NullAgentTest, ADamagedFileDoesNotLoad) {
    QByteArray bytes = charfile::WriteCharacter(test::TinyCharacter());
    bytes.chop(10);
    QFile file(folder.Path(u"broken.acs"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    consoleLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepConsoleLines);
    EXPECT_THROW(agent.Load(u"ann@x"_s, file.fileName()), PlatformError);
    qInstallMessageHandler(previous);
    // One line on the console, naming the file and what is wrong with it.
    ASSERT_EQ(consoleLines.size(), 1) << consoleLines.join(u'\n').toStdString();
    EXPECT_TRUE(consoleLines[0].contains(file.fileName())) << consoleLines[0].toStdString();
    EXPECT_TRUE(consoleLines[0].contains(u"lies outside the file"_s))
        << consoleLines[0].toStdString();
    EXPECT_THROW((void)agent.Character(u"ann@x"_s), PlatformError);
    // The id stays free for a file that loads.
    agent.Load(u"ann@x"_s, Write(u"good.acs"_s, test::TinyCharacter()));
}

}  // namespace
}  // namespace parlovox::platform
