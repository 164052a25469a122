#include "charserver/balloon/BalloonLayout.h"

#include "platform/agent/Agent.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace parlovox::platform::desktop {

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultLines = 2;
constexpr int DefaultCharsPerLine = 28;
constexpr int DefaultPixelSize = 13;
constexpr int MinPixelSize = 6;
constexpr int MaxPixelSize = 72;
/// The most text laid out in one go. A piece that ends inside a paragraph gives back its last
/// line, which may have been broken only because the piece ended; the next piece starts there.
constexpr qsizetype PieceLength = 2048;

bool IsLineFeed(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

/// The text with every control character but the line feed made a space, one for one.
QString DrawableText(const QString& text) {
    QString drawable = text;
    for (QChar& c : drawable) {
        if (c != u'\n' && c.category() == QChar::Other_Control) c = u' ';
    }
    return drawable;
}

/// The end of [start, end) without the spaces at its end.
qsizetype TrimmedEnd(const QString& text, qsizetype start, qsizetype end) {
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return end;
}

/// The width [start, end) takes: its advance, or more where the last glyph reaches past it
/// (as italics do).
int Advance(const QFontMetrics& metrics, const QString& text, qsizetype start, qsizetype end) {
    const QString part = text.mid(start, end - start);
    if (part.isEmpty()) return 0;
    return std::max(metrics.horizontalAdvance(part), metrics.boundingRect(part).right() + 1);
}

}  // namespace

QFont BalloonFont(const charfile::BalloonInfo& info) {
    QFont font;
    const QString face = info.FontName.trimmed();
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    } else {
        font.setFamily(u"sans-serif"_s);
        font.setStyleHint(QFont::SansSerif);
    }
    // In 64 bits, so that the most negative height can be made positive.
    const qint64 height = info.FontHeight;
    const qint64 pixels = height < 0 ? -height : (height > 0 ? height : DefaultPixelSize);
    font.setPixelSize(int(std::clamp<qint64>(pixels, MinPixelSize, MaxPixelSize)));
    const int weight = info.FontWeight <= 0 ? 400 : std::clamp(info.FontWeight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(info.Italic);
    return font;
}

BalloonLayout::BalloonLayout(const QString& text, const charfile::BalloonInfo& info, qint32 style,
                             const QFont& font, const QSize& maxSize)
    : m_text(DrawableText(text)), m_font(font) {
    const QFontMetrics metrics(m_font);
    const int lines = info.Lines != 0 ? info.Lines : DefaultLines;
    const int charsPerLine = info.CharsPerLine != 0 ? info.CharsPerLine : DefaultCharsPerLine;
    m_lineSpacing = std::max(1, metrics.lineSpacing());

    // The body must hold its rounded corners and the tail's base.
    const int minTextWidth =
        std::max({1, metrics.averageCharWidth(),
                  2 * BalloonGeometry::CornerRadius + BalloonGeometry::TailBaseWidth + 4 -
                      2 * BalloonGeometry::PaddingX});
    int lineWidth = charsPerLine * std::max(1, metrics.averageCharWidth());
    if (maxSize.isValid())
        lineWidth = std::min(lineWidth, maxSize.width() - 2 * BalloonGeometry::PaddingX);
    m_lineWidth = std::max(lineWidth, minTextWidth);

    int room = MaxShownLines;
    if (maxSize.isValid()) {
        const int height =
            maxSize.height() - BalloonGeometry::TailHeight - 2 * BalloonGeometry::PaddingY;
        room = std::clamp(height / m_lineSpacing, 1, MaxShownLines);
    }
    int textWidth = m_lineWidth;
    int shownLines = std::min(lines, room);
    if ((style & BalloonSizeToText) != 0) {
        // As tall as the text, and as wide as its widest line when it all shows at once.
        WrapLines(room);
        const bool fits = m_allWrapped && m_lines.size() <= room;
        int widest = fits ? 0 : m_lineWidth;
        for (const BalloonLine& line : std::as_const(m_lines))
            widest = std::max(widest, line.Width);
        textWidth = std::clamp(widest, minTextWidth, m_lineWidth);
        shownLines = std::clamp<int>(int(m_lines.size()), 1, room);
    }
    m_linesPerPage = shownLines;
    m_textSize = QSize(textWidth, shownLines * m_lineSpacing);
}

const QList<BalloonLine>& BalloonLayout::Lines() const {
    WrapLines(std::numeric_limits<qsizetype>::max());
    return m_lines;
}

void BalloonLayout::WrapLines(qsizetype lines) const {
    while (!m_allWrapped && m_lines.size() <= lines)
        WrapPiece();
}

void BalloonLayout::WrapTo(qsizetype offset) const {
    // The line after the one holding the offset starts past it.
    while (!m_allWrapped && (m_lines.isEmpty() || m_lines.last().Offset <= offset))
        WrapPiece();
}

void BalloonLayout::WrapPiece() const {
    if (m_wrapped >= m_text.size()) {
        // A line feed at the very end opens no further line.
        m_allWrapped = true;
        return;
    }
    const QFontMetrics metrics(m_font);
    // A line's range, without the spaces it ends with.
    const auto lineOf = [&](qsizetype from, qsizetype to) {
        const qsizetype drawnEnd = TrimmedEnd(m_text, from, to);
        return BalloonLine{from, drawnEnd - from, Advance(metrics, m_text, from, drawnEnd)};
    };
    // The piece: up to the paragraph's end, or PieceLength units of it (never half a pair).
    const qsizetype start = m_wrapped;
    qsizetype end = std::min(m_text.size(), start + PieceLength);
    bool paragraphEnds = end == m_text.size();
    for (qsizetype i = start; i < end; ++i) {
        if (IsLineFeed(m_text.at(i))) {
            end = i;
            paragraphEnds = true;
            break;
        }
    }
    if (!paragraphEnds && m_text.at(end - 1).isHighSurrogate()) --end;
    // Past the paragraph's line feed, if it has one.
    const qsizetype afterParagraph = end < m_text.size() && paragraphEnds ? end + 1 : end;
    if (start == end) {
        m_lines.append(lineOf(start, end));
        m_wrapped = afterParagraph;
        return;
    }
    // The text layout shapes the piece once and breaks it where Unicode allows (between
    // words, between CJK characters), a word wider than a line between grapheme clusters. It
    // never interprets markup.
    QList<BalloonLine> lines;
    qsizetype lastLineEnd = start;
    QTextLayout layout(m_text.mid(start, end - start), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_lineWidth);
        // A line whose last glyph reaches past the width (italics) is laid out again a little
        // narrower; a single cluster stays on its line however wide it is.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const qsizetype from = start + line.textStart();
            const qsizetype to = TrimmedEnd(m_text, from, from + line.textLength());
            const int excess = Advance(metrics, m_text, from, to) - m_lineWidth;
            if (excess <= 0 || line.textLength() <= 1) break;
            line.setLineWidth(std::max(1.0, line.width() - excess));
        }
        lastLineEnd = start + line.textStart() + line.textLength();
        lines.append(lineOf(start + line.textStart(), lastLineEnd));
    }
    layout.endLayout();
    if (paragraphEnds) {
        m_wrapped = afterParagraph;
    } else if (lines.size() > 1) {
        // The last line may end only because the piece does: it is wrapped again with the text
        // after it.
        m_wrapped = lines.takeLast().Offset;
    } else {
        // One line fills the whole piece (a cluster of thousands of marks): it stays as it is.
        m_wrapped = std::max(lastLineEnd, start + 1);
    }
    m_lines.append(lines);
}

int BalloonLayout::PageCount() const {
    const auto lines = int(Lines().size());
    return std::max(1, (lines + m_linesPerPage - 1) / m_linesPerPage);
}

QSize BalloonLayout::BodySize() const {
    if (m_textSize.isEmpty()) return {};
    return m_textSize + QSize(2 * BalloonGeometry::PaddingX, 2 * BalloonGeometry::PaddingY);
}

QSize BalloonLayout::Size() const {
    if (m_textSize.isEmpty()) return {};
    return BodySize() + QSize(0, BalloonGeometry::TailHeight);
}

int BalloonLayout::PageOf(qsizetype revealed) const {
    qsizetype last = std::clamp<qsizetype>(revealed, 0, m_text.size()) - 1;
    while (last >= 0 && m_text.at(last).isSpace())
        --last;
    if (last < 0) return 0;
    WrapTo(last);
    if (m_lines.isEmpty()) return 0;
    // The last line that starts at or before that character.
    const auto after = std::upper_bound(
        m_lines.cbegin(), m_lines.cend(), last,
        [](qsizetype offset, const BalloonLine& line) { return offset < line.Offset; });
    const auto line = std::max<qsizetype>(0, (after - m_lines.cbegin()) - 1);
    return int(line / m_linesPerPage);
}

qsizetype BalloonLayout::PageEnd(int page) const {
    const qsizetype next = qsizetype(page + 1) * m_linesPerPage;
    WrapLines(next);
    if (page < 0 || next >= m_lines.size()) return m_text.size();
    return m_lines.at(next).Offset;
}

QStringList BalloonLayout::PageText(int page, qsizetype revealed) const {
    QStringList shown;
    if (page < 0) return shown;
    const qsizetype first = qsizetype(page) * m_linesPerPage;
    WrapLines(first + m_linesPerPage);
    const qsizetype last = std::min<qsizetype>(first + m_linesPerPage, m_lines.size());
    for (qsizetype i = first; i < last; ++i) {
        const BalloonLine& line = m_lines.at(i);
        qsizetype count = std::clamp<qsizetype>(revealed - line.Offset, 0, line.Length);
        // Never half a surrogate pair.
        if (count > 0 && count < line.Length &&
            m_text.at(line.Offset + count - 1).isHighSurrogate())
            --count;
        shown.append(m_text.mid(line.Offset, count));
    }
    return shown;
}

}  // namespace parlovox::platform::desktop
