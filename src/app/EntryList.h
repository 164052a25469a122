#pragma once

#include <QString>
#include <QtGlobal>

namespace parlovox::app {

/// A list of entries by key (compared without regard to letter case), in insertion order: what
/// the conversation monitor changes in the main window's list of open conversations.
class EntryList {
public:
    virtual ~EntryList() = default;
    /// Appends an entry unless its key is present; with sel, it becomes the selected one.
    /// Returns whether the list changed.
    virtual bool AddItem(const QString& Caption, const QString& Text, const QString& aKey, bool sel,
                         const QString& Icon) = 0;
    /// Removes the entry of a key; returns whether it was there.
    virtual bool RemoveItem(const QString& aKey) = 0;
    /// Sets an entry's text; returns whether the key was there.
    virtual bool EditItemText(const QString& aKey, const QString& newText) = 0;
    [[nodiscard]] virtual qint16 GetItemCount() const = 0;
};

}  // namespace parlovox::app
