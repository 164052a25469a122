#pragma once

#include "platform/store/SettingsStore.h"
#include "platform/store/sqlite/SqliteDb.h"

#include <QHash>

#include <optional>

namespace parlovox::platform::sqlite {

/// The settings store in one SQLite file.
///
/// Every write is committed (and synced) before it returns, so it survives the process being
/// killed right after. The whole store is small and only one copy of the program runs, so all
/// values are also kept in memory and reads never touch the file.
///
/// A file that is not a database, or is damaged, is moved aside under a name ending in
/// ".damaged-<time>" and a new empty store takes its place. When the file cannot be created
/// or opened for writing (a read-only folder, a full disk), its values are still read and
/// writes throw PlatformError. Files of this store are marked in their header; a database of
/// another program at the path, or anything that is not a regular file, is left untouched: the
/// store is then empty and writes throw PlatformError.
///
/// A write or removal that fails later (the disk is full, an I/O error) throws PlatformError
/// too, but the change is kept: reads give it from then on, and it is written, in the order the
/// changes were made, with the next write or removal that succeeds, or when the store is
/// closed. The console is told once when writes start to fail, and once when what was kept has
/// been written (or is lost when the store is closed).
class SqliteStore final : public SettingsStore {
public:
    explicit SqliteStore(QString filePath);
    /// Writes what was kept from failed writes, if it can.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    [[nodiscard]] std::optional<StoredValue> Read(const QString& keyPath,
                                                  const QString& name) const override;
    [[nodiscard]] QList<StoredEntry> Values(const QString& keyPath) const override;
    [[nodiscard]] bool KeyExists(const QString& keyPath) const override;
    void Write(const QString& keyPath, const QString& name, const StoredValue& value) override;
    void Remove(const QString& keyPath, const QString& name) override;
    /// Reads the file again when another connection has committed to it since it was read
    /// (the agent's settings window writes its own key from a process of its own).
    bool Refresh() override;

    /// Where the damaged file was moved at start, if it was.
    [[nodiscard]] const QString& DamagedFileMovedTo() const { return m_movedTo; }

    /// A name that hashes and compares without regard to letter case (simple Unicode case
    /// folding, as QString::compare with Qt::CaseInsensitive), so lookups need no folded copy.
    struct NoCaseName {
        QString Text;
        friend bool operator==(const NoCaseName& a, const NoCaseName& b) {
            // Names are nearly always looked up with the spelling they were written with.
            return a.Text == b.Text || a.Text.compare(b.Text, Qt::CaseInsensitive) == 0;
        }
    };

private:
    struct ValueRecord {
        qint64 Seq = 0;
        QString Name;
        StoredValue Value;
    };
    struct KeyRecord {
        QString Path;
        QHash<NoCaseName, ValueRecord> Values;
    };

    enum class Owner { Us, Other };

    /// A value whose state in memory (a value, or none) is not yet on disk.
    struct Unwritten {
        QString Path;  // canonical
        QString Name;
    };
    /// A seq the file gave to a value that had one only in memory.
    struct NewSeq {
        QString Path;
        QString Name;
        qint64 Seq;
    };

    void Open();
    /// Opens the file in the given way and loads its values; throws SqliteError.
    Owner OpenDatabase(OpenMode mode);
    void OpenForReading(const SqliteError& writeError);
    void WarnForeign() const;
    /// Drops the connection and every loaded value.
    void Forget();
    void LoadAll();
    [[nodiscard]] qint64 DataVersion() const;
    void MoveDamagedFileAside();
    KeyRecord& EnsureKeyCached(const QString& path);
    [[nodiscard]] KeyRecord* FindKey(const QString& path);
    /// Puts the value in memory; a new value gets `seq`.
    void Cache(const QString& path, const QString& name, const StoredValue& value, qint64 seq);
    /// Writes one value in the open transaction; the seq its row has.
    qint64 WriteValue(const QString& path, const QString& name, const StoredValue& value);
    void DeleteValue(const QString& path, const QString& name);
    /// Writes the unwritten values, in the open transaction, as they are in memory.
    [[nodiscard]] QList<NewSeq> WriteUnwritten();
    /// A transaction that wrote them was committed.
    void UnwrittenWritten(const QList<NewSeq>& seqs);
    /// A change of a store open for writing failed: it stays in memory, to be written later.
    void KeepUnwritten(const QString& path, const QString& name, const SqliteError& error);
    /// Puts the unwritten values of `previous` back over what was read again.
    void RestoreUnwritten(const QHash<NoCaseName, KeyRecord>& previous);

    QString m_filePath;
    QString m_movedTo;
    std::optional<Database> m_db;
    QHash<NoCaseName, KeyRecord> m_keys;  // by canonical path; the root "" is always there
    qint64 m_dataVersion = 0;             // of the file when it was last read
    qint64 m_lastSeq = 0;                 // the highest seq in memory
    QList<Unwritten> m_unwritten;         // in the order they changed
    bool m_writesFail = false;            // since the last write that succeeded (told once)
};

size_t qHash(const SqliteStore::NoCaseName& name, size_t seed = 0) noexcept;

}  // namespace parlovox::platform::sqlite
