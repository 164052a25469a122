#include "Builder.h"

#include <QFile>

#include <gif_lib.h>

#include <memory>

namespace parlovox::chargen {

bool WriteGif(const QString& path, int width, int height, const QByteArray& indices,
              const QList<QRgb>& colours) {
    int error = 0;
    const QByteArray name = QFile::encodeName(path);
    const auto close = [](GifFileType* gif) {
        int ignored = 0;
        if (gif != nullptr) EGifCloseFile(gif, &ignored);
    };
    std::unique_ptr<GifFileType, decltype(close)> gif(
        EGifOpenFileName(name.constData(), false, &error), close);
    if (!gif) return false;
    EGifSetGifVersion(gif.get(), true);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, nullptr),
                                                                     &GifFreeMapObject);
    if (!map) return false;
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        map->Colors[i] = {GifByteType(qRed(colour)), GifByteType(qGreen(colour)),
                          GifByteType(qBlue(colour))};
    }
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) != GIF_OK) return false;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = 0;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
        return false;
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK) return false;
    QByteArray row(width, '\0');
    for (int y = 0; y < height; ++y) {
        std::copy_n(indices.constData() + qsizetype(y) * width, width, row.data());
        if (EGifPutLine(gif.get(), reinterpret_cast<GifPixelType*>(row.data()), width) != GIF_OK)
            return false;
    }
    GifFileType* done = gif.release();
    if (EGifCloseFile(done, &error) != GIF_OK) return false;
    // Written like every other file of the program folder: readable by everyone.
    return QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace parlovox::chargen
