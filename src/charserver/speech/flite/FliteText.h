#pragma once

#include "charserver/speech/TextPositions.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace parlovox::speech {

/// A line as Flite's English voices get it: plain ASCII, one byte for each character of the
/// line (a letter with an accent loses it, typographic quotes and dashes become their ASCII
/// forms, control characters and anything else become spaces), so that nothing but the words
/// reaches the synthesiser and its positions map straight back to the line.
///
/// It is said in pieces of about a sentence, one after another: the synthesiser analyses a whole
/// piece before its first sound, so a short first piece is heard soon, and a long "word" (a
/// hostile line of one endless token) is cut into pieces that each take a moment.
class FliteText {
public:
    /// The longest piece; longer sentences are cut at a space.
    static constexpr qsizetype kMaxPiece = 160;
    /// The longest run without a space that is kept whole.
    static constexpr qsizetype kMaxToken = 32;

    explicit FliteText(const QString& line);

    [[nodiscard]] const QByteArray& Ascii() const { return m_ascii; }
    /// The pieces to say, as ranges of Ascii(), in order; none is blank.
    [[nodiscard]] const std::vector<TextRange>& Pieces() const { return m_pieces; }
    /// The line's range (UTF-16 code units) of a range of Ascii(), clipped to it.
    [[nodiscard]] TextRange LineRange(qsizetype offset, qsizetype length) const;

private:
    void Split();

    QByteArray m_ascii;
    /// The UTF-16 offset of each byte's character, and the line's length after the last.
    std::vector<qsizetype> m_starts;
    std::vector<TextRange> m_pieces;
};

}  // namespace parlovox::speech
