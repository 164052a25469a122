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

QString SiteAddress::Url(const QString& path) const {
    const QString host =
        Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host;
    const QString port = Port == 80 ? QString() : QLatin1Char(':') + QString::number(Port);
    return QStringLiteral("http://") + host + port + path;
}

std::optional<SiteAddress> ParseSite(const QString& text) {
    static const QRegularExpression named(
        QStringLiteral(R"(^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?$)"));
    static const QRegularExpression v6(
        QStringLiteral(R"(^\[([0-9A-Fa-f:.]+)\](?::([0-9]{1,5}))?$)"));
    QRegularExpressionMatch match = named.match(text.trimmed());
    if (!match.hasMatch()) match = v6.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    SiteAddress site{match.captured(1), 80};
    if (match.hasCaptured(2)) {
        const uint port = match.captured(2).toUInt();
        if (port == 0 || port > 65535) return std::nullopt;
        site.Port = quint16(port);
    }
    return site;
}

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

    const auto apply = [&settings](const QString& site, const QString& email) {
        if (auto parsed = ParseSite(site)) settings.Site = *parsed;
        if (LooksLikeEmail(email)) settings.SupportEmail = email;
    };
    const QSettings file(programFolder + QStringLiteral("/parlovox.conf"), QSettings::IniFormat);
    apply(file.value(QStringLiteral("site")).toString(),
          file.value(QStringLiteral("supportEmail")).toString());
    apply(environment.value(QStringLiteral("PARLOVOX_SITE")),
          environment.value(QStringLiteral("PARLOVOX_SUPPORT_EMAIL")));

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
