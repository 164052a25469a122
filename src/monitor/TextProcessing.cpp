#include "monitor/TextProcessing.h"

#include "app/TextHelpers.h"

#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlovox::monitor {
namespace {

/// The repeat list without its letters (the letters are a to z), as a table by code unit.
constexpr std::array<bool, 128> kRepeatSymbol = [] {
    std::array<bool, 128> table{};
    for (const char c : std::string_view("!?/\\*&^%$#@:\";"))
        table[size_t(c)] = true;
    return table;
}();

bool InRepeatList(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u < kRepeatSymbol.size() && kRepeatSymbol[u]);
}

char16_t Folded(char16_t u) {
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

/// A code unit outside the surrogates as a case-insensitive comparison sees it.
char16_t FoldUnit(char16_t u) {
    if (u < 0x80) return Folded(u);
    return char16_t(QChar::toCaseFolded(char32_t(u)));
}

/// The length of the run of characters equal to text[at] (letters without regard to case) that
/// starts there; 1 for a character outside the repeat list.
qsizetype RunAt(const char16_t* text, qsizetype size, qsizetype at) {
    const char16_t u = text[at];
    if (!InRepeatList(u)) return 1;
    const char16_t folded = Folded(u);
    qsizetype end = at + 1;
    while (end < size && Folded(text[end]) == folded)
        ++end;
    return end - at;
}

/// An abbreviation found without regard to case, as QString::indexOf with Qt::CaseInsensitive
/// finds it. Without surrogates in the abbreviation (the program's abbreviations are ASCII),
/// that comparison amounts to folding each code unit on its own, which is done here with a quick
/// path for ASCII; other abbreviations are left to Qt.
class NoCaseNeedle {
public:
    explicit NoCaseNeedle(QStringView needle)
        : m_needle(needle),
          m_plain(
              std::none_of(needle.begin(), needle.end(), [](QChar c) { return c.isSurrogate(); })) {
        if (m_plain) {
            for (const QChar c : needle)
                m_folded.push_back(FoldUnit(c.unicode()));
        }
    }

    /// The first occurrence at or after from; -1 when there is none.
    [[nodiscard]] qsizetype FindIn(QStringView text, qsizetype from) const {
        if (!m_plain) return text.indexOf(m_needle, from, Qt::CaseInsensitive);
        const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
        const auto length = qsizetype(m_folded.size());
        for (qsizetype at = from; at + length <= text.size(); ++at) {
            if (FoldUnit(units[at]) != m_folded[0]) continue;
            qsizetype k = 1;
            while (k < length && FoldUnit(units[at + k]) == m_folded[size_t(k)])
                ++k;
            if (k == length) return at;
        }
        return -1;
    }

    /// Whether a piece equals the needle's characters from a position on.
    [[nodiscard]] bool PartEquals(QStringView piece, qsizetype from) const {
        if (!m_plain) {
            return piece.compare(m_needle.sliced(from, piece.size()), Qt::CaseInsensitive) == 0;
        }
        for (qsizetype k = 0; k < piece.size(); ++k) {
            if (FoldUnit(piece[k].unicode()) != m_folded[size_t(from + k)]) return false;
        }
        return true;
    }

private:
    QStringView m_needle;
    bool m_plain;
    std::vector<char16_t> m_folded;
};

/// A text built by appending, in storage that grows by doubling.
class TextBuilder {
public:
    explicit TextBuilder(qsizetype capacity)
        : m_text(qMax<qsizetype>(capacity, 16), Qt::Uninitialized) {}

    void Append(QStringView part) {
        if (part.isEmpty()) return;
        if (m_size + part.size() > m_text.size())
            m_text.resize(qMax(2 * m_text.size(), m_size + part.size()));
        std::copy(part.utf16(), part.utf16() + part.size(),
                  reinterpret_cast<char16_t*>(m_text.data()) + m_size);
        m_size += part.size();
    }
    [[nodiscard]] qsizetype Size() const { return m_size; }
    [[nodiscard]] QChar Back() const { return m_text.at(m_size - 1); }
    /// The text; the builder is empty afterwards.
    QString Take() {
        m_text.truncate(m_size);
        m_size = 0;
        return std::exchange(m_text, QString());
    }

private:
    QString m_text;
    qsizetype m_size = 0;
};

/// What is left of inserted replacements ahead of the search start.
class Pending {
public:
    [[nodiscard]] qsizetype Size() const { return qsizetype(m_units.size()) - m_head; }
    [[nodiscard]] QStringView View() const { return QStringView(m_units).sliced(m_head); }
    void DropFront(qsizetype count) {
        m_head += count;
        if (m_head == qsizetype(m_units.size())) {
            m_units.clear();
            m_head = 0;
        }
    }
    void Prepend(const QString& text) {
        m_scratch.assign(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
        m_scratch.append(m_units, size_t(m_head));
        std::swap(m_units, m_scratch);
        m_head = 0;
    }

private:
    std::u16string m_units;
    qsizetype m_head = 0;
    std::u16string m_scratch;
};

/// Removes spaces (only the space character) at both ends, within the text's own storage.
void TrimSpacesInPlace(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == QLatin1Char(' '))
        ++begin;
    text.remove(0, begin);
}

/// Every occurrence of before, left to right without overlaps, replaced by after, as
/// QString::replace does, but in one pass that copies the text once.
QString ReplaceAll(const QString& text, const QString& before, const QString& after,
                   Qt::CaseSensitivity cs) {
    if (before.isEmpty()) return text;
    const QStringMatcher matcher(before, cs);
    qsizetype found = matcher.indexIn(text, 0);
    if (found < 0) return text;
    QString result;
    result.reserve(text.size() + (after.size() > before.size() ? text.size() / 4 : 0));
    qsizetype from = 0;
    while (found >= 0) {
        result.append(QStringView(text).sliced(from, found - from));
        result.append(after);
        from = found + before.size();
        found = matcher.indexIn(text, from);
    }
    result.append(QStringView(text).sliced(from));
    return result;
}

}  // namespace

bool IsWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

QString ExpandAbbreviation(const QString& text, const QString& abbreviation,
                           const QString& replacement) {
    const NoCaseNeedle needle(abbreviation);
    const qsizetype length = abbreviation.size();
    const QStringView source(text);
    qsizetype found = length == 0 ? -1 : needle.FindIn(source, 0);
    if (found < 0) return app::TrimSpaces(text);

    // The text as the search goes on is done + pending + text[rest..]: the search goes on at the
    // end of done, and pending is what is left of inserted replacements from there on. Each
    // match is replaced or kept; then the search start moves on by the abbreviation's length in
    // the text as it now is, so it may land inside the replacement or past it. Nothing is
    // replaced in place, so each character is copied a bounded number of times. There is room
    // for every occurrence in the text being replaced; the builder grows if replacements make
    // more.
    qsizetype occurrences = 0;
    for (qsizetype at = found; at >= 0; at = needle.FindIn(source, at + length))
        ++occurrences;
    TextBuilder done(text.size() + occurrences * qMax<qsizetype>(0, replacement.size() - length));
    Pending pending;
    qsizetype rest = 0;
    // The character at an offset from the search start, if there is one.
    const auto charAt = [&](qsizetype offset) -> std::optional<QChar> {
        if (offset < pending.Size()) return pending.View()[offset];
        const qsizetype at = rest + offset - pending.Size();
        if (at < text.size()) return text.at(at);
        return std::nullopt;
    };
    // Whether the abbreviation stands at an offset inside pending, running on into the text.
    const auto matchesAt = [&](qsizetype offset) {
        const qsizetype inPending = qMin(length, pending.Size() - offset);
        const qsizetype inText = length - inPending;
        return inText <= text.size() - rest &&
               needle.PartEquals(pending.View().sliced(offset, inPending), 0) &&
               needle.PartEquals(source.sliced(rest, inText), inPending);
    };
    // Moves count characters at the search start into done (or drops them), pending first.
    const auto advance = [&](qsizetype count, bool keep) {
        const qsizetype fromPending = qMin(count, pending.Size());
        if (keep) done.Append(pending.View().first(fromPending));
        pending.DropFront(fromPending);
        const qsizetype fromText = count - fromPending;
        const qsizetype copied = qBound<qsizetype>(0, text.size() - rest, fromText);
        if (keep && copied > 0) done.Append(source.sliced(rest, copied));
        rest += fromText;
    };

    while (true) {
        // The first match at or after the search start: one that starts inside pending, else
        // the next one in the text.
        qsizetype offset = -1;
        for (qsizetype at = 0; at < pending.Size() && offset < 0; ++at) {
            if (matchesAt(at)) offset = at;
        }
        if (offset < 0) {
            advance(pending.Size(), true);
            if (found < 0 && rest <= text.size()) found = needle.FindIn(source, rest);
            if (found < 0) break;
            offset = found - rest;
            found = -1;
        }

        const std::optional<QChar> before =
            offset > 0 ? charAt(offset - 1)
                       : (done.Size() == 0 ? std::nullopt : std::optional<QChar>(done.Back()));
        const std::optional<QChar> after = charAt(offset + length);
        const bool wordBefore = before && IsWordCharacter(*before);
        const bool wordAfter = after && IsWordCharacter(*after);

        advance(offset, true);
        if (!wordBefore && !wordAfter) {
            advance(length, false);
            pending.Prepend(replacement);
        }
        advance(length, true);
    }
    if (rest < text.size()) done.Append(source.sliced(rest));
    QString result = done.Take();
    TrimSpacesInPlace(result);
    return result;
}

QString CollapseRepeats(const QString& text) {
    // Collapsing each listed character in turn, all through the text, gives what this one pass
    // gives: the first three in a row of a character start a run that nothing equal precedes,
    // so the first occurrence of the whole run is that run itself; and collapsing a run to one
    // character never joins two runs of another character.
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Nothing to copy up to the first run to collapse, and no copy at all without one.
    qsizetype first = 0;
    while (first < size) {
        const qsizetype run = RunAt(in, size, first);
        if (run >= 3) break;
        first += run;
    }
    if (first >= size) return text;

    QString result(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(result.data());
    std::copy(in, in + first, out);
    qsizetype written = first;
    for (qsizetype i = first; i < size;) {
        const qsizetype run = RunAt(in, size, i);
        if (run >= 3) {
            out[written++] = Folded(in[i]);
        } else {
            for (qsizetype k = 0; k < run; ++k)
                out[written++] = in[i + k];
        }
        i += run;
    }
    result.truncate(written);
    return result;
}

QString RepeatText(const QString& text, int count) {
    return text.repeated(qMax(0, count + 2));
}

QString PrepareMessageText(const QString& text, bool autoCorrect) {
    QString result = text;
    if (autoCorrect) {
        result = ReplaceAll(result, QStringLiteral("http://www."), UrlTag, Qt::CaseInsensitive);
        result = CollapseRepeats(result);
        result = ReplaceAll(result, UrlTag, QStringLiteral("http://www."), Qt::CaseSensitive);
    }
    result = ExpandAbbreviation(result, QStringLiteral("brb"), QStringLiteral("be right back"));
    result = ExpandAbbreviation(result, QStringLiteral("lol"), QStringLiteral("(lol)"));
    result = ExpandAbbreviation(result, QStringLiteral("ic"), QStringLiteral("I see"));
    return result;
}

}  // namespace parlovox::monitor
