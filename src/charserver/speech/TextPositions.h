#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace parlovox::speech {

/// A range of the original text in UTF-16 code units.
struct TextRange {
    qsizetype Offset = 0;
    qsizetype Length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// The text as the synthesiser gets it (UTF-8), and the way back from the synthesiser's
/// positions (characters, that is code points, counted from 1) to the original QString.
///
/// NUL and the other control characters would cut the text short or be read as commands by the
/// synthesiser, so each becomes a space; a lone surrogate, which has no UTF-8 form, becomes a
/// space too. Every replacement keeps one character for one, so positions stay exact.
class TextPositions {
public:
    explicit TextPositions(const QString& text);

    /// The text to synthesise: UTF-8 with a terminating NUL and no other.
    [[nodiscard]] const QByteArray& Utf8() const { return m_utf8; }
    /// How many characters the synthesiser sees.
    [[nodiscard]] qsizetype CharacterCount() const {
        return static_cast<qsizetype>(m_starts.size()) - 1;
    }
    /// The original text's range of `length` characters from the 1-based character `position`,
    /// clipped to the text.
    [[nodiscard]] TextRange Range(int position, int length) const;

private:
    QByteArray m_utf8;
    /// The UTF-16 offset of each character, and the text's length after the last.
    std::vector<qsizetype> m_starts;
};

}  // namespace parlovox::speech
