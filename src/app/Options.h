#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <variant>

namespace parlovox::app {

class RegFunctions;

/// The thirteen stored options of the signed-in account. Each field carries the name of its
/// stored value; flags hold 0 or 1 (2 for a greyed check box) and are tested as non-zero. Their
/// defaults are those of OptionTable.
struct OptionsRecord {
    /// Every field at its default.
    OptionsRecord();

    qint16 AutoHideIdleChar;
    qint16 AutoAttachChar;
    qint16 AutoMinimize;
    qint16 AutoUpdate;
    qint16 AutoIgnoreChars;
    QString IgnoredChars;
    qint16 AutoCorrectText;
    qint16 AutoHideBalloon;
    qint16 PlayReadEmoticon;
    QString CurrentSoundScheme;
    qint16 ShowMinimizeFrm;
    qint16 ShowTipFrm;
    qint16 ShowEmotTipFrm;

    friend bool operator==(const OptionsRecord&, const OptionsRecord&) = default;
};

/// One stored option: its value name, its default as stored text, its field, and the check box
/// of the options panel that edits it, if any.
struct OptionSpec {
    std::string_view Name;
    std::string_view DefaultText;
    std::variant<qint16 OptionsRecord::*, QString OptionsRecord::*> Field;
    std::string_view CheckBox = {};
    /// The check box stores its value as it is (0, 1 or 2); otherwise "1" when checked and "0"
    /// when not.
    bool StoresCheckValue = false;
};

/// Every option, in the order LoadOptions handles them: the one place that names them and
/// gives their defaults.
inline constexpr std::array<OptionSpec, 13> OptionTable{{
    {"AutoHideIdleChar", "0", &OptionsRecord::AutoHideIdleChar, "HideIdleCheck", true},
    {"AutoAttachChar", "1", &OptionsRecord::AutoAttachChar, "AutoAttachCheck"},
    {"AutoMinimize", "0", &OptionsRecord::AutoMinimize, "AutoMinimizeCheck", true},
    {"AutoUpdate", "1", &OptionsRecord::AutoUpdate, "UpdatesCheck", true},
    {"AutoIgnoreChars", "1", &OptionsRecord::AutoIgnoreChars, "IgnoreCharsCheck"},
    {"IgnoredChars", "^#$/\\()", &OptionsRecord::IgnoredChars},
    {"AutoCorrectText", "1", &OptionsRecord::AutoCorrectText, "AutoCorrectTextCheck", true},
    {"AutoHideBalloon", "1", &OptionsRecord::AutoHideBalloon, "AutoHideBalloonCheck"},
    {"PlayReadEmoticon", "1", &OptionsRecord::PlayReadEmoticon, "PlayReadEmoticonCheck"},
    {"CurrentSoundScheme", "default", &OptionsRecord::CurrentSoundScheme},
    {"ShowMinimizeFrm", "1", &OptionsRecord::ShowMinimizeFrm},
    {"ShowTipFrm", "1", &OptionsRecord::ShowTipFrm},
    {"ShowEmotTipFrm", "1", &OptionsRecord::ShowEmotTipFrm},
}};

/// The option of a value name, or of a check box; nullptr when there is none.
[[nodiscard]] const OptionSpec* OptionNamed(std::string_view name);
[[nodiscard]] const OptionSpec* OptionOfCheckBox(QStringView control);

/// A flag's value as a number, for the check boxes (the default of a field before loading).
[[nodiscard]] qint16 DefaultFlag(const OptionSpec& spec);

/// Changes an option: stores it under the account key at once (nothing is stored while nobody
/// is signed in) and copies it into the record. Every change of an option goes through here.
void SetOption(RegFunctions& reg, const QString& accountKey, OptionsRecord& options,
               const OptionSpec& spec, const QString& text);
/// The same for a flag: value goes into the record, storedText into the store.
void SetOption(RegFunctions& reg, const QString& accountKey, OptionsRecord& options,
               const OptionSpec& spec, qint16 value, const QString& storedText);
/// What a check box stores for its value.
[[nodiscard]] QString CheckBoxText(const OptionSpec& spec, int value);

/// The number a text starts with, read the way a user would write it: leading blanks, an
/// optional sign, digits, an optional fraction and exponent. 0 when it starts with none.
[[nodiscard]] double LeadingNumber(const QString& text);

/// The stored flag text as a flag: its leading number rounded half to even, or nothing
/// when that is not 0, 1 or 2 (the values a check box can hold).
[[nodiscard]] std::optional<qint16> FlagFromText(const QString& text);

/// Fills every field from the account key. A missing or empty value, or a flag that is not a
/// check box value, takes its default, and the default is written back.
void LoadOptions(RegFunctions& reg, const QString& accountKey, OptionsRecord& options);

}  // namespace parlovox::app
