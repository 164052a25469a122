#include "charserver/audio/WavDecoder.h"

#include "charserver/audio/PcmFormat.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace parlovox::audio {

namespace {

using platform::PlatformError;

/// libsndfile's reads from a byte array, through its virtual I/O.
struct MemoryFile {
    const QByteArray& Bytes;
    sf_count_t At = 0;
};

sf_count_t Length(void* data) {
    return static_cast<MemoryFile*>(data)->Bytes.size();
}

sf_count_t Seek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->At;
    if (whence == SEEK_END) base = file->Bytes.size();
    const sf_count_t target = base + offset;
    if (target < 0) return -1;
    file->At = target;
    return target;
}

sf_count_t Read(void* into, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = file->Bytes.size();
    if (count <= 0 || file->At >= size) return 0;
    const sf_count_t n = std::min(count, size - file->At);
    std::memcpy(into, file->Bytes.constData() + file->At, std::size_t(n));
    file->At += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* data) {
    return static_cast<MemoryFile*>(data)->At;
}

quint32 Le32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

/// Walks the RIFF chunks up to the data chunk and checks that all of it is there: libsndfile
/// would quietly play a cut-off file as a shorter sound.
void CheckWholeData(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        throw PlatformError("not a WAV file");
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = Le32(bytes, at + 4);
        const qint64 body = at + 8;
        if (bytes.mid(at, 4) == "data") {
            if (body + qint64(size) > bytes.size())
                throw PlatformError("the sound data is cut off or its size is wrong");
            return;
        }
        at = qsizetype(body + qint64(size) + (size & 1));
    }
    throw PlatformError("the WAV file has no sound data");
}

struct CloseSndFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

DecodedSound DecodeWav(const QByteArray& bytes) {
    CheckWholeData(bytes);

    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, CloseSndFile> file(
        sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) throw PlatformError(std::string("not a readable sound: ") + sf_strerror(nullptr));
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX)
        throw PlatformError("not a WAV file");
    const PcmFormat format{info.samplerate, info.channels};
    if (!IsSupportedSource(format))
        throw PlatformError("unsupported WAV format: " + std::to_string(info.samplerate) + " Hz, " +
                            std::to_string(info.channels) + " channels");

    // No WAV encoding libsndfile reads gives more than two samples per byte of the file
    // (4-bit ADPCM); a decoder that claims more is reading garbage.
    const qint64 mostSamples = 2 * qint64(bytes.size()) + 4096;
    if (info.frames < 0 || info.frames * info.channels > mostSamples)
        throw PlatformError("the WAV file declares more sound than it holds");

    DecodedSound sound;
    sound.SampleRate = info.samplerate;
    sound.Channels = info.channels;
    sound.Samples.resize(std::size_t(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(file.get(), sound.Samples.data(), info.frames);
    if (read != info.frames || sf_error(file.get()) != SF_ERR_NO_ERROR)
        throw PlatformError("the sound data is damaged");
    return sound;
}

DecodedSound DecodeWavFile(const QString& path) {
    const std::string name = QFileInfo(path).fileName().toStdString();
    // Only a regular file is read: opening a named pipe would wait for a writer, and a device
    // would never end.
    if (!QFileInfo(path).isFile()) throw PlatformError("the sound " + name + " is not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError("cannot read the sound " + name + ": " +
                            file.errorString().toStdString());
    if (file.size() > kMostWavFileBytes)
        throw PlatformError("the sound " + name + " is larger than " +
                            std::to_string(kMostWavFileBytes / (1024 * 1024)) + " MiB");
    const QByteArray bytes = file.read(kMostWavFileBytes + 1);
    if (bytes.size() > kMostWavFileBytes)
        throw PlatformError("the sound " + name + " is too large");
    try {
        return DecodeWav(bytes);
    } catch (const PlatformError& error) {
        throw PlatformError("the sound " + name + ": " + error.what());
    }
}

}  // namespace parlovox::audio
