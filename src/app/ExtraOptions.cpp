#include "app/ExtraOptions.h"

#include "app/Options.h"
#include "app/RegFunctions.h"

#include <cmath>

namespace parlovox::app {
namespace {

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

/// A flag as the other options read theirs: 0, 1 or 2, tested as non-zero.
bool ReadFlag(const RegFunctions& reg, const QString& accountKey, std::string_view name,
              bool fallback) {
    const QString stored = reg.GetText(accountKey, Name(name));
    if (stored.isEmpty()) return fallback;
    const std::optional<qint16> flag = FlagFromText(stored);
    return flag ? *flag != 0 : fallback;
}

int ClampSeconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    return seconds >= kMaxKeepUpSeconds ? kMaxKeepUpSeconds : int(std::lround(seconds));
}

void Store(RegFunctions& reg, const QString& accountKey, std::string_view name,
           const QString& text) {
    reg.SaveString(accountKey, Name(name), text);
}

QString FlagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

void LoadExtraOptions(const RegFunctions& reg, const QString& accountKey,
                      ExtraOptionsRecord& options) {
    const ExtraOptionsRecord defaults;
    options = defaults;
    if (accountKey.isEmpty()) return;
    options.ReadLinksAsDomain =
        ReadFlag(reg, accountKey, extra_names::ReadLinksAsDomain, defaults.ReadLinksAsDomain);
    options.ActEmoji = ReadFlag(reg, accountKey, extra_names::ActEmoji, defaults.ActEmoji);
    options.ShortenLongLines =
        ReadFlag(reg, accountKey, extra_names::ShortenLongLines, defaults.ShortenLongLines);
    options.KeepUpSeconds =
        ClampSeconds(LeadingNumber(reg.GetText(accountKey, Name(extra_names::KeepUpSeconds))));
    // A chord is kept as stored, also when it is empty on purpose (no shortcut); only a value
    // that was never written takes the default.
    const auto keys = [&](std::string_view name, const QString& fallback) {
        const RegValue value = reg.GetString(accountKey, Name(name));
        return std::holds_alternative<QString>(value) ? std::get<QString>(value) : fallback;
    };
    options.StopTalkingKeys = keys(extra_names::StopTalkingKeys, defaults.StopTalkingKeys);
    options.MuteKeys = keys(extra_names::MuteKeys, defaults.MuteKeys);
}

void SetReadLinksAsDomain(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                          bool on) {
    Store(reg, accountKey, extra_names::ReadLinksAsDomain, FlagText(on));
    options.ReadLinksAsDomain = on;
}

void SetActEmoji(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                 bool on) {
    Store(reg, accountKey, extra_names::ActEmoji, FlagText(on));
    options.ActEmoji = on;
}

void SetShortenLongLines(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                         bool on) {
    Store(reg, accountKey, extra_names::ShortenLongLines, FlagText(on));
    options.ShortenLongLines = on;
}

void SetKeepUpSeconds(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                      int seconds) {
    const int clamped = ClampSeconds(seconds);
    Store(reg, accountKey, extra_names::KeepUpSeconds, QString::number(clamped));
    options.KeepUpSeconds = clamped;
}

void SetStopTalkingKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                        const QString& keys) {
    Store(reg, accountKey, extra_names::StopTalkingKeys, keys);
    options.StopTalkingKeys = keys;
}

void SetMuteKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                 const QString& keys) {
    Store(reg, accountKey, extra_names::MuteKeys, keys);
    options.MuteKeys = keys;
}

}  // namespace parlovox::app
