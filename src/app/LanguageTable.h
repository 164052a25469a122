#pragma once

#include "app/KeyedCollection.h"

#include <QString>

#include <array>

namespace parlovox::app {

struct LanguageInfo {
    const char* Name;     ///< the table key
    qint16 Id;            ///< language identifier
    const char* Display;  ///< as the language window shows it
};

/// The 31 languages in the order the language window lists them.
extern const std::array<LanguageInfo, 31> Languages;

/// Language name -> entry "%" + identifier. Built once per process.
class LanguageTable {
public:
    void Build();
    [[nodiscard]] bool IsBuilt() const { return !m_entries.IsEmpty(); }
    /// The entry of a name ("%1033" for "EnglishUS"), or "" when there is none.
    [[nodiscard]] QString Entry(const QString& name) const;

private:
    KeyedCollection<QString> m_entries;
};

}  // namespace parlovox::app
