// Draws the characters Parlovox ships and writes them as character files, with a picture of
// each for the matchup window:
//   parlovox-chargen CHARACTER_FOLDER PICTURE_FOLDER

#include "Builder.h"
#include "Design.h"
#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/charfile/FrameComposer.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace parlovox;

namespace {

/// Reads the written file back and checks that its rest pose is the picture drawn.
bool SelfTest(const QString& path, const chargen::BuiltCharacter& built) {
    const platform::charfile::CharacterData read = platform::charfile::ReadCharacterFile(path);
    const qsizetype rest = read.FindAnimation(u"RestPose");
    if (rest < 0 || read.NameFor(0x0409) != built.Data.Localized.first().Name) return false;
    const QImage frame = platform::charfile::ComposeFrame(read, rest, 0);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const quint8 index = quint8(built.Picture[qsizetype(y) * frame.width() + x]);
            const QRgb expected = index == 0 ? 0u : (0xFF000000u | built.Colours[index]);
            if (frame.pixel(x, y) != expected) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Drawing on images needs no display.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: parlovox-chargen CHARACTER_FOLDER PICTURE_FOLDER\n");
        return 2;
    }
    const QDir characters(arguments[1]);
    const QDir pictures(arguments[2]);
    if (!QDir().mkpath(characters.path()) || !QDir().mkpath(pictures.path())) {
        std::fprintf(stderr, "parlovox-chargen: cannot make the output folders\n");
        return 1;
    }
    try {
        for (const auto& design : chargen::AllDesigns()) {
            const chargen::BuiltCharacter built = chargen::Build(*design);
            const QString file = characters.filePath(design->Name() + QStringLiteral(".acs"));
            platform::charfile::WriteCharacterFile(built.Data, file);
            if (!SelfTest(file, built)) {
                std::fprintf(stderr, "parlovox-chargen: %s does not read back as drawn\n",
                             qPrintable(file));
                return 1;
            }
            const QString picture = pictures.filePath(design->Name() + QStringLiteral(".gif"));
            if (!chargen::WriteGif(picture, built.Data.Width, built.Data.Height, built.Picture,
                                   built.Colours)) {
                std::fprintf(stderr, "parlovox-chargen: cannot write %s\n", qPrintable(picture));
                return 1;
            }
        }
    } catch (const platform::charfile::CharFileError& error) {
        std::fprintf(stderr, "parlovox-chargen: %s\n", error.what());
        return 1;
    }
    return 0;
}
