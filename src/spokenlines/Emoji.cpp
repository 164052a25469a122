#include "spokenlines/Emoji.h"

#include <algorithm>
#include <iterator>

namespace parlovox::spokenlines {
namespace {

// Each code is written as the emoticon list writes it, so that the emoticon pass finds it.
constexpr EmojiCode kEmoticonEmoji[] = {
    // smiling
    {0x1F642, ":)"},
    {0x1F600, ":)"},
    {0x1F603, ":)"},
    {0x1F604, ":)"},
    {0x1F60A, ":)"},
    {0x263A, ":)"},
    // grinning
    {0x1F601, ":d"},
    // laughing
    {0x1F602, "(lol)"},
    {0x1F923, "(lol)"},
    {0x1F606, "(lol)"},
    // winking
    {0x1F609, ";)"},
    {0x1F61C, ";)"},
    // tongue out
    {0x1F61B, ":p"},
    {0x1F61D, ":p"},
    // sad
    {0x1F641, ":("},
    {0x2639, ":("},
    {0x1F61E, ":("},
    {0x1F61F, ":("},
    {0x1F614, ":("},
    // crying
    {0x1F622, ":'("},
    {0x1F62D, ":'("},
    // angry
    {0x1F620, ":@"},
    {0x1F621, ":@"},
    // surprised
    {0x1F62E, ":o"},
    {0x1F632, ":o"},
    {0x1F62F, ":o"},
    // embarrassed
    {0x1F633, ":$"},
    // confused
    {0x1F615, ":s"},
    // neutral
    {0x1F610, ":|"},
    {0x1F611, ":|"},
    // hearts
    {0x2764, "(l)"},
    {0x2665, "(l)"},
    {0x1F495, "(l)"},
    {0x1F496, "(l)"},
    {0x1F497, "(l)"},
    {0x1F493, "(l)"},
    {0x1F498, "(l)"},
    {0x1F60D, "(l)"},
    {0x1F970, "(l)"},
    // broken heart
    {0x1F494, "(u)"},
    // thumbs up, thumbs down
    {0x1F44D, "(y)"},
    {0x1F44E, "(n)"},
    // gift
    {0x1F381, "(g)"},
    // flowers
    {0x1F339, "(f)"},
    {0x1F338, "(f)"},
    {0x1F337, "(f)"},
    {0x1F490, "(f)"},
    {0x1F33A, "(f)"},
    // wilted flower
    {0x1F940, "(w)"},
    // coffee
    {0x2615, "(c)"},
    // beer
    {0x1F37A, "(b)"},
    {0x1F37B, "(b)"},
    // drinks
    {0x1F378, "(d)"},
    {0x1F377, "(d)"},
    {0x1F379, "(d)"},
    {0x1F942, "(d)"},
    // birthday cake
    {0x1F382, "(^)"},
    {0x1F370, "(^)"},
    // music
    {0x1F3B5, "(8)"},
    {0x1F3B6, "(8)"},
    // star
    {0x2B50, "(*)"},
    {0x1F31F, "(*)"},
    // sun
    {0x2600, "(#)"},
    {0x1F31E, "(#)"},
    // moon, sleeping
    {0x1F319, "(S)"},
    {0x1F634, "(S)"},
    {0x1F4A4, "(S)"},
    // phone
    {0x1F4DE, "(t)"},
    {0x260E, "(t)"},
    {0x1F4F1, "(t)"},
    // camera
    {0x1F4F7, "(p)"},
    {0x1F4F8, "(p)"},
    // mail
    {0x2709, "(e)"},
    {0x1F4E7, "(e)"},
    {0x1F4E9, "(e)"},
    {0x1F4E8, "(e)"},
    // cat
    {0x1F431, "(@)"},
    {0x1F408, "(@)"},
    // dog
    {0x1F436, "(&)"},
    {0x1F415, "(&)"},
    // kiss
    {0x1F618, "(k)"},
    {0x1F48B, "(k)"},
    // devil
    {0x1F608, "(6)"},
    {0x1F47F, "(6)"},
    // angel
    {0x1F607, "(a)"},
    // hug
    {0x1F917, "({)"},
    // light bulb
    {0x1F4A1, "(i)"},
    // clock
    {0x23F0, "(o)"},
    {0x1F550, "(o)"},
    // rainbow
    {0x1F308, "(r)"},
    // film
    {0x1F39E, "(~)"},
    {0x1F3AC, "(~)"},
    // bat
    {0x1F987, ":["},
};

struct Range {
    char32_t First;
    char32_t Last;
};

// Extended_Pictographic, from the Unicode emoji data.
constexpr Range kPictographic[] = {
    {0xA9, 0xA9},       {0xAE, 0xAE},       {0x203C, 0x203C},   {0x2049, 0x2049},
    {0x2122, 0x2122},   {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},
    {0x231A, 0x231B},   {0x2328, 0x2328},   {0x2388, 0x2388},   {0x23CF, 0x23CF},
    {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB},
    {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},
    {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},
    {0x2728, 0x2728},   {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},
    {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},
    {0x3297, 0x3297},   {0x3299, 0x3299},   {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F},
    {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA},
    {0x1F400, 0x1F53D}, {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F},
    {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F}, {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F},
    {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;

/// Pictographs below the miscellaneous technical block are everyday text symbols (©, ®, ™,
/// ‼, ⁉, ℹ, arrows): read as text unless a variation selector asks for the emoji form.
bool IsTextSymbol(char32_t c) {
    return c < 0x2300;
}
bool IsSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool IsTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}
bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool IsKeycapBase(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*';
}

struct CodePoint {
    char32_t Value = 0;
    qsizetype Size = 0;
};

/// The code point at a position; a lone surrogate stands for itself.
CodePoint CodePointAt(QStringView text, qsizetype at) {
    if (at >= text.size()) return {};
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[at + 1]), 2};
    return {c.unicode(), 1};
}

}  // namespace

std::span<const EmojiCode> EmoticonEmoji() {
    return kEmoticonEmoji;
}

std::string_view EmoticonCodeFor(char32_t emoji) {
    for (const EmojiCode& entry : kEmoticonEmoji) {
        if (entry.Emoji == emoji) return entry.Code;
    }
    return {};
}

bool IsPictographic(char32_t c) {
    const auto* range =
        std::upper_bound(std::begin(kPictographic), std::end(kPictographic), c,
                         [](char32_t value, const Range& r) { return value < r.First; });
    return range != std::begin(kPictographic) && c <= (range - 1)->Last;
}

EmojiSequence EmojiAt(QStringView text, qsizetype at) {
    const CodePoint first = CodePointAt(text, at);
    if (first.Size == 0) return {at};

    if (IsKeycapBase(first.Value)) {
        qsizetype next = at + 1;
        if (CodePointAt(text, next).Value == kEmojiPresentation) ++next;
        if (CodePointAt(text, next).Value == kKeycap) return {next + 1, first.Value, false};
        return {at};
    }
    if (IsRegionalIndicator(first.Value)) {
        qsizetype end = at + first.Size;
        const CodePoint second = CodePointAt(text, end);
        if (IsRegionalIndicator(second.Value)) end += second.Size;
        return {end, first.Value, false};
    }

    // Pictographs, each with its modifiers, joined by zero-width joiners. A joiner with no
    // pictograph after it still belongs to the emoji before it.
    EmojiSequence sequence{at, first.Value, true};
    qsizetype position = at;
    while (true) {
        const CodePoint element = CodePointAt(text, position);
        if (!IsPictographic(element.Value)) break;
        qsizetype next = position + element.Size;
        bool emojiForm = false;
        while (true) {
            const CodePoint modifier = CodePointAt(text, next);
            if (modifier.Value == kEmojiPresentation) {
                emojiForm = true;
            } else if (modifier.Value == kTextPresentation) {
                emojiForm = false;
            } else if (IsSkinTone(modifier.Value)) {
                // goes with the pictograph
            } else if (IsTag(modifier.Value) || modifier.Value == kKeycap) {
                sequence.Single = false;
            } else {
                break;
            }
            next += modifier.Size;
        }
        if (IsTextSymbol(element.Value) && !emojiForm) break;
        sequence.End = next;
        if (CodePointAt(text, next).Value != kZeroWidthJoiner) break;
        sequence.End = next + 1;
        sequence.Single = false;
        position = next + 1;
    }
    return sequence;
}

QString RemoveEmoji(const QString& text) {
    const QStringView view(text);
    QString result;
    bool removed = false;
    qsizetype copiedUpTo = 0;  // the text before this is in result, or dropped
    for (qsizetype at = 0; at < view.size();) {
        const EmojiSequence emoji = EmojiAt(view, at);
        qsizetype end = emoji.End;
        if (end == at) {
            const CodePoint c = CodePointAt(view, at);
            if (!IsSkinTone(c.Value) && !IsTag(c.Value)) {
                at += c.Size;
                continue;
            }
            end = at + c.Size;
        }
        if (!removed) result.reserve(text.size());
        removed = true;
        result.append(view.sliced(copiedUpTo, at - copiedUpTo));
        copiedUpTo = end;
        at = end;
    }
    if (!removed) return text;
    result.append(view.sliced(copiedUpTo));
    return result;
}

}  // namespace parlovox::spokenlines
