// Character files: reading a 3 MB file, drawing one frame, and the resident memory a loaded
// file takes. The file is made with the writer: many sprite-like images (shapes with noise, so
// that they compress about as well as drawn characters do) and animations with layered frames
// and mouth overlays. States the figures against their goals at the end.

#include "BenchReport.h"
#include "charserver/charfile/CharFileReader.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/charfile/FrameComposer.h"
#include "charserver/charfile/ImageCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace cf = parlovox::platform::charfile;

namespace {

constexpr int Width = 128;
constexpr int Height = 160;
constexpr qsizetype TargetSize = qsizetype(3) * 1024 * 1024;

QByteArray Sprite(QRandomGenerator& random, int w, int h) {
    QByteArray pixels(qsizetype(w) * h, '\0');
    const int cx = w / 2, cy = h / 2;
    const int r2 = (w / 2 - 2) * (h / 2 - 2);
    const int base = int(random.bounded(200)) + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r2) continue;
            int index = base + (x / 9 + y / 7) % 12;
            if (random.bounded(100) < 12) index = int(random.bounded(254)) + 1;
            pixels[qsizetype(y) * w + x] = char(index);
        }
    }
    return pixels;
}

/// A character of at least TargetSize bytes.
cf::CharacterData LargeCharacter() {
    QRandomGenerator random(42);
    cf::CharacterData c;
    c.Width = Width;
    c.Height = Height;
    for (int i = 0; i < 256; ++i)
        c.Palette.append(0xFF000000u | random.generate());
    c.Localized = {{0x0409, QStringLiteral("Large"), QStringLiteral("A benchmark"), {}}};
    c.Balloon = cf::BalloonInfo{};
    qsizetype bytes = 0;
    while (bytes < TargetSize) {
        const bool mouth = c.Images.size() % 8 == 7;
        const QByteArray pixels = mouth ? Sprite(random, 24, 16) : Sprite(random, Width, Height);
        c.Images.append(mouth ? cf::MakeImage(24, 16, pixels, 0, true)
                              : cf::MakeImage(Width, Height, pixels, 0, true));
        bytes += c.Images.last().Pixels.Size + c.Images.last().Region.Size;
    }
    const quint32 images = quint32(c.Images.size());
    for (int a = 0; a < 80; ++a) {
        cf::Animation animation;
        animation.Name = QStringLiteral("Animation%1").arg(a);
        for (int f = 0; f < 12; ++f) {
            cf::Frame frame;
            for (quint32 layer = 0; layer < 3; ++layer)
                frame.Images.append({(quint32(a * 12 + f) * 3 + layer) % images, qint16(layer * 4),
                                     qint16(layer * 2)});
            for (int m = 0; m < cf::MouthShapeCount; ++m)
                frame.Mouths.append(
                    {quint8(m), false, quint32(7 + 8 * m) % images, 52, 90, 64, 98});
            animation.Frames.append(frame);
        }
        c.Animations.append(animation);
    }
    return c;
}

QByteArray& LargeFile() {
    static QByteArray bytes = cf::WriteCharacter(LargeCharacter());
    return bytes;
}

void BM_ReadCharacter3MB(benchmark::State& state) {
    const QByteArray& bytes = LargeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(cf::ReadCharacter(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadCharacter3MB)->Unit(benchmark::kMillisecond);

void BM_ReadCharacterFile3MB(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.acs"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(LargeFile()) != LargeFile().size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    out.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(cf::ReadCharacterFile(path));
}
BENCHMARK(BM_ReadCharacterFile3MB)->Unit(benchmark::kMillisecond);

void BM_ComposeFrame(benchmark::State& state) {
    const cf::CharacterData character = cf::ReadCharacter(LargeFile());
    qsizetype frame = 0;
    for (auto _ : state) {
        // Three full-size layers and a mouth overlay, a different frame each time.
        benchmark::DoNotOptimize(cf::ComposeFrame(character, 5, frame, cf::MouthWide2));
        frame = (frame + 1) % 12;
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

/// Resident memory that loading the file adds, measured before any benchmark ran.
struct Memory {
    qint64 FileBytes = 0;
    qint64 Added = -1;
};

Memory MeasureLoading() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.acs"));
    Memory memory;
    {
        const QByteArray bytes = cf::WriteCharacter(LargeCharacter());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return memory;
        memory.FileBytes = bytes.size();
    }
    malloc_trim(0);  // give back what making the file took
    const qint64 before = ResidentBytes();
    const cf::CharacterData loaded = cf::ReadCharacterFile(path);
    const qint64 after = ResidentBytes();
    benchmark::DoNotOptimize(loaded.Animations.size());
    memory.Added = after - before;
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    const Memory memory = MeasureLoading();
    benchmark::Initialize(&argc, argv);
    parlovox::bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double parse = reporter.Of("BM_ReadCharacter3MB") / 1e6;
    const double read = reporter.Of("BM_ReadCharacterFile3MB") / 1e6;
    const double compose = reporter.Of("BM_ComposeFrame") / 1e6;
    std::printf("\nCharacter file figures (file of %.2f MB)\n",
                double(LargeFile().size()) / 1048576);
    if (parse > 0) std::printf("  parse in memory: %.2f ms (goal: under 20 ms)\n", parse);
    if (read > 0) std::printf("  read from disk and parse: %.2f ms (goal: under 20 ms)\n", read);
    if (compose > 0) std::printf("  compose one frame: %.3f ms (goal: under 1 ms)\n", compose);
    if (memory.Added >= 0 && memory.FileBytes > 0) {
        std::printf(
            "  resident memory after loading: %.2f MB, %.2f times the file (goal: under 3)\n",
            double(memory.Added) / 1048576, double(memory.Added) / double(memory.FileBytes));
    }
    benchmark::Shutdown();
    return 0;
}
