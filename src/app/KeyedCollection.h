#pragma once

#include "app/NoCaseHash.h"

#include <QString>

#include <bit>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace parlovox::app {

/// Counts the live slots of a sequence in which slots are appended and die, so that the
/// position of a slot among the live ones and the slot at a position take O(log n) (a Fenwick
/// tree over 1 for live and 0 for dead).
class LiveSlotCounter {
public:
    /// A live slot is appended.
    void Append() {
        m_tree.push_back(0);
        const size_t i = m_tree.size();
        const size_t low = i & (~i + 1);
        // Node i sums the slots (i - low, i]: the new slot and the earlier ones in that range.
        m_tree[i - 1] = 1 + LiveAmongFirst(i - 1) - LiveAmongFirst(i - low);
    }
    /// The slot (0-based) dies.
    void Kill(size_t slot) {
        for (size_t i = slot + 1; i <= m_tree.size(); i += i & (~i + 1))
            --m_tree[i - 1];
    }
    /// Live slots among the first count slots.
    [[nodiscard]] size_t LiveAmongFirst(size_t count) const {
        size_t sum = 0;
        for (size_t i = count; i > 0; i -= i & (~i + 1))
            sum += m_tree[i - 1];
        return sum;
    }
    /// The slot (0-based) of the n-th live slot, n from 1 to the number of live slots.
    [[nodiscard]] size_t NthLive(size_t n) const {
        size_t slot = 0;
        for (size_t step = std::bit_floor(m_tree.size()); step > 0; step >>= 1) {
            if (slot + step <= m_tree.size() && m_tree[slot + step - 1] < n) {
                slot += step;
                n -= m_tree[slot - 1];
            }
        }
        return slot;
    }
    /// Starts again with count live slots.
    void Reset(size_t count) {
        m_tree.resize(count);
        for (size_t i = 1; i <= count; ++i)
            m_tree[i - 1] = i & (~i + 1);
    }

private:
    std::vector<size_t> m_tree;
};

/// Entries in insertion order, reachable by a key compared without regard to letter case
/// (QString::compare with Qt::CaseInsensitive) and by their 1-based position. A key is held at
/// most once, with the spelling it was added with; an entry added again after its removal goes
/// to the end.
///
/// The keys are hashed, so adding, finding and removing by key take constant time on average.
/// A removed entry leaves a gap in the order that is skipped when counting positions and closed
/// once gaps outnumber the entries; until then positions take O(log n).
template <typename T>
class KeyedCollection {
public:
    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection& other) { CopyFrom(other); }
    KeyedCollection& operator=(const KeyedCollection& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    // Moving keeps the hashed entries where they are, so the order's pointers stay good.
    KeyedCollection(KeyedCollection&&) noexcept = default;
    KeyedCollection& operator=(KeyedCollection&&) noexcept = default;
    ~KeyedCollection() = default;

    /// Appends the entry; false (and nothing added) when the key is already held.
    bool Add(const QString& key, T item) {
        const auto [entry, added] = m_byKey.try_emplace(key, Slot{std::move(item), m_order.size()});
        if (!added) return false;
        m_order.push_back(&*entry);
        m_live.Append();
        return true;
    }
    /// Removes the entry of a key; false when there was none.
    bool Remove(const QString& key) {
        const auto found = m_byKey.find(key);
        if (found == m_byKey.end()) return false;
        const size_t slot = found->second.Index;
        m_order[slot] = nullptr;
        m_live.Kill(slot);
        ++m_gaps;
        m_byKey.erase(found);
        if (m_gaps > 16 && m_gaps > m_byKey.size()) CloseGaps();
        return true;
    }
    [[nodiscard]] bool Contains(const QString& key) const { return m_byKey.contains(key); }
    [[nodiscard]] T* Find(const QString& key) {
        const auto found = m_byKey.find(key);
        return found == m_byKey.end() ? nullptr : &found->second.Item;
    }
    [[nodiscard]] const T* Find(const QString& key) const {
        const auto found = m_byKey.find(key);
        return found == m_byKey.end() ? nullptr : &found->second.Item;
    }
    /// The 1-based position of a key's entry; 0 when the key is not held.
    [[nodiscard]] int PositionOf(const QString& key) const {
        const auto found = m_byKey.find(key);
        if (found == m_byKey.end()) return 0;
        const size_t slot = found->second.Index;
        return int(m_gaps == 0 ? slot + 1 : m_live.LiveAmongFirst(slot + 1));
    }
    /// The entry at a 1-based position, or nullptr.
    [[nodiscard]] const T* At(int position) const {
        const Entry* entry = EntryAt(position);
        return entry == nullptr ? nullptr : &entry->second.Item;
    }
    /// The key at a 1-based position, or "".
    [[nodiscard]] QString KeyAt(int position) const {
        const Entry* entry = EntryAt(position);
        return entry == nullptr ? QString() : entry->first;
    }
    [[nodiscard]] int Count() const { return int(m_byKey.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_byKey.empty(); }
    void Clear() {
        m_order.clear();
        m_byKey.clear();
        m_live.Reset(0);
        m_gaps = 0;
    }

    /// The keys in order.
    [[nodiscard]] std::vector<QString> Keys() const {
        std::vector<QString> keys;
        keys.reserve(m_byKey.size());
        for (const Entry* entry : m_order) {
            if (entry != nullptr) keys.push_back(entry->first);
        }
        return keys;
    }

private:
    struct Slot {
        T Item;
        size_t Index;  ///< where the entry stands in m_order
    };
    using Map = std::unordered_map<QString, Slot, NoCaseHasher, NoCaseEquals>;
    using Entry = typename Map::value_type;

    [[nodiscard]] const Entry* EntryAt(int position) const {
        if (position < 1 || position > Count()) return nullptr;
        const size_t slot = m_gaps == 0 ? size_t(position - 1) : m_live.NthLive(size_t(position));
        return m_order[slot];
    }

    void CloseGaps() {
        std::erase(m_order, nullptr);
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i]->second.Index = i;
        m_live.Reset(m_order.size());
        m_gaps = 0;
    }

    void CopyFrom(const KeyedCollection& other) {
        for (const Entry* entry : other.m_order) {
            if (entry != nullptr) Add(entry->first, entry->second.Item);
        }
    }

    Map m_byKey;                  // the entries; the map's nodes stay put
    std::vector<Entry*> m_order;  // insertion order; nullptr where an entry was removed
    LiveSlotCounter m_live;       // which slots of m_order hold an entry
    size_t m_gaps = 0;            // nullptr slots in m_order
};

}  // namespace parlovox::app
