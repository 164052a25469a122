#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace parlovox::chargen {
namespace {

constexpr int AlphaCut = 128;

int Channel(int key, int c) {
    return (key >> (10 - 5 * c)) & 31;
}

}  // namespace

int Palette::Key(QRgb colour) {
    return ((qRed(colour) >> 3) << 10) | ((qGreen(colour) >> 3) << 5) | (qBlue(colour) >> 3);
}

void Palette::Count(const QImage& argb) {
    const QImage image = argb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) >= AlphaCut) ++m_histogram[size_t(Key(row[x]))];
        }
    }
}

void Palette::Choose() {
    struct Box {
        std::vector<int> Keys;
    };
    std::vector<Box> boxes(1);
    for (int key = 0; key < 32768; ++key) {
        if (m_histogram[size_t(key)] != 0) boxes[0].Keys.push_back(key);
    }
    // Split the box with the widest channel, weighted by its pixels, until 255 boxes.
    while (boxes.size() < 255) {
        size_t best = 0;
        int bestChannel = 0;
        double bestScore = -1;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].Keys.size() < 2) continue;
            quint64 pixels = 0;
            for (const int key : boxes[b].Keys)
                pixels += m_histogram[size_t(key)];
            for (int c = 0; c < 3; ++c) {
                int lo = 31, hi = 0;
                for (const int key : boxes[b].Keys) {
                    lo = std::min(lo, Channel(key, c));
                    hi = std::max(hi, Channel(key, c));
                }
                const double score = double(hi - lo) * std::sqrt(double(pixels));
                if (score > bestScore) {
                    bestScore = score;
                    best = b;
                    bestChannel = c;
                }
            }
        }
        if (bestScore <= 0) break;
        std::vector<int>& keys = boxes[best].Keys;
        std::sort(keys.begin(), keys.end(),
                  [&](int a, int b) { return Channel(a, bestChannel) < Channel(b, bestChannel); });
        quint64 total = 0;
        for (const int key : keys)
            total += m_histogram[size_t(key)];
        quint64 run = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            run += m_histogram[size_t(keys[i])];
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        Box upper{std::vector<int>(keys.begin() + qsizetype(cut), keys.end())};
        keys.resize(cut);
        boxes.push_back(std::move(upper));
    }
    m_colours = {qRgba(255, 0, 255, 0)};
    for (const Box& box : boxes) {
        if (box.Keys.empty()) continue;
        double sum[3] = {0, 0, 0};
        double weight = 0;
        for (const int key : box.Keys) {
            const double w = m_histogram[size_t(key)];
            for (int c = 0; c < 3; ++c)
                sum[c] += w * (Channel(key, c) * 8 + 4);
            weight += w;
        }
        m_colours.append(qRgb(int(sum[0] / weight), int(sum[1] / weight), int(sum[2] / weight)));
    }
    m_nearest.fill(-1);
}

QByteArray Palette::Map(const QImage& argb) {
    const QImage image = argb.convertToFormat(QImage::Format_ARGB32);
    QByteArray out(qsizetype(image.width()) * image.height(), char(Transparent));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < AlphaCut) continue;
            const int key = Key(row[x]);
            qint16& nearest = m_nearest[size_t(key)];
            if (nearest < 0) {
                const int r = Channel(key, 0) * 8 + 4, g = Channel(key, 1) * 8 + 4,
                          b = Channel(key, 2) * 8 + 4;
                int best = 1;
                int bestDistance = std::numeric_limits<int>::max();
                for (int i = 1; i < m_colours.size(); ++i) {
                    const int dr = qRed(m_colours[i]) - r, dg = qGreen(m_colours[i]) - g,
                              db = qBlue(m_colours[i]) - b;
                    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                nearest = qint16(best);
            }
            out[qsizetype(y) * image.width() + x] = char(nearest);
        }
    }
    return out;
}

}  // namespace parlovox::chargen
