// Shows a character file: parlovox-charview FILE.acs [ANIMATION] plays its animations in a
// window; parlovox-charview --sheet OUT.png FILE.acs [ANIMATION] writes a contact sheet of
// every frame without a display.

#include "ContactSheet.h"
#include "ViewerWindow.h"
#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace parlovox;

namespace {

bool WantsSheet(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--sheet") == 0 || qstrncmp(argv[i], "--sheet=", 8) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool sheet = WantsSheet(argc, argv);
    std::unique_ptr<QGuiApplication> application;
    if (sheet) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QApplication>(argc, argv);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the animations of a character file."));
    parser.addHelpOption();
    const QCommandLineOption sheetOption(
        QStringLiteral("sheet"), QStringLiteral("Write a contact sheet of every frame to <png>."),
        QStringLiteral("png"));
    parser.addOption(sheetOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The character file."));
    parser.addPositionalArgument(QStringLiteral("animation"),
                                 QStringLiteral("The animation to play (or to draw)."),
                                 QStringLiteral("[animation]"));
    parser.process(*application);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2) parser.showHelp(2);
    const QString animation = positional.value(1);

    platform::charfile::CharacterData character;
    try {
        character = platform::charfile::ReadCharacterFile(positional[0]);
    } catch (const platform::charfile::CharFileError& error) {
        std::fprintf(stderr, "parlovox-charview: %s\n", error.what());
        return 1;
    }
    if (!animation.isEmpty() && character.FindAnimation(animation) < 0) {
        std::fprintf(stderr, "parlovox-charview: the character has no animation %s\n",
                     qPrintable(animation));
        return 1;
    }

    if (sheet) {
        try {
            const QImage image = charview::ContactSheet(character, animation);
            if (!image.save(parser.value(sheetOption), "PNG")) {
                std::fprintf(stderr, "parlovox-charview: cannot write the contact sheet\n");
                return 1;
            }
        } catch (const platform::charfile::CharFileError& error) {
            std::fprintf(stderr, "parlovox-charview: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    charview::ViewerWindow window(std::move(character));
    window.show();
    window.Play(animation.isEmpty() ? QStringLiteral("RestPose") : animation);
    return QApplication::exec();
}
