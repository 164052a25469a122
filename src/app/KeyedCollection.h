#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace parlovox::app {

/// Entries in insertion order, reachable by a key compared without regard to letter case
/// and by their 1-based position. A key is held at most once.
template <typename T>
class KeyedCollection {
public:
    /// Appends the entry; false (and nothing added) when the key is already held.
    bool Add(const QString& key, T item) {
        if (IndexOf(key) >= 0) return false;
        m_entries.emplace_back(key, std::move(item));
        return true;
    }
    /// Removes the entry of a key; false when there was none.
    bool Remove(const QString& key) {
        const auto index = IndexOf(key);
        if (index < 0) return false;
        m_entries.erase(m_entries.begin() + index);
        return true;
    }
    [[nodiscard]] bool Contains(const QString& key) const { return IndexOf(key) >= 0; }
    [[nodiscard]] T* Find(const QString& key) {
        const auto index = IndexOf(key);
        return index < 0 ? nullptr : &m_entries[size_t(index)].second;
    }
    [[nodiscard]] const T* Find(const QString& key) const {
        const auto index = IndexOf(key);
        return index < 0 ? nullptr : &m_entries[size_t(index)].second;
    }
    /// The entry at a 1-based position, or nullptr.
    [[nodiscard]] const T* At(int position) const {
        return position < 1 || position > Count() ? nullptr
                                                  : &m_entries[size_t(position - 1)].second;
    }
    /// The key at a 1-based position, or "".
    [[nodiscard]] QString KeyAt(int position) const {
        return position < 1 || position > Count() ? QString()
                                                  : m_entries[size_t(position - 1)].first;
    }
    [[nodiscard]] int Count() const { return int(m_entries.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    /// The keys in order.
    [[nodiscard]] std::vector<QString> Keys() const {
        std::vector<QString> keys;
        keys.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            keys.push_back(entry.first);
        return keys;
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    [[nodiscard]] std::ptrdiff_t IndexOf(const QString& key) const {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return std::ptrdiff_t(i);
        }
        return -1;
    }

    std::vector<std::pair<QString, T>> m_entries;
};

}  // namespace parlovox::app
