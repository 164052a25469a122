#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace parlovox::http {

/// Where the product web site lives.
struct SiteAddress {
    QString Host;
    quint16 Port = 80;

    /// "http://host" (with ":port" when it is not 80) followed by path.
    [[nodiscard]] QString Url(const QString& path) const;
};

/// The product web site when no setting names another.
[[nodiscard]] SiteAddress ProductSite();

/// Reads "host" or "host:port" ("[v6address]:port" for IPv6). Nothing for anything else,
/// so that a bad setting can never put a path, a user name or a second header into a request.
[[nodiscard]] std::optional<SiteAddress> ParseSite(const QString& text);

/// The site setting, read alike by Parlovox and the updater: ProductSite(), then "site=" in the
/// file "parlovox.conf" in the program folder, then PARLOVOX_SITE. A value of another form is
/// ignored.
[[nodiscard]] SiteAddress LoadSite(const QString& programFolder,
                                   const QProcessEnvironment& environment);

}  // namespace parlovox::http
