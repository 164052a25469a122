#include "spokenlines/LinkFinder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace parlovox::spokenlines {
namespace {

bool IsOneOf(QChar c, const char16_t* set) {
    for (; *set != u'\0'; ++set) {
        if (c.unicode() == *set) return true;
    }
    return false;
}

/// A letter or digit of any script, or a combining mark (host names in other scripts).
bool IsNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

/// Whether an address may start right after this character: not inside a word, an e-mail
/// address, a file name or a path.
bool CanPrecede(QChar c) {
    return !IsNameCharacter(c) && !IsOneOf(c, u"@.-_/");
}

bool IsHostCharacter(QChar c) {
    return IsNameCharacter(c) || c == u'.' || c == u'-';
}

/// The characters of user info, host and port.
bool IsAuthorityCharacter(QChar c) {
    return IsHostCharacter(c) || IsOneOf(c, u"_~%:@");
}

/// The characters of a path, query or fragment as people write them in chat: anything but
/// spaces, controls, quotes, angle brackets, and symbols outside ASCII (emoji, typographic
/// quotes), which end the address.
bool IsPathCharacter(QChar c) {
    if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    if (IsOneOf(c, u"<>\"")) return false;
    return c.unicode() < 0x80 || IsNameCharacter(c);
}

bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// Punctuation that ends a sentence rather than an address.
bool IsSentencePunctuation(QChar c) {
    return IsOneOf(c, u".,;:!?'\"");
}

constexpr std::array<char16_t, 3> kOpening{u'(', u'[', u'{'};
constexpr std::array<char16_t, 3> kClosing{u')', u']', u'}'};

/// The index of a bracket in kOpening or kClosing, or -1.
int BracketIndex(QChar c, const std::array<char16_t, 3>& brackets) {
    for (size_t k = 0; k < brackets.size(); ++k) {
        if (c.unicode() == brackets[k]) return int(k);
    }
    return -1;
}

bool StartsWithNoCase(QStringView text, qsizetype at, QLatin1StringView prefix) {
    return text.size() - at >= prefix.size() &&
           text.sliced(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

/// The address that starts at start, its host (or user info) at authority; nullopt when it is
/// no link. next is where the search goes on either way.
std::optional<FoundLink> ReadLink(QStringView text, qsizetype start, qsizetype authority,
                                  bool bareWww, qsizetype& next) {
    const qsizetype size = text.size();
    qsizetype authorityEnd = authority;
    while (authorityEnd < size && IsAuthorityCharacter(text[authorityEnd]))
        ++authorityEnd;
    // User info ends at the last '@' of the authority; the host follows it.
    qsizetype hostStart = authority;
    for (qsizetype k = authorityEnd; k > authority; --k) {
        if (text[k - 1] == u'@') {
            hostStart = k;
            break;
        }
    }
    qsizetype hostEnd = hostStart;
    while (hostEnd < size && IsHostCharacter(text[hostEnd]))
        ++hostEnd;
    qsizetype end = hostEnd;
    if (end + 1 < size && text[end] == u':' && IsAsciiDigit(text[end + 1])) {
        end += 2;
        while (end < size && IsAsciiDigit(text[end]))
            ++end;
    }
    next = qMax(end, authorityEnd);
    // A host that runs on into other characters of an authority ("my_host") is no host name.
    if (end < size && text[end] != u':' && IsAuthorityCharacter(text[end])) return std::nullopt;
    if (end < size && IsOneOf(text[end], u"/?#")) {
        ++end;
        while (end < size && IsPathCharacter(text[end]))
            ++end;
    }
    next = qMax(end, next);

    // Sentence punctuation and closing brackets without their opening one are left off the end.
    std::array<qsizetype, 3> opened{};
    std::array<qsizetype, 3> closed{};
    for (qsizetype k = hostEnd; k < end; ++k) {
        if (const int open = BracketIndex(text[k], kOpening); open >= 0) ++opened[size_t(open)];
        if (const int close = BracketIndex(text[k], kClosing); close >= 0) ++closed[size_t(close)];
    }
    while (end > authority) {
        const QChar last = text[end - 1];
        const int close = BracketIndex(last, kClosing);
        if (IsSentencePunctuation(last)) {
            --end;
        } else if (close >= 0 && closed[size_t(close)] > opened[size_t(close)]) {
            --closed[size_t(close)];
            --end;
        } else {
            break;
        }
    }
    if (bareWww && end <= start + 4) return std::nullopt;  // "www." and no more
    hostEnd = qMin(hostEnd, end);
    while (hostEnd > hostStart && text[hostEnd - 1] == u'.')
        --hostEnd;
    if (hostEnd <= hostStart) return std::nullopt;
    QStringView host = text.sliced(hostStart, hostEnd - hostStart);
    if (StartsWithNoCase(host, 0, QLatin1StringView("www."))) host = host.sliced(4);
    if (host.isEmpty() || host.size() > kMaxHostLength) return std::nullopt;
    if (std::none_of(host.begin(), host.end(), IsNameCharacter)) return std::nullopt;
    return FoundLink{start, end - start, host.toString().toLower()};
}

}  // namespace

std::vector<FoundLink> FindLinks(QStringView text, qsizetype maxLinks) {
    std::vector<FoundLink> links;
    qsizetype at = 0;
    while (at < text.size() && qsizetype(links.size()) < maxLinks) {
        const char16_t lower = text[at].unicode() | 0x20;
        if ((lower != u'h' && lower != u'w') || (at > 0 && !CanPrecede(text[at - 1]))) {
            ++at;
            continue;
        }
        qsizetype authority = -1;
        const bool bareWww = StartsWithNoCase(text, at, QLatin1StringView("www."));
        if (bareWww) {
            authority = at;
        } else if (StartsWithNoCase(text, at, QLatin1StringView("https://"))) {
            authority = at + 8;
        } else if (StartsWithNoCase(text, at, QLatin1StringView("http://"))) {
            authority = at + 7;
        } else {
            ++at;
            continue;
        }
        qsizetype next = at + 1;
        if (auto link = ReadLink(text, at, authority, bareWww, next)) {
            next = link->Start + link->Length;
            links.push_back(std::move(*link));
        }
        at = qMax(next, at + 1);
    }
    return links;
}

}  // namespace parlovox::spokenlines
