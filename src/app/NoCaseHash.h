#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>

namespace parlovox::app {

/// Hashes a text so that texts equal without regard to letter case, as QString::compare with
/// Qt::CaseInsensitive sees them (simple Unicode case folding of each code point), hash alike:
/// it hashes the folded code points. ASCII, the usual case, takes a quick path.
[[nodiscard]] inline size_t NoCaseHash(QStringView text, size_t seed = 0) noexcept {
    size_t hash = seed ^ 0x9e3779b97f4a7c15ULL;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= U'A' && c <= U'Z') c += 32;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    return hash;
}

/// Whether two texts are equal without regard to letter case (QString::compare with
/// Qt::CaseInsensitive); texts with the same spelling, the usual case, are answered quickly.
[[nodiscard]] inline bool NoCaseEqual(QStringView a, QStringView b) noexcept {
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

/// NoCaseHash and NoCaseEqual as function objects, for hashed containers keyed by text.
struct NoCaseHasher {
    size_t operator()(QStringView text) const noexcept { return NoCaseHash(text); }
};
struct NoCaseEquals {
    bool operator()(QStringView a, QStringView b) const noexcept { return NoCaseEqual(a, b); }
};

}  // namespace parlovox::app
