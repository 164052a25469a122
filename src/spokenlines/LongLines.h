#pragma once

#include <QString>

namespace parlovox::spokenlines {

/// A text longer than limit characters (not counting spaces at its end), cut at the last space
/// at or before the limit and ended with " and so on"; a text without such a space (one giant
/// word) is cut at the limit, never inside a surrogate pair. A shorter text is returned as it
/// is.
[[nodiscard]] QString ShortenLine(const QString& text, qsizetype limit);

}  // namespace parlovox::spokenlines
