#include "characters/Emoticons.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace parlovox::characters {
namespace {

// Replacement order: emoticons with letters or brackets first, then the faces, then the
// effect codes. The first, "(S)", is the only one matched with its case.
constexpr std::array<std::string_view, 34> kListA{
    "(S)", "(r)", "(y)", "(n)", "(b)", "(d)", "(x)", "(z)", ":-[", ":[",  "(})", "({)",
    "(l)", "(u)", "(m)", "(@)", "(&)", "(*)", "(~)", "(8)", "(e)", "(f)", "(w)", "(o)",
    "(k)", "(g)", "(^)", "(p)", "(i)", "(c)", "(t)", "(#)", "(%)", "(?)"};
constexpr std::array<std::string_view, 24> kListB{
    ":-)", ":)",  ":-D", ":d", ";-)", ";)",  ":-O", ":o",  ":-P", ":p", "(h)", ":-@",
    ":@",  ":-S", ":s",  ":$", ":-$", ":-(", ":(",  ":'(", ":-|", ":|", "(a)", "(6)"};
constexpr std::array<std::string_view, 10> kListC{"(lol)",     "(birthday)", "(boo)", "(run)",
                                                  "(whistle)", "(haa)",      "(ohh)", "(slap)",
                                                  "(sniff)",   "(sigh)"};

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

EmoticonAction Play(const char* animation) {
    return {EmoticonAction::Kind::Play, QString::fromLatin1(animation), false};
}
EmoticonAction Wav(const char* sound, bool keepPose = false) {
    return {EmoticonAction::Kind::Wav, QString::fromLatin1(sound), keepPose};
}
EmoticonAction Say(const char* text) {
    return {EmoticonAction::Kind::Say, QString::fromLatin1(text), false};
}

/// Whether a code stands in the text at a position: letters without regard to case (the
/// codes are ASCII), "(S)" with its case.
bool CodeAt(const QString& text, qsizetype at, std::string_view code, bool exact) {
    if (at + qsizetype(code.size()) > text.size()) return false;
    for (size_t k = 0; k < code.size(); ++k) {
        char16_t t = text.at(at + qsizetype(k)).unicode();
        char16_t c = char16_t(code[k]);
        if (!exact) {
            if (t >= u'A' && t <= u'Z') t = char16_t(t + 32);
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        }
        if (t != c) return false;
    }
    return true;
}

}  // namespace

QString ReplaceEmoticons(const QString& text, bool mark, const QString& marker) {
    // Replacing each code in turn, all through the text, gives the same result as this one pass:
    // a replacement never holds a code and no code can start or end inside one, so each code
    // in list order claims its leftmost non-overlapping occurrences among the characters no
    // earlier code has claimed. Only '(', ':' and ';' start a code, so only their positions are
    // tried.
    std::array<std::vector<qsizetype>, 3> startsBy;  // positions of '(', ':' and ';'
    const auto slot = [](char16_t c) { return c == u'(' ? 0 : c == u':' ? 1 : c == u';' ? 2 : -1; };
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int k = slot(text.at(i).unicode());
        if (k >= 0) {
            startsBy[size_t(k)].push_back(i);
            any = true;
        }
    }
    struct Claim {
        qsizetype At;
        qsizetype Length;
        std::string_view Code;
    };
    std::vector<Claim> claims;
    std::vector<bool> claimed(size_t(text.size()), false);
    const auto claimAll = [&](const auto& codes, bool firstIsExact) {
        for (size_t n = 0; n < codes.size(); ++n) {
            const std::string_view code = codes[n];
            const qsizetype length = qsizetype(code.size());
            qsizetype next = 0;
            for (const qsizetype at : startsBy[size_t(slot(char16_t(code[0])))]) {
                if (at < next || !CodeAt(text, at, code, firstIsExact && n == 0)) continue;
                bool free = true;
                for (qsizetype k = at; k < at + length && free; ++k)
                    free = !claimed[size_t(k)];
                if (!free) continue;
                for (qsizetype k = at; k < at + length; ++k)
                    claimed[size_t(k)] = true;
                claims.push_back({at, length, code});
                next = at + length;
            }
        }
    };
    if (any) {
        claimAll(kListA, true);
        claimAll(kListB, false);
        if (mark) claimAll(kListC, false);
    }
    std::sort(claims.begin(), claims.end(),
              [](const Claim& a, const Claim& b) { return a.At < b.At; });

    QString result;
    result.reserve(text.size() + qsizetype(claims.size()) * (2 * marker.size() + 16) +
                   2 * marker.size());
    if (mark) result += marker;
    qsizetype from = 0;
    for (const Claim& claim : claims) {
        result += QStringView(text).mid(from, claim.At - from);
        if (mark) {
            result += marker + EmoticonPrefix + Latin1(claim.Code) + marker;
        } else {
            result += QLatin1Char(' ');
        }
        from = claim.At + claim.Length;
    }
    result += QStringView(text).mid(from);
    if (mark) result += marker;
    return result;
}

QList<EmoticonAction> EmoticonActions(const QString& code) {
    const QString c = code.toLower();
    const auto is = [&](const char* a, const char* b = nullptr) {
        return c == QLatin1String(a) || (b != nullptr && c == QLatin1String(b));
    };
    if (is("(lol)")) return {Wav("laugh")};
    if (is("(run)")) return {Wav("run")};
    if (is("(whistle)")) return {Wav("whistle")};
    if (is("(haa)")) return {Wav("haa")};
    if (is("(ohh)")) return {Wav("ohhh")};
    if (is("(slap)")) return {Wav("slap")};
    if (is("(sniff)")) return {Play("sad"), Wav("sniff", true)};
    if (is("(sigh)")) return {Play("sad"), Wav("sigh", true)};
    if (is(":)", ":-)")) return {Play("pleased")};
    if (is(";)", ";-)")) return {Play("blink"), Play("blink"), Play("pleased")};
    if (is(":$", ":-$")) return {Play("uncertain"), Wav("ting", true)};
    if (is(":-d", ":d")) return {Play("pleased"), Wav("evil-laugh", true)};
    if (is(":-p", ":p")) return {Play("sad"), Wav("yawn", true)};
    if (is(":(", ":-(")) return {Play("sad")};
    if (is(":'(")) return {Play("sad"), Wav("cry", true)};
    if (is(":-|", ":|")) return {Play("uncertain"), Wav("chock", true)};
    if (is(":o", ":-o")) return {Play("surprised"), Wav("gasp", true)};
    if (is(":-s", ":s")) return {Play("confused")};
    if (is(":-@", ":@")) return {Wav("angry")};
    if (is("(a)")) return {Wav("angel")};
    if (is("(l)")) return {Play("pleased"), Wav("heart", true)};
    if (is("(u)")) return {Play("sad"), Wav("broken_heart", true)};
    if (is("({)")) return {Play("pleased"), Wav("boy_hug", true)};
    if (is("(})")) return {Play("pleased"), Wav("girl_hug", true)};
    if (is("(d)")) return {Wav("drink")};
    if (is("(g)")) return {Play("alert"), Wav("gift", true)};
    if (is("(f)")) return {Wav("flower")};
    if (is("(w)")) return {Wav("wilted-flower")};
    if (is("(h)")) return {Wav("yehaa")};
    if (is("(boo)")) return {Play("explain"), Wav("boo", true)};
    if (is("(b)")) return {Wav("burp")};
    if (is("(^)", "(birthday)")) return {Wav("birthday")};
    if (is("(e)")) return {Wav("email")};
    if (is("(k)")) return {Wav("kiss")};
    if (is("(@)")) return {Wav("cat")};
    if (is("(&)")) return {Wav("dog")};
    if (is("(c)")) return {Wav("coffee")};
    if (is("(t)")) return {Wav("ring")};
    if (is("(p)")) return {Wav("camera")};
    if (is("(s)")) return {Wav("snore")};
    if (is("(m)")) return {Wav("MSN")};
    if (is("(o)")) return {Wav("clock")};
    if (is("(*)")) return {Wav("star")};
    if (is("(i)")) return {Wav("light")};
    if (is(":-[", ":[")) return {Wav("bat")};
    if (is("(8)")) return {Wav("music-note")};
    if (is("(y)")) return {Play("congratulate")};
    if (is("(n)")) return {Play("decline")};
    if (is("(6)")) return {Wav("devil")};
    if (is("(r)")) return {Say("rainbow")};
    if (is("(~)")) return {Wav("film_strip")};
    if (is("(x)")) return {Say("girl")};
    if (is("(z)")) return {Say("boy")};
    if (is("(?)")) return {Say("age sex language?")};
    if (is("(%)")) return {Say("chains")};
    if (is("(#)")) return {Say("sunshine")};
    return {{EmoticonAction::Kind::Say, c, false}};
}

}  // namespace parlovox::characters
