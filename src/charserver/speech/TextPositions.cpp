#include "charserver/speech/TextPositions.h"

#include <algorithm>

namespace parlovox::speech {

namespace {

bool IsControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

void AppendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(static_cast<char>(code));
    } else if (code < 0x800) {
        out.append(static_cast<char>(0xC0 | (code >> 6)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(static_cast<char>(0xE0 | (code >> 12)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (code >> 18)));
        out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

TextPositions::TextPositions(const QString& text) {
    m_utf8.reserve(text.size() * 3 + 1);
    m_starts.reserve(static_cast<size_t>(text.size()) + 1);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        m_starts.push_back(i);
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            AppendUtf8(m_utf8, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            i += 2;
            continue;
        }
        AppendUtf8(m_utf8, IsControl(unit) || QChar::isSurrogate(unit) ? u' ' : unit);
        ++i;
    }
    m_starts.push_back(size);
}

TextRange TextPositions::Range(int position, int length) const {
    const qsizetype count = CharacterCount();
    const qsizetype first = std::clamp<qsizetype>(qsizetype{position} - 1, 0, count);
    const qsizetype last = std::clamp<qsizetype>(first + std::max(length, 0), first, count);
    const auto at = [this](qsizetype index) { return m_starts[static_cast<size_t>(index)]; };
    return {at(first), at(last) - at(first)};
}

}  // namespace parlovox::speech
