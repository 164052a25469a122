#include "app/ProgramSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace parlovox::app {
namespace {

/// An absolute folder from an XDG variable, else HOME + fallback; empty when neither exists.
QString XdgFolder(const QProcessEnvironment& env, const QString& variable,
                  const QString& homeFallback) {
    const QString xdg = env.value(variable);
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    const QString home = env.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) return {};
    return QDir::cleanPath(home + QLatin1Char('/') + homeFallback);
}

bool LooksLikeEmail(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^\s@<>"',;:?&/\\]+@[A-Za-z0-9.-]+$)"));
    return pattern.match(text).hasMatch();
}

/// Whether an agent data root holds at least one character file.
bool HasCharacterFiles(const QString& root) {
    if (root.isEmpty()) return false;
    const QDir chars(root + QStringLiteral("/msagent/chars"));
    return !chars.entryList({QStringLiteral("*.acs")}, QDir::Files).isEmpty();
}

}  // namespace

ProgramSettings ProgramSettings::Load(const QString& programFolder,
                                      const QProcessEnvironment& environment) {
    ProgramSettings settings;
    const QString configHome =
        XdgFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    const QString dataHome =
        XdgFolder(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
    if (!configHome.isEmpty())
        settings.StorePath = configHome + QStringLiteral("/parlovox/settings.db");
    if (!dataHome.isEmpty()) settings.AgentDataRoot = dataHome + QStringLiteral("/parlovox");

    settings.Site = http::LoadSite(programFolder, environment);
    const QSettings file(programFolder + QStringLiteral("/parlovox.conf"), QSettings::IniFormat);
    for (const QString& email : {file.value(QStringLiteral("supportEmail")).toString(),
                                 environment.value(QStringLiteral("PARLOVOX_SUPPORT_EMAIL"))}) {
        if (LooksLikeEmail(email)) settings.SupportEmail = email;
    }

    const QString store = environment.value(QStringLiteral("PARLOVOX_STORE"));
    if (!store.isEmpty())
        settings.StorePath = QDir::cleanPath(QDir::current().absoluteFilePath(store));
    const QString agentRoot = environment.value(QStringLiteral("PARLOVOX_AGENT_ROOT"));
    if (!agentRoot.isEmpty()) {
        // Chosen on purpose: used as it is, also when its character folder is missing.
        settings.AgentDataRoot = QDir::cleanPath(QDir::current().absoluteFilePath(agentRoot));
    } else if (!HasCharacterFiles(settings.AgentDataRoot) &&
               QDir(programFolder + QStringLiteral("/agent/msagent/chars")).exists()) {
        // A user without characters of their own gets the ones installed with the program.
        settings.AgentDataRoot = QDir::cleanPath(programFolder + QStringLiteral("/agent"));
    }
    return settings;
}

}  // namespace parlovox::app
