#include "http/SiteSetting.h"

#include <QRegularExpression>
#include <QSettings>

namespace parlovox::http {

QString SiteAddress::Url(const QString& path) const {
    const QString host =
        Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host;
    const QString port = Port == 80 ? QString() : QLatin1Char(':') + QString::number(Port);
    return QStringLiteral("http://") + host + port + path;
}

SiteAddress ProductSite() {
    return {QStringLiteral("www.parlovox.com"), 80};
}

std::optional<SiteAddress> ParseSite(const QString& text) {
    static const QRegularExpression named(
        QStringLiteral(R"(^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?$)"));
    static const QRegularExpression v6(
        QStringLiteral(R"(^\[([0-9A-Fa-f:.]+)\](?::([0-9]{1,5}))?$)"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = named.match(trimmed);
    if (!match.hasMatch()) match = v6.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    SiteAddress site{match.captured(1), 80};
    if (match.hasCaptured(2)) {
        const uint port = match.captured(2).toUInt();
        if (port == 0 || port > 65535) return std::nullopt;
        site.Port = quint16(port);
    }
    return site;
}

SiteAddress LoadSite(const QString& programFolder, const QProcessEnvironment& environment) {
    SiteAddress site = ProductSite();
    const QSettings file(programFolder + QStringLiteral("/parlovox.conf"), QSettings::IniFormat);
    for (const QString& text : {file.value(QStringLiteral("site")).toString(),
                                environment.value(QStringLiteral("PARLOVOX_SITE"))}) {
        if (const auto parsed = ParseSite(text)) site = *parsed;
    }
    return site;
}

}  // namespace parlovox::http
