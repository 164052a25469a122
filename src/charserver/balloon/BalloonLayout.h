#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace parlovox::platform::desktop {

/// The fixed measures of a word balloon, in pixels.
struct BalloonGeometry {
    /// Between the border and the text.
    static constexpr int PaddingX = 8;
    static constexpr int PaddingY = 5;
    static constexpr int CornerRadius = 8;
    /// From the body's edge to the tail's tip.
    static constexpr int TailHeight = 14;
    /// The width of the tail where it meets the body.
    static constexpr int TailBaseWidth = 14;
};

/// The font a balloon is drawn in: the file's face, height, weight and slant. A face that is
/// not installed becomes the desktop's sans-serif font; a height or weight out of range is
/// brought back into it, since the values come from an untrusted file.
[[nodiscard]] QFont BalloonFont(const charfile::BalloonInfo& info);

/// One wrapped line: a range of the balloon's text in UTF-16 code units. The range holds what
/// is drawn; the spaces and the line break after it belong to no line.
struct BalloonLine {
    qsizetype Offset = 0;
    qsizetype Length = 0;
    /// The drawn width in pixels: the advance, or the ink's extent where glyphs reach past it.
    int Width = 0;
    friend bool operator==(const BalloonLine&, const BalloonLine&) = default;
};

/// How one text fits into a balloon: its wrapped lines, the size of the balloon (with the tail)
/// and which page of lines shows while the text is being revealed.
///
/// The text wraps at the file's line width (characters per line times the font's average
/// character width), at the places where Unicode allows a line break (between words, and
/// between CJK characters); a word wider than a line is broken between characters (never inside
/// a surrogate pair or a grapheme cluster). A line feed starts a new line; other control
/// characters are shown as spaces.
///
/// With BalloonSizeToText the balloon is as wide as the widest line and as tall as all lines.
/// Otherwise it keeps the fixed size of the file's lines by characters per line, and the text is
/// shown a page of lines at a time: the page holding the last revealed character.
///
/// maxSize (when valid) bounds the whole balloon, tail included, so that it fits on the screen:
/// the line width shrinks to fit it, and lines beyond its height go to further pages. A balloon
/// is never taller than MaxShownLines lines.
///
/// The text is wrapped as far as it is shown, a piece at a time: a page of a long text costs
/// what that page costs, however long the text is. Lines() and PageCount() wrap all of it.
class BalloonLayout {
public:
    /// An empty layout: no lines, no size.
    BalloonLayout() = default;
    BalloonLayout(const QString& text, const charfile::BalloonInfo& info, qint32 style,
                  const QFont& font, const QSize& maxSize = {});

    /// The text as drawn: the given text with control characters other than line feed made
    /// spaces, one for one, so that offsets into it are offsets into the given text.
    [[nodiscard]] const QString& Text() const { return m_text; }
    static constexpr int MaxShownLines = 40;

    [[nodiscard]] const QFont& Font() const { return m_font; }
    /// How far the text has been wrapped so far, in UTF-16 code units.
    [[nodiscard]] qsizetype WrappedTo() const { return m_wrapped; }
    /// Every line of the text.
    [[nodiscard]] const QList<BalloonLine>& Lines() const;
    /// The widest a line may be, in pixels.
    [[nodiscard]] int LineWidth() const { return m_lineWidth; }
    [[nodiscard]] int LineSpacing() const { return m_lineSpacing; }
    /// How many lines one page shows.
    [[nodiscard]] int LinesPerPage() const { return m_linesPerPage; }
    [[nodiscard]] int PageCount() const;

    /// The area the text is drawn in.
    [[nodiscard]] QSize TextSize() const { return m_textSize; }
    /// The rounded body: the text area and its padding.
    [[nodiscard]] QSize BodySize() const;
    /// The whole balloon: the body and the tail.
    [[nodiscard]] QSize Size() const;

    /// The page that shows while the text up to the UTF-16 offset `revealed` is shown: the page
    /// of the line holding the last revealed character that is not a space.
    [[nodiscard]] int PageOf(qsizetype revealed) const;
    /// The offset where a page's text ends (the text's length after the last page).
    [[nodiscard]] qsizetype PageEnd(int page) const;
    /// The lines of a page as drawn while the text up to `revealed` is shown: each line is cut
    /// at `revealed`, and lines not reached yet are empty.
    [[nodiscard]] QStringList PageText(int page, qsizetype revealed) const;

private:
    /// Wraps the text until it has more than `lines` lines or all of it is wrapped.
    void WrapLines(qsizetype lines) const;
    /// Wraps until the line holding the offset, and the one after it, are known.
    void WrapTo(qsizetype offset) const;
    /// Wraps the next piece of the text: at most PieceLength units of one paragraph.
    void WrapPiece() const;

    QString m_text;
    QFont m_font;
    // Wrapped as far as it has been asked for.
    mutable QList<BalloonLine> m_lines;
    /// Where the text not wrapped yet starts.
    mutable qsizetype m_wrapped = 0;
    mutable bool m_allWrapped = false;
    int m_lineWidth = 0;
    int m_lineSpacing = 0;
    int m_linesPerPage = 1;
    QSize m_textSize;
};

}  // namespace parlovox::platform::desktop
