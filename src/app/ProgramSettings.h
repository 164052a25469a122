#pragma once

#include "http/SiteSetting.h"

#include <QProcessEnvironment>
#include <QString>

namespace parlovox::app {

// The product web site's address is the exchange library's, shared with the updater.
using http::SiteAddress;

/// The program's own settings: the product web site, the support address, and where the
/// settings store and the agent data live. Defaults, then the file "parlovox.conf" in the
/// program folder, then the environment (PARLOVOX_SITE, PARLOVOX_SUPPORT_EMAIL,
/// PARLOVOX_STORE, PARLOVOX_AGENT_ROOT).
struct ProgramSettings {
    SiteAddress Site = http::ProductSite();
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
