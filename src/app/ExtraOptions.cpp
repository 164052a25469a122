#include "app/ExtraOptions.h"

#include "app/Options.h"
#include "app/RegFunctions.h"

#include <cmath>

namespace parlovox::app {
namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

int ClampSeconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    return seconds >= kMaxKeepUpSeconds ? kMaxKeepUpSeconds : int(std::lround(seconds));
}

void Store(RegFunctions& reg, const QString& accountKey, const ExtraOptionSpec& spec,
           const QString& text) {
    reg.SaveString(accountKey, Text(spec.Name), text);
}

/// A switch's stored text as a switch; nothing when it is not a check box value (or empty).
std::optional<bool> ReadSwitch(const QString& stored) {
    if (stored.isEmpty()) return std::nullopt;
    const std::optional<qint16> flag = FlagFromText(stored);
    if (!flag) return std::nullopt;
    return *flag != 0;
}

/// A delay's stored text as a delay; nothing when it is empty.
std::optional<int> ReadSeconds(const QString& stored) {
    if (stored.isEmpty()) return std::nullopt;
    return ClampSeconds(LeadingNumber(stored));
}

}  // namespace

ExtraOptionsRecord::ExtraOptionsRecord() {
    for (std::size_t row = 0; row < ExtraOptionTable.size(); ++row) {
        const QString text = Text(ExtraOptionTable[row].DefaultText);
        switch (ExtraOptionTable[row].Type) {
            case ExtraType::Switch:
                m_values[row] = ReadSwitch(text).value_or(false);
                break;
            case ExtraType::Seconds:
                m_values[row] = ReadSeconds(text).value_or(0);
                break;
            case ExtraType::Keys:
                m_values[row] = text;
                break;
        }
    }
}

void LoadExtraOptions(const RegFunctions& reg, const QString& accountKey,
                      ExtraOptionsRecord& options) {
    options = ExtraOptionsRecord();
    if (accountKey.isEmpty()) return;
    for (std::size_t row = 0; row < ExtraOptionTable.size(); ++row) {
        const QString name = Text(ExtraOptionTable[row].Name);
        if (const auto option = ExtraSwitch::AtRow(row)) {
            if (const auto on = ReadSwitch(reg.GetText(accountKey, name)))
                options.SetOn(*option, *on);
        } else if (const auto option = ExtraSeconds::AtRow(row)) {
            if (const auto seconds = ReadSeconds(reg.GetText(accountKey, name)))
                options.SetSeconds(*option, *seconds);
        } else if (const auto option = ExtraKeys::AtRow(row)) {
            // Only a text counts, the empty one included: a value never written is no text.
            const RegValue value = reg.GetString(accountKey, name);
            if (std::holds_alternative<QString>(value))
                options.SetKeys(*option, std::get<QString>(value));
        }
    }
}

void SetExtraSwitch(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                    ExtraSwitch option, bool on) {
    Store(reg, accountKey, option.Spec(), on ? QStringLiteral("1") : QStringLiteral("0"));
    options.SetOn(option, on);
}

void SetExtraSeconds(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                     ExtraSeconds option, int seconds) {
    const int clamped = ClampSeconds(seconds);
    Store(reg, accountKey, option.Spec(), QString::number(clamped));
    options.SetSeconds(option, clamped);
}

void SetExtraKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                  ExtraKeys option, const QString& keys) {
    Store(reg, accountKey, option.Spec(), keys);
    options.SetKeys(option, keys);
}

}  // namespace parlovox::app
