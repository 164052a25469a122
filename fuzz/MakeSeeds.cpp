// Writes the seed corpus of the fuzz target: tiny characters made with the writer, in the
// variants the reader has paths for.
//   parlovox_charfile_seeds FOLDER

#include "charserver/charfile/CharFileWriter.h"
#include "support/TinyCharacter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace cf = parlovox::platform::charfile;

namespace {

bool Write(const QDir& folder, const char* name, const QByteArray& bytes) {
    QFile out(folder.filePath(QString::fromLatin1(name)));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parlovox_charfile_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    QDir().mkpath(folder.path());
    cf::CharacterData plain = parlovox::test::TinyCharacter(QStringLiteral("Plain"), false);
    plain.Voice.reset();
    plain.Balloon.reset();
    plain.Localized.removeLast();
    cf::CharacterData tray = parlovox::test::TinyCharacter(QStringLiteral("Tray"));
    tray.Tray =
        cf::TrayIcon{cf::Blob::Of(QByteArray(48, '\x01')), cf::Blob::Of(QByteArray(64, '\x02'))};
    const bool ok =
        Write(folder, "tiny-compressed.acs", cf::WriteCharacter(parlovox::test::TinyCharacter())) &&
        Write(folder, "tiny-raw.acs",
              cf::WriteCharacter(parlovox::test::TinyCharacter(QStringLiteral("Raw"), false))) &&
        Write(folder, "tiny-plain.acs", cf::WriteCharacter(plain)) &&
        Write(folder, "tiny-tray.acs", cf::WriteCharacter(tray));
    return ok ? 0 : 1;
}
