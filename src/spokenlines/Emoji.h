#pragma once

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

namespace parlovox::spokenlines {

/// An emoji that means what an emoticon code means, and that code as the emoticon list writes
/// it.
struct EmojiCode {
    char32_t Emoji;
    std::string_view Code;
};

/// Every emoji that is read as an emoticon code.
[[nodiscard]] std::span<const EmojiCode> EmoticonEmoji();

/// The emoticon code of an emoji; empty for one that has none.
[[nodiscard]] std::string_view EmoticonCodeFor(char32_t emoji);

/// Whether a code point is a pictograph (the Unicode Extended_Pictographic property).
[[nodiscard]] bool IsPictographic(char32_t c);

/// One emoji as it stands in a text: a pictograph with its variation selector, skin-tone
/// modifiers and tags, joined by zero-width joiners to the next ones; a flag (a pair of regional
/// indicators); or a keycap. The few pictographs that are ordinary text symbols by default (the
/// copyright and trademark signs, double exclamation marks, some arrows) count only when a
/// variation selector asks for the emoji form.
struct EmojiSequence {
    qsizetype End = 0;    ///< where the sequence ends; its start when there is none
    char32_t Base = 0;    ///< its first code point
    bool Single = false;  ///< one pictograph, with only a variation selector or skin tone
};

/// The emoji that starts at a position of a text, if any (End equals at when there is none).
[[nodiscard]] EmojiSequence EmojiAt(QStringView text, qsizetype at);

/// The text with every emoji removed, along with stray skin-tone modifiers and tags.
[[nodiscard]] QString RemoveEmoji(const QString& text);

}  // namespace parlovox::spokenlines
