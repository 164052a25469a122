#pragma once

#include <QtGlobal>

#include <span>

namespace parlovox::speech {

/// A Windows language identifier and the language tag the synthesiser's voices use for it.
struct LanguageTag {
    qint16 Id;
    const char* Tag;
};

/// Every language identifier the speech engine knows, with its tag. It covers the program's
/// language table and a few regional ids that characters may carry.
[[nodiscard]] std::span<const LanguageTag> LanguageTags();

/// The tag of an identifier, or nullptr for an identifier the engine does not know.
[[nodiscard]] const char* TagOf(qint16 id);

/// True when two tags name the same language: their first subtags ("fr" of "fr-fr") are equal,
/// letter case aside.
[[nodiscard]] bool SameLanguage(const char* a, const char* b);

}  // namespace parlovox::speech
