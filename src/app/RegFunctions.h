#pragma once

#include "platform/store/SettingsStore.h"

#include <QList>
#include <QString>

#include <utility>
#include <variant>

namespace parlovox::app {

/// What a registry-style read gives: nothing, a text (string value) or a 16-bit number
/// (a binary value's first two bytes, low byte first).
using RegValue = std::variant<std::monostate, QString, qint16>;

/// A read value as text: "" for nothing, the decimal digits of a number.
[[nodiscard]] QString RegValueText(const RegValue& value);

/// The text up to, not including, its first NUL character.
[[nodiscard]] QString TrimAtNull(const QString& text);

/// The five store operations the rest of the program uses, on the current user's store.
/// None of them reports a failure: reads of what is missing give nothing, and failed writes
/// are dropped.
class RegFunctions {
public:
    explicit RegFunctions(platform::SettingsStore& store) : m_store(store) {}

    /// The content of one value of a key.
    [[nodiscard]] RegValue QueryValue(const QString& keyPath, const QString& name) const;
    /// The same as QueryValue; the empty path is the store's root.
    [[nodiscard]] RegValue GetString(const QString& keyPath, const QString& name) const;
    /// GetString turned into text.
    [[nodiscard]] QString GetText(const QString& keyPath, const QString& name) const;
    /// Stores a text, creating the key path. Does nothing when the key path is empty.
    void SaveString(const QString& keyPath, const QString& name, const QString& text);
    /// Every value of a key as (name, text), in the order they were first written.
    /// Values of any length are listed.
    [[nodiscard]] QList<std::pair<QString, QString>> EnumValues(const QString& keyPath) const;
    /// Removes one value.
    void DeleteValue(const QString& keyPath, const QString& name);

private:
    platform::SettingsStore& m_store;
};

}  // namespace parlovox::app
