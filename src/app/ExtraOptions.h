#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace parlovox::app {

class RegFunctions;

/// The options of the features beyond reading the conversation as it stands: each one that
/// changes what is said or done is off until the user turns it on. Stored per account beside
/// the other options, each value written when it changes and never written back at loading,
/// so an account whose user never touched them keeps exactly the values it had.
struct ExtraOptionsRecord {
    /// Web addresses are said as "link to" and their host.
    bool ReadLinksAsDomain = false;
    /// Emoji that mean an emoticon act as it; other emoji are not spoken.
    bool ActEmoji = false;
    /// How far (in seconds) a character's speech may fall behind; 0 is off.
    int KeepUpSeconds = 0;
    /// Long lines are spoken up to a limit, then "and so on".
    bool ShortenLongLines = false;
    /// The global shortcuts, as key chords in portable text ("Ctrl+Alt+S"); "" is none.
    QString StopTalkingKeys = QStringLiteral("Ctrl+Alt+S");
    QString MuteKeys = QStringLiteral("Ctrl+Alt+M");

    friend bool operator==(const ExtraOptionsRecord&, const ExtraOptionsRecord&) = default;
};

/// The value names, as stored.
namespace extra_names {
inline constexpr std::string_view ReadLinksAsDomain = "ReadLinksAsDomain";
inline constexpr std::string_view ActEmoji = "ActEmoji";
inline constexpr std::string_view KeepUpSeconds = "KeepUpSeconds";
inline constexpr std::string_view ShortenLongLines = "ShortenLongLines";
inline constexpr std::string_view StopTalkingKeys = "StopTalkingKeys";
inline constexpr std::string_view MuteKeys = "MuteKeys";
}  // namespace extra_names

/// The delay the keep-up option offers when it is turned on.
inline constexpr int kDefaultKeepUpSeconds = 20;
/// The longest delay the keep-up option takes; larger stored values are cut to it.
inline constexpr int kMaxKeepUpSeconds = 600;

/// Reads the account's extra options; anything missing or unreadable takes its default.
/// Writes nothing.
void LoadExtraOptions(const RegFunctions& reg, const QString& accountKey,
                      ExtraOptionsRecord& options);

/// Changes one extra option: stored under the account key at once (nothing is stored while
/// nobody is signed in) and copied into the record.
void SetReadLinksAsDomain(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                          bool on);
void SetActEmoji(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                 bool on);
void SetShortenLongLines(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                         bool on);
/// Cut to 0..kMaxKeepUpSeconds.
void SetKeepUpSeconds(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                      int seconds);
void SetStopTalkingKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                        const QString& keys);
void SetMuteKeys(RegFunctions& reg, const QString& accountKey, ExtraOptionsRecord& options,
                 const QString& keys);

}  // namespace parlovox::app
