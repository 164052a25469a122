#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace parlovox::platform {

/// A stored value: a text (string value) or raw bytes (binary value).
using StoredValue = std::variant<QString, QByteArray>;

struct StoredEntry {
    QString Name;  ///< as first written
    StoredValue Value;
};

/// Per-user hierarchical settings with the semantics of a registry hive:
/// key paths separated by '\' below one root (the empty path is the root itself),
/// key and value names compared without regard to letter case but kept as written,
/// keys created along the path on write, values listed in the order they were first written.
///
/// Reads never fail: a missing key or value reads as nothing.
/// Writes throw PlatformError when the store cannot be changed.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual std::optional<StoredValue> Read(const QString& keyPath,
                                                          const QString& name) const = 0;
    [[nodiscard]] virtual QList<StoredEntry> Values(const QString& keyPath) const = 0;
    [[nodiscard]] virtual bool KeyExists(const QString& keyPath) const = 0;

    virtual void Write(const QString& keyPath, const QString& name, const StoredValue& value) = 0;
    /// Removes one value; removing a missing one is not an error.
    virtual void Remove(const QString& keyPath, const QString& name) = 0;

    /// Takes in what another process wrote since the store was read; true when anything
    /// changed. A store that only this process writes has nothing to take in.
    virtual bool Refresh() { return false; }
};

}  // namespace parlovox::platform
