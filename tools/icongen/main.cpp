// Draws the program's desktop icon from one of the characters Parlovox ships:
// parlovox-icongen CHARACTER.acs OUT_FOLDER SIZE... writes OUT_FOLDER/<S>x<S>/apps/parlovox.png
// for each size S, the character's rest pose cropped to its visible pixels, centred on a
// transparent square.

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/FrameComposer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

using namespace parlovox;
namespace cf = platform::charfile;

namespace {

/// The smallest rectangle holding every pixel that is not fully transparent (empty when none).
QRect VisibleArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// The picture on a transparent square of side `size`, scaled to fit with a small margin.
QImage Icon(const QImage& picture, int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const int room = std::max(1, size - 2 * std::max(1, size / 32));
    const QImage scaled = picture.scaled(room, room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&icon);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return icon;
}

int Fail(const char* what) {
    std::fprintf(stderr, "parlovox-icongen: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4)
        return Fail("usage: parlovox-icongen CHARACTER.acs OUT_FOLDER SIZE...");

    QImage picture;
    try {
        const cf::CharacterData character = cf::ReadCharacterFile(arguments[1]);
        const qsizetype rest = character.FindAnimation(u"RestPose");
        if (rest < 0) return Fail("the character has no RestPose animation");
        picture = cf::ComposeFrame(character, rest, 0).convertToFormat(QImage::Format_ARGB32);
    } catch (const cf::CharFileError& error) {
        return Fail(error.what());
    }
    const QRect visible = VisibleArea(picture);
    if (visible.isEmpty()) return Fail("the character's rest pose is empty");
    picture = picture.copy(visible);

    for (qsizetype i = 3; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments[i].toInt(&ok);
        if (!ok || size < 16 || size > 512) return Fail("a size must be a number from 16 to 512");
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[2]).arg(size);
        if (!QDir().mkpath(folder) ||
            !Icon(picture, size).save(folder + QStringLiteral("/parlovox.png"), "PNG"))
            return Fail("cannot write an icon");
    }
    return 0;
}
