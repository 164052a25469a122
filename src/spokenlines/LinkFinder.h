#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace parlovox::spokenlines {

/// A web address found in a text.
struct FoundLink {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Host;  ///< lower case, without "www.", port, user info or a trailing dot
};

/// The longest host a link is made of; a longer one is no real host name.
inline constexpr qsizetype kMaxHostLength = 253;

/// Every http://, https:// and www. address of a text, left to right, at most maxLinks of them.
/// An address starts where no letter, digit, '@', '.', '-', '_' or '/' stands before it; the
/// punctuation that ends a sentence and an unbalanced closing bracket after it are not part of
/// it. An address whose host is missing, longer than kMaxHostLength or holds anything but
/// letters, digits, dots and hyphens is not a link and is passed over whole.
[[nodiscard]] std::vector<FoundLink> FindLinks(QStringView text, qsizetype maxLinks);

}  // namespace parlovox::spokenlines
