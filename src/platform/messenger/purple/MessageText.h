#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace parlovox::platform::purple {

// libpurple hands message bodies over as HTML (received text escaped, the user's own text as
// typed, markup included). These turn such a body into the plain text the reader speaks. The
// body comes from other people, so it is treated as hostile: the result is plain text only,
// every step is a single pass over the input, and nothing in it is ever interpreted again.

/// The plain text of a message body. Tags are removed; <br> and the edges of block elements
/// (p, div, li, ...) become line breaks; the content of script, style, head and title elements
/// and of comments is dropped; named (amp, lt, gt, quot, apos, nbsp, ...) and numeric (&#65;,
/// &#x41;) entities are decoded once. Every line break of the input (CR LF, CR, LF, U+2028,
/// U+2029) becomes "\n", other control characters are dropped, and invalid code points (lone
/// surrogates, &#0;, numbers past U+10FFFF) become U+FFFD. Spaces are kept as they are, so
/// text that the program marks itself (its emoticon marker) passes through unchanged. A "<"
/// that does not open a complete tag is text. Leading and trailing line breaks are removed.
[[nodiscard]] QString HtmlToPlainText(QStringView html);

/// The same for a body in UTF-8 bytes; invalid sequences become U+FFFD.
[[nodiscard]] QString HtmlToPlainText(const QByteArray& utf8Html);

/// The longest message kept, in UTF-16 code units of plain text (about twenty minutes of
/// speech): the rest of a longer one is left out and an ellipsis ends it.
inline constexpr qsizetype kMaxMessageLength = 20'000;
/// The longest name shown, in UTF-16 code units: longer ones are cut and end with an ellipsis.
inline constexpr qsizetype kMaxNameLength = 128;
/// The longest contact key kept (XMPP allows 3071 bytes); longer ones are cut.
inline constexpr qsizetype kMaxKeyLength = 1024;

/// A name (a contact's alias, a sign-in name) as one line of plain text: line breaks and other
/// control characters become spaces, invalid code points U+FFFD, and the bidirectional
/// embedding, override and isolate controls (U+202A-202E, U+2066-2069) are dropped, so that a
/// name can never start a line of its own in a history nor reorder the text around it. It is
/// cut at kMaxNameLength: a name is measured and drawn by every widget that shows it.
[[nodiscard]] QString SingleLineName(QStringView name);

/// A contact's key (its sign-in name or nick) as the program keeps it: cut at kMaxKeyLength,
/// never inside a surrogate pair, and otherwise unchanged.
[[nodiscard]] QString ContactKey(QStringView name);

}  // namespace parlovox::platform::purple
