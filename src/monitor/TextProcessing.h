#pragma once

#include <QString>

namespace parlovox::monitor {

/// A letter a to z (either case) or a digit.
[[nodiscard]] bool IsWordCharacter(QChar c);

/// Replaces every whole-word occurrence of an abbreviation (matched without regard to case)
/// by its replacement, then trims spaces at both ends.
[[nodiscard]] QString ExpandAbbreviation(const QString& text, const QString& abbreviation,
                                         const QString& replacement);

/// Every run of three or more equal characters of the repeat list (letters, and
/// ! ? / \ * & ^ % $ # @ : " ;), compared without regard to case, becomes one such
/// character as the list writes it (a letter in lower case).
[[nodiscard]] QString CollapseRepeats(const QString& text);

/// The text repeated count + 2 times.
[[nodiscard]] QString RepeatText(const QString& text, int count);

/// "http://www." stands for itself under this tag while repeats are collapsed.
inline const QString UrlTag = QStringLiteral("<%PARLO%URL%TAG%>");

/// What the monitor does to a message before it is spoken: the URL-safe repeat collapsing
/// (when autoCorrect is on) and the three abbreviations.
[[nodiscard]] QString PrepareMessageText(const QString& text, bool autoCorrect);

}  // namespace parlovox::monitor
