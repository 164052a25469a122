#include "platform/messenger/purple/MessageText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace parlovox::platform::purple {
namespace {

using namespace Qt::StringLiterals;

constexpr char32_t kReplacement = 0xFFFD;

/// Builds the plain text one code point at a time: line breaks of every kind become one "\n"
/// (CR LF counts once), other control characters are dropped, invalid code points replaced.
class PlainTextSink {
public:
    explicit PlainTextSink(qsizetype expected) { out_.reserve(expected); }

    void Put(char32_t code) {
        if (code == U'\r') {
            out_.append(u'\n');
            afterCr_ = true;
            return;
        }
        const bool afterCr = std::exchange(afterCr_, false);
        if (code == U'\n') {
            if (!afterCr) out_.append(u'\n');
            return;
        }
        if (code == 0x2028 || code == 0x2029) {
            out_.append(u'\n');
            return;
        }
        if (code == U'\t') {
            out_.append(u'\t');
            return;
        }
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return;
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
        if (code > 0xFFFF) {
            const char32_t rest = code - 0x10000;
            out_.append(QChar(static_cast<char16_t>(0xD800 + (rest >> 10))));
            out_.append(QChar(static_cast<char16_t>(0xDC00 + (rest & 0x3FF))));
        } else {
            out_.append(QChar(static_cast<char16_t>(code)));
        }
    }

    /// Appends characters that need no care (see IsPlainUnit).
    void PutRun(QStringView run) {
        afterCr_ = false;
        out_.append(run);
    }

    /// Starts a new line unless the text is empty or already at the start of a line.
    void LineBreak() {
        afterCr_ = false;
        if (!out_.isEmpty() && !out_.endsWith(u'\n')) out_.append(u'\n');
    }

    void Break() {
        afterCr_ = false;
        out_.append(u'\n');
    }

    QString Take() {
        qsizetype begin = 0;
        qsizetype end = out_.size();
        while (begin < end && out_.at(begin) == u'\n')
            ++begin;
        while (end > begin && out_.at(end - 1) == u'\n')
            --end;
        if (begin == 0 && end == out_.size()) return std::move(out_);
        return out_.mid(begin, end - begin);
    }

private:
    QString out_;
    bool afterCr_ = false;
};

/// Reads the code point at i (a lone surrogate reads as itself) and moves past it.
char32_t NextCodePoint(QStringView text, qsizetype& i) {
    const char16_t unit = text[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(unit) && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[i++].unicode());
    return unit;
}

/// A unit that stands for itself in the output: not markup, not a line break or control
/// character, not half of a surrogate pair.
bool IsPlainUnit(char16_t u) {
    if (u < 0x80) return u >= 0x20 && u != u'&' && u != u'<' && u != 0x7F;
    if (u < 0xA0) return false;
    return u != 0x2028 && u != 0x2029 && (u < 0xD800 || u > 0xDFFF);
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiAlnum(QChar c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

/// The value of an ASCII digit in base 10 or 16, or -1.
int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

struct NamedEntity {
    QStringView Name;
    char32_t Code;
};

constexpr std::array<NamedEntity, 12> kNamedEntities{{
    {u"amp", U'&'},
    {u"lt", U'<'},
    {u"gt", U'>'},
    {u"quot", U'"'},
    {u"apos", U'\''},
    {u"nbsp", U' '},
    {u"copy", 0xA9},
    {u"reg", 0xAE},
    {u"trade", 0x2122},
    {u"euro", 0x20AC},
    {u"hellip", 0x2026},
    {u"mdash", 0x2014},
}};

/// Decodes the entity that starts with the "&" at i. On success moves i past its ";" and
/// returns true; otherwise leaves i alone (the "&" is then plain text).
bool DecodeEntity(QStringView text, qsizetype& i, PlainTextSink& sink) {
    qsizetype j = i + 1;
    const qsizetype n = text.size();
    if (j < n && text[j] == u'#') {
        ++j;
        int base = 10;
        if (j < n && (text[j] == u'x' || text[j] == u'X')) {
            base = 16;
            ++j;
        }
        char32_t value = 0;
        bool tooLarge = false;
        const qsizetype firstDigit = j;
        for (; j < n; ++j) {
            const int digit = DigitValue(text[j], base);
            if (digit < 0) break;
            if (!tooLarge) {
                value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
                tooLarge = value > 0x10FFFF;
            }
        }
        if (j == firstDigit || j >= n || text[j] != u';') return false;
        // &#0; and numbers past the last code point are not characters.
        sink.Put(tooLarge || value == 0 ? kReplacement : value);
        i = j + 1;
        return true;
    }
    const qsizetype nameStart = j;
    while (j < n && j - nameStart <= 8 && IsAsciiAlnum(text[j]))
        ++j;
    if (j >= n || text[j] != u';') return false;
    const QStringView name = text.sliced(nameStart, j - nameStart);
    for (const NamedEntity& entity : kNamedEntities) {
        if (entity.Name == name) {
            sink.Put(entity.Code);
            i = j + 1;
            return true;
        }
    }
    return false;
}

/// A tag name in lower case, short enough to compare; longer names are none of ours.
class TagName {
public:
    explicit TagName(QStringView name) {
        if (name.size() > static_cast<qsizetype>(units_.size())) return;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t u = name[i].unicode();
            units_[static_cast<std::size_t>(i)] = u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u;
        }
        size_ = name.size();
    }
    [[nodiscard]] QStringView View() const { return QStringView(units_.data(), size_); }

private:
    std::array<char16_t, 10> units_{};
    qsizetype size_ = 0;
};

bool IsBlockElement(QStringView name) {
    static constexpr std::array<QStringView, 15> kBlocks{
        u"p",  u"div", u"li", u"ul", u"ol", u"tr", u"table", u"blockquote",
        u"h1", u"h2",  u"h3", u"h4", u"h5", u"h6", u"pre"};
    for (const QStringView block : kBlocks)
        if (name == block) return true;
    return false;
}

/// Elements whose content is never shown as text.
bool IsHiddenElement(QStringView name) {
    return name == u"script" || name == u"style" || name == u"head" || name == u"title";
}

}  // namespace

QString HtmlToPlainText(QStringView html) {
    PlainTextSink sink(html.size());
    const qsizetype n = html.size();
    // Once a "<" has no ">" after it, no later one has either: the rest is text.
    bool tagsPossible = true;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        // Once no tag can follow, a "<" is as plain as any letter.
        const auto plain = [tagsPossible](QChar u) {
            return IsPlainUnit(u.unicode()) || (!tagsPossible && u == u'<');
        };
        if (plain(c)) {
            const qsizetype start = i;
            while (i < n && plain(html[i]))
                ++i;
            sink.PutRun(html.sliced(start, i - start));
            continue;
        }
        if (c == u'&') {
            if (!DecodeEntity(html, i, sink)) {
                sink.Put(U'&');
                ++i;
            }
            continue;
        }
        const bool opensTag =
            c == u'<' && tagsPossible && i + 1 < n &&
            (IsAsciiLetter(html[i + 1]) || html[i + 1] == u'!' || html[i + 1] == u'?' ||
             (html[i + 1] == u'/' && i + 2 < n && IsAsciiLetter(html[i + 2])));
        if (!opensTag) {
            sink.Put(NextCodePoint(html, i));
            continue;
        }
        if (html.sliced(i).startsWith(u"<!--")) {
            // A comment runs to "-->"; one that never ends hides the rest.
            const qsizetype end = html.indexOf(u"-->", i + 4);
            if (end < 0) break;
            i = end + 3;
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i + 1);
        if (close < 0) {
            tagsPossible = false;
            continue;
        }
        const bool closing = html[i + 1] == u'/';
        qsizetype nameEnd = i + (closing ? 2 : 1);
        while (nameEnd < close && IsAsciiAlnum(html[nameEnd]))
            ++nameEnd;
        const QStringView rawName =
            html.sliced(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1));
        const TagName lowerName(rawName);
        const QStringView name = lowerName.View();
        i = close + 1;
        if (name == u"br") {
            sink.Break();
        } else if (IsBlockElement(name)) {
            sink.LineBreak();
        } else if (!closing && IsHiddenElement(name) && html[close - 1] != u'/') {
            // The content runs to the matching end tag, or to the end when there is none.
            const QString endTag = u"</"_s + name.toString();
            const qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
            if (end < 0) break;
            const qsizetype endClose = html.indexOf(u'>', end);
            if (endClose < 0) break;
            i = endClose + 1;
        }
    }
    return sink.Take();
}

QString HtmlToPlainText(const QByteArray& utf8Html) {
    // Decoded in one piece: a sequence cut off at the end is replaced too, where a streaming
    // decoder would keep it back waiting for more bytes and lose it.
    const QString text = QString::fromUtf8(utf8Html);
    return HtmlToPlainText(QStringView(text));
}

QString SingleLineName(QStringView name) {
    QString out;
    out.reserve(std::min(name.size(), kMaxNameLength + 1));
    qsizetype i = 0;
    while (i < name.size()) {
        if (out.size() >= kMaxNameLength) {
            out.append(u'\u2026');
            break;
        }
        char32_t code = NextCodePoint(name, i);
        // Embeddings, overrides and isolates would reorder the text around the name.
        if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) continue;
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029)
            code = U' ';
        if (code >= 0xD800 && code <= 0xDFFF) code = kReplacement;
        if (code > 0xFFFF) {
            const char32_t rest = code - 0x10000;
            out.append(QChar(static_cast<char16_t>(0xD800 + (rest >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + (rest & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return out;
}

QString ContactKey(QStringView name) {
    qsizetype length = std::min(name.size(), kMaxKeyLength);
    if (length < name.size() && length > 0 && name[length - 1].isHighSurrogate()) --length;
    return name.first(length).toString();
}

}  // namespace parlovox::platform::purple
