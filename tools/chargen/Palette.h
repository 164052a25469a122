#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <array>
#include <vector>

namespace parlovox::chargen {

/// Chooses up to 255 colours for a character from what its frames show (median cut over a
/// histogram of 15-bit colours) and maps drawn pixels to them. Index 0 is transparent.
class Palette {
public:
    static constexpr quint8 Transparent = 0;

    /// Counts the opaque pixels of a drawn frame.
    void Count(const QImage& argb);
    /// Chooses the colours from everything counted.
    void Choose();
    /// The colours, index 0 (transparent) included.
    [[nodiscard]] const QList<QRgb>& Colours() const { return m_colours; }
    /// A drawn frame as palette indices, top-down, width × height bytes. Pixels less than half
    /// covered are transparent.
    [[nodiscard]] QByteArray Map(const QImage& argb);

private:
    static int Key(QRgb colour);
    std::vector<quint32> m_histogram = std::vector<quint32>(32768, 0);
    QList<QRgb> m_colours;
    std::array<qint16, 32768> m_nearest{};
};

}  // namespace parlovox::chargen
