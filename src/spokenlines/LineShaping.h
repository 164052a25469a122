#pragma once

#include "app/ExtraOptions.h"

#include <QString>

#include <vector>

namespace parlovox::spokenlines {

/// What a character shows in its balloon and what it says.
struct SpokenLine {
    QString Shown;
    QString Spoken;
};

/// One message's journey through the reader: links are marked before the text rules run, and
/// each line the character speaks is split into its shown and spoken forms at the end.
class LineShaping {
public:
    /// Starts a new message: forgets the links of the one before.
    void BeginMessage();
    /// Called (only when ReadLinksAsDomain is on) on the raw message text, before the text rules
    /// run. Every http://, https:// or www. address (see FindLinks) becomes one invisible
    /// marker, a private-use character that says which address it was; the address and its
    /// host are kept here. The rules can neither change nor split a single character that is
    /// no letter, digit, space or emoticon, so nothing of the address (its host included) is
    /// expanded, collapsed or acted. Marker characters already in the text are removed first,
    /// so that a sender cannot forge one. At most kMaxLinks addresses are kept per message;
    /// the rest stay text.
    [[nodiscard]] QString MarkLinks(const QString& text);
    /// Called (only when ActEmoji is on) after the abbreviations, before emoticons are looked
    /// for: every emoji of the table that means the same as an emoticon code (with its
    /// variation selector and skin tone, and not part of a joined sequence) becomes that code,
    /// with a space on each side where the neighbour is not already a space, so that the code
    /// cannot run into the characters around it.
    [[nodiscard]] static QString EmojiAsEmoticons(const QString& text);
    /// At the speak action, on the final text:
    /// - Shown: every marker of this message replaced by its address exactly as typed.
    /// - Spoken: every marker of this message replaced by "link to <host>"; with ActEmoji,
    ///   every emoji left is removed; with ShortenLongLines, a text longer than kLongLineLimit
    ///   characters is cut at the last word boundary before the limit and ends in " and so on".
    /// Marker characters this message did not record are left as they are. With everything
    /// off and no markers, both are the text unchanged.
    [[nodiscard]] SpokenLine Shape(const QString& text,
                                   const app::ExtraOptionsRecord& options) const;

    static constexpr qsizetype kLongLineLimit = 200;
    /// The addresses kept per message.
    static constexpr qsizetype kMaxLinks = 256;
    /// The first marker character; marker n is kFirstMarker + n.
    static constexpr char16_t kFirstMarker = 0xE000;

    /// Whether a character is one of the markers MarkLinks uses.
    [[nodiscard]] static bool IsMarker(QChar c) {
        return c.unicode() >= kFirstMarker && c.unicode() < kFirstMarker + kMaxLinks;
    }

private:
    struct Link {
        QString Address;
        QString Host;
    };
    /// The index of the link a character marks in this message, or -1.
    [[nodiscard]] qsizetype RecordedLink(QChar c) const;

    std::vector<Link> m_links;
};

}  // namespace parlovox::spokenlines
