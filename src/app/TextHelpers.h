#pragma once

#include <QString>
#include <QtGlobal>

namespace parlovox::app {

/// Carriage return and line feed.
inline const QString CrLf = QStringLiteral("\r\n");

/// Removes spaces (only the space character) at both ends.
[[nodiscard]] QString TrimSpaces(const QString& text);

/// Repeatedly cuts out the stretch from the first "(" to the first ")" at or after it and
/// trims spaces, until either is missing: 'Bob (away) ' gives 'Bob', '(a) x (b)' gives 'x',
/// 'Ann (busy' stays as it is.
[[nodiscard]] QString StripParentheses(const QString& text);

/// The number (16-bit) of an entry "%" + digits, read from its second character; 0 when no
/// digits follow or the number does not fit.
[[nodiscard]] qint16 LanguageIdFromEntry(const QString& entry);

/// The whole number a text starts with, from its first character: optional blanks and sign,
/// then digits. 0 when there are none; nothing when it does not fit in 32 bits.
[[nodiscard]] qint64 LeadingWholeNumber(const QString& text, bool* fits = nullptr);

}  // namespace parlovox::app
