#include "charserver/speech/flite/FliteText.h"

#include <algorithm>

namespace parlovox::speech {

namespace {

/// The ASCII character said for one character of the line.
char AsciiFor(char32_t code) {
    if (code < 0x20 || code == 0x7F) return ' ';
    if (code < 0x80) return static_cast<char>(code);
    switch (code) {
        case U'\u2018':
        case U'\u2019':
        case U'\u02BC':
            return '\'';
        case U'\u201C':
        case U'\u201D':
            return '"';
        case U'\u2013':
        case U'\u2014':
            return '-';
        case U'\u2026':
            return '.';
        default:
            break;
    }
    // A Latin letter with marks: its base letter.
    const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_D);
    if (!decomposed.isEmpty()) {
        const char16_t base = decomposed.front().unicode();
        if (base < 0x80 && QChar::isLetter(base)) return static_cast<char>(base);
    }
    return ' ';
}

bool EndsSentence(char c) {
    return c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

bool Blank(const QByteArray& text, const TextRange& range) {
    return std::all_of(text.begin() + range.Offset, text.begin() + range.Offset + range.Length,
                       [](char c) { return c == ' '; });
}

}  // namespace

FliteText::FliteText(const QString& line) {
    const qsizetype size = line.size();
    m_ascii.reserve(size);
    m_starts.reserve(static_cast<size_t>(size) + 1);
    for (qsizetype i = 0; i < size;) {
        m_starts.push_back(i);
        const char16_t unit = line.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(line.at(i + 1).unicode())) {
            m_ascii.append(AsciiFor(QChar::surrogateToUcs4(unit, line.at(i + 1).unicode())));
            i += 2;
            continue;
        }
        m_ascii.append(QChar::isSurrogate(unit) ? ' ' : AsciiFor(unit));
        ++i;
    }
    m_starts.push_back(size);
    Split();
}

void FliteText::Split() {
    const qsizetype size = m_ascii.size();
    qsizetype start = 0;
    qsizetype lastSpace = -1;
    qsizetype token = 0;
    const auto cut = [&](qsizetype end) {
        const TextRange piece{start, end - start};
        if (piece.Length > 0 && !Blank(m_ascii, piece)) m_pieces.push_back(piece);
        start = end;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = m_ascii.at(i);
        if (c == ' ') {
            lastSpace = i;
            token = 0;
        } else {
            ++token;
        }
        const bool atEnd = i + 1 == size;
        if (EndsSentence(c) && (atEnd || m_ascii.at(i + 1) == ' ')) {
            cut(i + 1);
        } else if (token >= kMaxToken) {
            cut(i + 1);
            token = 0;
        } else if (i + 1 - start >= kMaxPiece) {
            cut(lastSpace > start ? lastSpace : i + 1);
        }
    }
    if (start < size) cut(size);
}

TextRange FliteText::LineRange(qsizetype offset, qsizetype length) const {
    const qsizetype count = m_ascii.size();
    const qsizetype first = std::clamp<qsizetype>(offset, 0, count);
    const qsizetype last =
        std::clamp<qsizetype>(first + std::max<qsizetype>(length, 0), first, count);
    const auto at = [this](qsizetype index) { return m_starts[static_cast<size_t>(index)]; };
    return {at(first), at(last) - at(first)};
}

}  // namespace parlovox::speech
