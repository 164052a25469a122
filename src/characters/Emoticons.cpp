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
bool CodeAt(QStringView text, qsizetype at, std::string_view code, bool exact) {
    if (at + qsizetype(code.size()) > text.size()) return false;
    for (size_t k = 0; k < code.size(); ++k) {
        char16_t t = text[at + qsizetype(k)].unicode();
        char16_t c = char16_t(code[k]);
        if (!exact) {
            if (t >= u'A' && t <= u'Z') t = char16_t(t + 32);
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        }
        if (t != c) return false;
    }
    return true;
}

/// One code of the three lists, by its rank in replacement order.
struct Code {
    std::string_view Text;
    bool Exact = false;   ///< matched with its case ("(S)")
    bool Effect = false;  ///< list C: only when marking
};

/// The codes in replacement order: list A, list B, list C.
constexpr std::array<Code, kListA.size() + kListB.size() + kListC.size()> kCodes = [] {
    std::array<Code, kListA.size() + kListB.size() + kListC.size()> codes{};
    size_t n = 0;
    for (const std::string_view code : kListA) {
        codes[n] = {code, n == 0, false};
        ++n;
    }
    for (const std::string_view code : kListB)
        codes[n++] = {code, false, false};
    for (const std::string_view code : kListC)
        codes[n++] = {code, false, true};
    return codes;
}();

/// Every code starts with '(', ':' or ';'; their slot, or -1.
int StartSlot(char16_t c) {
    return c == u'(' ? 0 : c == u':' ? 1 : c == u';' ? 2 : -1;
}

char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

/// The ranks of the codes by their first character's slot and their second character in lower
/// case, so that a position is tried against the few codes that can stand there.
class CodeIndex {
public:
    CodeIndex() {
        for (size_t rank = 0; rank < kCodes.size(); ++rank) {
            const std::string_view text = kCodes[rank].Text;
            m_ranks[Bucket(StartSlot(char16_t(text[0])), LowerAscii(char16_t(text[1])))].push_back(
                quint8(rank));
        }
    }
    /// The ranks of the codes that may start with this first and second character.
    [[nodiscard]] const std::vector<quint8>& Candidates(int slot, char16_t second) const {
        static const std::vector<quint8> none;
        return second < 0x80 ? m_ranks[Bucket(slot, LowerAscii(second))] : none;
    }

private:
    static size_t Bucket(int slot, char16_t second) { return size_t(slot) * 0x80 + second; }
    std::array<std::vector<quint8>, 3 * 0x80> m_ranks;
};

}  // namespace

QString ReplaceEmoticons(const QString& text, bool mark, const QString& marker) {
    // Replacing each code in turn, all through the text, gives the same result as this pass:
    // a replacement never holds a code and no code can start or end inside one, so each code
    // in list order claims its leftmost non-overlapping occurrences among the characters no
    // earlier code has claimed. The occurrences are found in one scan, then claimed code by
    // code in list order.
    static const CodeIndex index;
    struct Occurrence {
        qsizetype At;
        quint8 Rank;
        bool Claimed;
    };
    std::vector<Occurrence> found;
    std::array<qsizetype, kCodes.size()> perRank{};
    const QStringView view(text);
    for (qsizetype i = 0; i + 1 < view.size(); ++i) {
        const int slot = StartSlot(view[i].unicode());
        if (slot < 0) continue;
        for (const quint8 rank : index.Candidates(slot, view[i + 1].unicode())) {
            const Code& code = kCodes[rank];
            if ((mark || !code.Effect) && CodeAt(view, i, code.Text, code.Exact)) {
                found.push_back({i, rank, false});
                ++perRank[rank];
            }
        }
    }

    if (!found.empty()) {
        // The occurrences grouped by rank, each group in text order.
        std::array<qsizetype, kCodes.size() + 1> groupStart{};
        for (size_t rank = 0; rank < kCodes.size(); ++rank)
            groupStart[rank + 1] = groupStart[rank] + perRank[rank];
        std::vector<size_t> byRank(found.size());
        std::array<qsizetype, kCodes.size()> filled{};
        for (size_t k = 0; k < found.size(); ++k) {
            const quint8 rank = found[k].Rank;
            byRank[size_t(groupStart[rank] + filled[rank]++)] = k;
        }
        std::vector<bool> claimed(size_t(text.size()), false);
        for (size_t rank = 0; rank < kCodes.size(); ++rank) {
            const auto length = qsizetype(kCodes[rank].Text.size());
            qsizetype next = 0;
            for (qsizetype g = groupStart[rank]; g < groupStart[rank + 1]; ++g) {
                Occurrence& occurrence = found[byRank[size_t(g)]];
                const qsizetype at = occurrence.At;
                if (at < next) continue;
                bool free = true;
                for (qsizetype k = at; k < at + length && free; ++k)
                    free = !claimed[size_t(k)];
                if (!free) continue;
                for (qsizetype k = at; k < at + length; ++k)
                    claimed[size_t(k)] = true;
                occurrence.Claimed = true;
                next = at + length;
            }
        }
    }

    // The result is written in place, its size known in advance: a text flooded with codes
    // would otherwise spend its time in a million small appends.
    const qsizetype wrap = mark ? 2 * marker.size() + EmoticonPrefix.size() : 0;
    qsizetype size = text.size() + (mark ? 2 * marker.size() : 0);
    for (const Occurrence& occurrence : found) {
        if (occurrence.Claimed)
            size += mark ? wrap : 1 - qsizetype(kCodes[occurrence.Rank].Text.size());
    }
    QString result(size, Qt::Uninitialized);
    QChar* out = result.data();
    const auto put = [&out](QStringView piece) {
        std::copy(piece.begin(), piece.end(), out);
        out += piece.size();
    };
    if (mark) put(marker);
    qsizetype from = 0;
    for (const Occurrence& occurrence : found) {
        if (!occurrence.Claimed) continue;
        const std::string_view code = kCodes[occurrence.Rank].Text;
        put(view.sliced(from, occurrence.At - from));
        if (mark) {
            put(marker);
            put(EmoticonPrefix);
            for (const char c : code)
                *out++ = QLatin1Char(c);
            put(marker);
        } else {
            *out++ = QLatin1Char(' ');
        }
        from = occurrence.At + qsizetype(code.size());
    }
    put(view.sliced(from));
    if (mark) put(marker);
    Q_ASSERT(out == result.data() + result.size());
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
