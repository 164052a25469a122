#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace parlovox::updater {

/// Where the product web site lives; the updater asks it for the published version.
struct SiteAddress {
    QString Host = QStringLiteral("www.parlovox.com");
    quint16 Port = 80;
};

/// Reads "host", "host:port" or "[v6address]:port". Nothing for anything else, so that a bad
/// setting can never put a path, a user name or a second header into the request.
[[nodiscard]] std::optional<SiteAddress> ParseSite(const QString& text);

/// The updater's own copy of Parlovox's site setting, read by the same rules: the default,
/// then "site=" in the file "parlovox.conf" in the program folder, then PARLOVOX_SITE.
/// A value of another form is ignored.
[[nodiscard]] SiteAddress LoadSite(const QString& programFolder,
                                   const QProcessEnvironment& environment);

}  // namespace parlovox::updater
