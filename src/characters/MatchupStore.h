#pragma once

#include "app/KeyedCollection.h"
#include "app/ProcessState.h"
#include "app/RegFunctions.h"

#include <QString>

namespace parlovox::characters {

/// The shift of the contact-key encoding (1 to 255). Stored names are read back only with
/// the same shift, so it never changes.
///
/// The store compares value names without regard to letter case, so the shift must never map
/// two different ASCII characters onto a pair that differs only in case: 96 sends the 128
/// ASCII codes to 0x60-0xDF, which holds the small letters a-z but not A-Z, and the capitals
/// U+00C0-U+00DE but not their small forms. It maps nothing onto a space (stored names are
/// trimmed) or onto NUL.
inline constexpr int ContactKeyShift = 96;

/// Value names of the matchup key are the contact key with every character of code 0 to 255
/// shifted by ContactKeyShift (mod 256), so no value name is the plain contact key. Other
/// characters stay as they are. The text keeps its length.
[[nodiscard]] QString EncodeContactKey(const QString& text);
[[nodiscard]] QString DecodeContactKey(const QString& text);

/// Which character voices which contact, for the signed-in account: kept in memory in
/// MatchupTable and in the store below AccountKey + "\Matchup".
class MatchupStore {
public:
    MatchupStore(app::RegFunctions& reg, const app::ProcessState& state)
        : m_reg(reg), m_state(state) {}

    /// Rebuilds the table from the store. Of two stored names that decode to keys differing
    /// only in letter case, the first is kept and the others are ignored.
    void LoadMatchupsFromRegistry();

    [[nodiscard]] bool HasMatchup(const QString& contactKey) const;
    /// The character name of a contact's matchup ("" when there is none).
    [[nodiscard]] QString MatchupCharacter(const QString& contactKey) const;
    /// The same by 1-based position in the table.
    [[nodiscard]] QString MatchupCharacterAt(int position) const;
    [[nodiscard]] QString MatchupContactAt(int position) const;
    [[nodiscard]] int Count() const { return m_table.Count(); }

    /// Matches a contact to a character, replacing an earlier matchup, and stores it.
    void MakeMatchup(const QString& contactKey, const QString& characterName);
    /// Forgets a contact's matchup, in memory and in the store.
    void BreakMatchup(const QString& contactKey);

    [[nodiscard]] QString MatchupKeyPath() const;

private:
    void ForgetStoredValue(const QString& contactKey);

    app::RegFunctions& m_reg;
    const app::ProcessState& m_state;
    /// contact key -> character name + "##" + contact key
    app::KeyedCollection<QString> m_table;
};

}  // namespace parlovox::characters
