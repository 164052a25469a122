#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace parlovox::app {

/// Where the product web site lives.
struct SiteAddress {
    QString Host;
    quint16 Port = 80;

    /// "http://host" (with ":port" when it is not 80) followed by path.
    [[nodiscard]] QString Url(const QString& path) const;
};

/// Reads "host" or "host:port" ("[v6address]:port" for IPv6). Nothing for anything else,
/// so that a bad setting can never put a path, a user name or a second header into a request.
[[nodiscard]] std::optional<SiteAddress> ParseSite(const QString& text);

/// The program's own settings: the product web site, the support address, and where the
/// settings store and the agent data live. Defaults, then the file "parlovox.conf" in the
/// program folder, then the environment (PARLOVOX_SITE, PARLOVOX_SUPPORT_EMAIL,
/// PARLOVOX_STORE, PARLOVOX_AGENT_ROOT).
struct ProgramSettings {
    SiteAddress Site{QStringLiteral("www.parlovox.com"), 80};
    QString SupportEmail = QStringLiteral("support@parlovox.com");
    /// The settings store file.
    QString StorePath;
    /// The agent data root (character files below "msagent/chars/"); empty when unknown.
    /// PARLOVOX_AGENT_ROOT when set; else the user's data folder, unless it holds no character
    /// file and the program folder has its own "agent" root with a character folder.
    QString AgentDataRoot;

    [[nodiscard]] static ProgramSettings Load(const QString& programFolder,
                                              const QProcessEnvironment& environment);
};

}  // namespace parlovox::app
