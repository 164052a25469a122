#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

namespace parlovox::app {

class RegFunctions;

/// What an extra option holds, which says how it is stored and read back.
enum class ExtraType {
    /// On or off: stored as "1" or "0" and read back like the flags of the other options
    /// (0, 1 or 2, tested as non-zero; anything else keeps the default).
    Switch,
    /// A delay in seconds, 0 for off: stored as its number, read back as the number the text
    /// starts with, cut to 0..kMaxKeepUpSeconds.
    Seconds,
    /// A key chord in portable text ("Ctrl+Alt+S"): kept as stored, also when it is empty on
    /// purpose (no shortcut); only a value that was never written takes the default.
    Keys,
};

/// Where an extra option takes effect, which is also the part of the More Options window that
/// shows it.
enum class ExtraUse {
    /// How conversations are read: which one, what is said of its lines and which are said.
    Reading,
    /// A global shortcut.
    Shortcuts,
};

/// One extra option: the name it is stored under (the code names the option the same way),
/// what it holds, its default as it would be stored, and where it takes effect.
struct ExtraOptionSpec {
    std::string_view Name;
    ExtraType Type;
    std::string_view DefaultText;
    ExtraUse Use;
};

/// Every extra option, in the order the More Options window shows them: the one place that
/// declares them. Loading, storing, the window's rows and what the reader sees follow from it.
/// Each option that changes what is said or done is off until the user turns it on.
inline constexpr auto ExtraOptionTable = std::to_array<ExtraOptionSpec>({
    {"ReadLinksAsDomain", ExtraType::Switch, "0", ExtraUse::Reading},
    {"ActEmoji", ExtraType::Switch, "0", ExtraUse::Reading},
    {"KeepUpSeconds", ExtraType::Seconds, "0", ExtraUse::Reading},
    {"ShortenLongLines", ExtraType::Switch, "0", ExtraUse::Reading},
    {"FollowActive", ExtraType::Switch, "0", ExtraUse::Reading},
    {"StopTalkingKeys", ExtraType::Keys, "Ctrl+Alt+S", ExtraUse::Shortcuts},
    {"MuteKeys", ExtraType::Keys, "Ctrl+Alt+M", ExtraUse::Shortcuts},
});

/// The delay the keep-up option offers when it is turned on.
inline constexpr int kDefaultKeepUpSeconds = 20;
/// The longest delay an option takes; larger stored values are cut to it.
inline constexpr int kMaxKeepUpSeconds = 600;

namespace detail {
/// Never defined: its name is the compiler's message where the code names an extra option
/// that the table does not hold with that type.
void NoExtraOptionOfThisNameAndType();

consteval std::size_t ExtraOptionRow(std::string_view name, ExtraType type) {
    for (std::size_t row = 0; row < ExtraOptionTable.size(); ++row) {
        if (ExtraOptionTable[row].Name == name && ExtraOptionTable[row].Type == type) return row;
    }
    NoExtraOptionOfThisNameAndType();
    return 0;
}
}  // namespace detail

/// An extra option of one type, named as stored: `ExtraSwitch("ActEmoji")`, or just "ActEmoji"
/// where one is expected. A name the table does not hold with that type does not compile.
template <ExtraType Type>
class ExtraOption {
public:
    template <std::size_t N>
    consteval ExtraOption(const char (&name)[N])  // implicit, so that the name alone will do
        : m_row(detail::ExtraOptionRow(std::string_view(name, N - 1), Type)) {}

    /// The option of a row of the table, when it has this type.
    [[nodiscard]] static constexpr std::optional<ExtraOption> AtRow(std::size_t row) {
        if (row >= ExtraOptionTable.size() || ExtraOptionTable[row].Type != Type) return {};
        return ExtraOption(row);
    }

    [[nodiscard]] constexpr std::size_t Row() const { return m_row; }
    [[nodiscard]] constexpr const ExtraOptionSpec& Spec() const { return ExtraOptionTable[m_row]; }

private:
    constexpr explicit ExtraOption(std::size_t row) : m_row(row) {}

    std::size_t m_row;
};
using ExtraSwitch = ExtraOption<ExtraType::Switch>;
using ExtraSeconds = ExtraOption<ExtraType::Seconds>;
using ExtraKeys = ExtraOption<ExtraType::Keys>;

/// The account's extra options: the features beyond reading the conversation as it stands.
/// Stored per account beside the other options, each value written when it changes and never
/// written back at loading, so an account whose user never touched them keeps exactly the
/// values it had.
class ExtraOptionsRecord {
public:
    /// Every option at its default.
    ExtraOptionsRecord();

    [[nodiscard]] bool On(ExtraSwitch option) const {
        return std::get<bool>(m_values[option.Row()]);
    }
    [[nodiscard]] int Seconds(ExtraSeconds option) const {
        return std::get<int>(m_values[option.Row()]);
    }
    [[nodiscard]] const QString& Keys(ExtraKeys option) const {
        return std::get<QString>(m_values[option.Row()]);
    }

    /// Changes the value held here only; SetExtra... below also store it.
    void SetOn(ExtraSwitch option, bool on) { m_values[option.Row()] = on; }
    void SetSeconds(ExtraSeconds option, int seconds) { m_values[option.Row()] = seconds; }
    void SetKeys(ExtraKeys option, const QString& keys) { m_values[option.Row()] = keys; }

    friend bool operator==(const ExtraOptionsRecord&, const ExtraOptionsRecord&) = default;

private:
    /// One value per row of the table: a switch holds a bool, a delay an int, a chord a text.
    std::array<std::variant<bool, int, QString>, ExtraOptionTable.size()> m_values;
};

/// Reads the account's extra options; anything missing or unreadable takes its default.
/// Writes nothing.
void LoadExtraOptions(const RegFunctions& reg, const QString& accountKey,
                      ExtraOptionsRecord& options);

/// Change one extra option: stored under the account key at once (nothing is stored while
/// nobody is signed in) and copied into the record.
void SetExtraSwitch(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                    ExtraSwitch option, bool on);
/// Cut to 0..kMaxKeepUpSeconds.
void SetExtraSeconds(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                     ExtraSeconds option, int seconds);
void SetExtraKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                  ExtraKeys option, const QString& keys);

}  // namespace parlovox::app
