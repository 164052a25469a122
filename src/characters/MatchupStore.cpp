#include "characters/MatchupStore.h"

#include "app/TextHelpers.h"

namespace parlovox::characters {
namespace {

const QString kSeparator = QStringLiteral("##");

QString Shifted(const QString& text, int shift) {
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() <= 0xFF) c = QChar(char16_t((c.unicode() + shift + 256) % 256));
    }
    return result;
}

}  // namespace

QString EncodeContactKey(const QString& text) {
    return Shifted(text, ContactKeyShift);
}

QString DecodeContactKey(const QString& text) {
    return Shifted(text, -ContactKeyShift);
}

QString MatchupStore::MatchupKeyPath() const {
    // Nothing is stored while nobody is signed in: an empty path makes every write a no-op.
    return m_state.AccountKey.isEmpty() ? QString()
                                        : m_state.AccountKey + QStringLiteral("\\Matchup");
}

void MatchupStore::LoadMatchupsFromRegistry() {
    m_table.Clear();
    if (m_state.AccountKey.isEmpty()) return;
    const auto values = m_reg.EnumValues(MatchupKeyPath());
    for (const auto& [name, character] : values) {
        const QString contactKey = DecodeContactKey(app::TrimSpaces(name));
        m_table.Add(contactKey, character + kSeparator + contactKey);  // first one wins
    }
}

bool MatchupStore::HasMatchup(const QString& contactKey) const {
    return m_table.Contains(contactKey);
}

QString MatchupStore::MatchupCharacter(const QString& contactKey) const {
    const QString* item = m_table.Find(contactKey);
    return item != nullptr ? item->section(kSeparator, 0, 0) : QString();
}

QString MatchupStore::MatchupCharacterAt(int position) const {
    const QString* item = m_table.At(position);
    return item != nullptr ? item->section(kSeparator, 0, 0) : QString();
}

QString MatchupStore::MatchupContactAt(int position) const {
    const QString* item = m_table.At(position);
    if (item == nullptr) return {};
    return item->mid(item->indexOf(kSeparator) + kSeparator.size());
}

void MatchupStore::ForgetStoredValue(const QString& contactKey) {
    // The stored name is the encoding of the key as it was matched; a key that now arrives in
    // another letter case encodes to a name the store does not see as the same, so the old
    // value is removed by its own name.
    const QString* item = m_table.Find(contactKey);
    if (item == nullptr || MatchupKeyPath().isEmpty()) return;
    const QString stored = item->mid(item->indexOf(kSeparator) + kSeparator.size());
    if (stored != contactKey) m_reg.DeleteValue(MatchupKeyPath(), EncodeContactKey(stored));
}

void MatchupStore::MakeMatchup(const QString& contactKey, const QString& characterName) {
    ForgetStoredValue(contactKey);
    m_table.Remove(contactKey);
    m_table.Add(contactKey, characterName + kSeparator + contactKey);
    m_reg.SaveString(MatchupKeyPath(), EncodeContactKey(contactKey), characterName);
}

void MatchupStore::BreakMatchup(const QString& contactKey) {
    ForgetStoredValue(contactKey);
    m_table.Remove(contactKey);
    if (!MatchupKeyPath().isEmpty())
        m_reg.DeleteValue(MatchupKeyPath(), EncodeContactKey(contactKey));
}

}  // namespace parlovox::characters
