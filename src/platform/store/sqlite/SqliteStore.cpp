#include "platform/store/sqlite/SqliteStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <sys/stat.h>

namespace parlovox::platform::sqlite {
namespace {

constexpr qint64 kStringKind = 1;
constexpr qint64 kBinaryKind = 3;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS store_keys(
    fold BLOB PRIMARY KEY,
    path BLOB NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS store_values(
    seq INTEGER PRIMARY KEY,
    key_fold BLOB NOT NULL,
    name_fold BLOB NOT NULL,
    name BLOB NOT NULL,
    kind INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key_fold, name_fold)
);
)sql";

/// Marks the file as this store's (the application_id field of the database header).
constexpr qint64 kApplicationId = 0x504C5658;  // "PLVX"

/// The file's mark when the file is this store's: our own mark, or none at all on a file
/// that holds nothing but our tables (an empty file, or one written before files were
/// marked). Nothing for a database of another program.
std::optional<qint64> OurMark(const Database& db) {
    Statement id = db.Prepare("PRAGMA application_id");
    const qint64 mark = id.Step() ? id.Number(0) : 0;
    if (mark == kApplicationId) return mark;
    if (mark != 0) return std::nullopt;
    Statement others = db.Prepare(
        "SELECT count(*) FROM sqlite_master WHERE tbl_name NOT IN ('store_keys', "
        "'store_values')");
    if (others.Step() && others.Number(0) == 0) return mark;
    return std::nullopt;
}

/// True when nothing is at the path or a regular file is (directly or through a symbolic
/// link). SQLite would block for ever reading a named pipe.
bool RegularFileOrNothing(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return true;  // left to SQLite
    return S_ISREG(info.st_mode);
}

/// The key path with empty components dropped, so "a\\b\\" and "a\\\\b" both name "a\\b".
QString CanonicalPath(const QString& keyPath) {
    const char16_t separator = u'\\';
    bool canonical = true;
    char16_t previous = separator;  // a leading separator is an empty component
    for (const QChar c : keyPath) {
        if (c.unicode() == separator && previous == separator) {
            canonical = false;
            break;
        }
        previous = c.unicode();
    }
    if (canonical && previous != separator) return keyPath;
    if (canonical && keyPath.isEmpty()) return keyPath;
    return keyPath.split(QChar(separator), Qt::SkipEmptyParts).join(QChar(separator));
}

/// Full Unicode case folding; ASCII-only text, the usual case, takes a quick path that gives
/// the same result.
QString Fold(const QString& text) {
    bool upper = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return text.toCaseFolded();
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    if (!upper) return text;
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    }
    return folded;
}

/// Every key from the first component down to the path itself: "a", "a\\b", "a\\b\\c".
QStringList PathAndParents(const QString& canonicalPath) {
    QStringList result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = canonicalPath.indexOf(QLatin1Char('\\'), from);
        if (at < 0) break;
        result << canonicalPath.left(at);
        from = at + 1;
    }
    if (!canonicalPath.isEmpty()) result << canonicalPath;
    return result;
}

}  // namespace

size_t qHash(const SqliteStore::NoCaseName& name, size_t seed) noexcept {
    // Hashes the folded code points, so that names equal without regard to case hash alike.
    size_t hash = seed ^ 0x9e3779b97f4a7c15ULL;
    const QString& text = name.Text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (c < 0x80) {
            if (c >= U'A' && c <= U'Z') c += 32;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
            }
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    return hash;
}

SqliteStore::SqliteStore(QString filePath) : m_filePath(std::move(filePath)) {
    m_keys.insert(NoCaseName{}, KeyRecord{});
    Open();
}

SqliteStore::~SqliteStore() {
    if (m_unwritten.isEmpty() || !m_db) return;
    try {
        Transaction transaction(*m_db);
        const QList<NewSeq> seqs = WriteUnwritten();
        transaction.Commit();
        UnwrittenWritten(seqs);
    } catch (const SqliteError& error) {
        qWarning(
            "Settings store %s still cannot be written (%s); the changes kept for it (%lld) are "
            "lost",
            qUtf8Printable(m_filePath), error.what(), qlonglong(m_unwritten.size()));
    }
}

void SqliteStore::Open() {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (!RegularFileOrNothing(m_filePath)) {
        // Opening a named pipe or a device could block for ever or read from a device.
        qWarning(
            "Settings store %s is not a regular file; it is left alone and settings will "
            "not be kept",
            qUtf8Printable(m_filePath));
        return;
    }
    try {
        if (OpenDatabase(OpenMode::ReadWrite) == Owner::Other) {
            WarnForeign();
        } else if (m_db->ReadOnly()) {
            // SQLite opens a file it may not write for reading alone.
            qWarning(
                "Settings store %s cannot be written (read-only file); its settings are "
                "read but changes will not be kept",
                qUtf8Printable(m_filePath));
        }
        return;
    } catch (const SqliteError& error) {
        if (!error.IsDamage()) {
            OpenForReading(error);
            return;
        }
    }
    MoveDamagedFileAside();
    try {
        if (OpenDatabase(OpenMode::ReadWrite) == Owner::Other) WarnForeign();
    } catch (const SqliteError& again) {
        qWarning("Settings store %s cannot be created (%s); settings will not be kept",
                 qUtf8Printable(m_filePath), again.what());
        Forget();
    }
}

void SqliteStore::OpenForReading(const SqliteError& writeError) {
    // A read-only folder or a full disk: the values can still be read. A WAL database needs
    // its shared-memory file for that, so when it cannot be had either, the main file is
    // read alone. Whatever fails here, the file is not damaged as far as is known: it is
    // never moved aside from this path.
    for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::Immutable}) {
        try {
            if (OpenDatabase(mode) == Owner::Other) {
                WarnForeign();
            } else {
                qWarning(
                    "Settings store %s cannot be written (%s); its settings are read but "
                    "changes will not be kept",
                    qUtf8Printable(m_filePath), writeError.what());
            }
            return;
        } catch (const SqliteError&) {
            // try the next way
        }
    }
    qWarning("Settings store %s cannot be opened (%s); settings will not be kept",
             qUtf8Printable(m_filePath), writeError.what());
    Forget();
}

void SqliteStore::WarnForeign() const {
    qWarning(
        "Settings store %s is a database of another program; it is left as it is and "
        "settings will not be kept",
        qUtf8Printable(m_filePath));
}

void SqliteStore::Forget() {
    m_db.reset();
    m_unwritten.clear();
    m_keys.clear();
    m_keys.insert(NoCaseName{}, KeyRecord{});
}

SqliteStore::Owner SqliteStore::OpenDatabase(OpenMode mode) {
    Forget();
    Database db(m_filePath, mode);
    // Whose file this is comes first: nothing is checked, changed or loaded in a file of
    // another program.
    const std::optional<qint64> mark = OurMark(db);
    if (!mark) return Owner::Other;
    // quick_check reads every page, so a damaged file is found now and not in the middle of
    // a later write.
    {
        Statement check = db.Prepare("PRAGMA quick_check");
        if (check.Step() && check.Bytes(0) != "ok") {
            throw SqliteError(11 /* SQLITE_CORRUPT */, "quick_check failed");
        }
    }
    const bool writable = mode == OpenMode::ReadWrite;
    if (writable) {
        db.Exec("PRAGMA journal_mode=WAL");
        db.Exec("PRAGMA synchronous=FULL");
        // The tables and the mark come together, so that no file is left half set up.
        Transaction transaction(db);
        db.Exec(kSchema);
        if (*mark != kApplicationId) {
            db.Exec(("PRAGMA application_id = " + QByteArray::number(kApplicationId)).constData());
        }
        transaction.Commit();
    }
    m_db.emplace(std::move(db));
    try {
        LoadAll();
    } catch (const SqliteError& error) {
        Forget();
        // Tables of another shape: not a database this store can use.
        throw SqliteError(error.IsDamage() || writable ? 26 /* SQLITE_NOTADB */ : error.Code(),
                          error.what());
    }
    return Owner::Us;
}

qint64 SqliteStore::DataVersion() const {
    // Changes whenever another connection commits; this connection's own commits leave it.
    Statement version = m_db->Prepare("PRAGMA data_version");
    return version.Step() ? version.Number(0) : 0;
}

bool SqliteStore::Refresh() {
    if (!m_db) return false;
    QHash<NoCaseName, KeyRecord> previous;
    try {
        if (DataVersion() == m_dataVersion) return false;
        previous = std::exchange(m_keys, {});
        m_keys.insert(NoCaseName{}, KeyRecord{});
        LoadAll();
        // What this store could not write yet is still newer than the file.
        RestoreUnwritten(previous);
        return true;
    } catch (const SqliteError& error) {
        // The values read before stay; the next refresh tries again.
        if (!previous.isEmpty()) m_keys = std::move(previous);
        qWarning("Settings store %s could not be read again: %s", qUtf8Printable(m_filePath),
                 error.what());
        return false;
    }
}

void SqliteStore::LoadAll() {
    m_dataVersion = DataVersion();
    m_lastSeq = 0;
    Statement keys = m_db->Prepare("SELECT fold, path FROM store_keys");
    QHash<QString, QString> pathOfFold;
    while (keys.Step()) {
        const QString path = keys.Text(1);
        pathOfFold.insert(keys.Text(0), path);
        m_keys[NoCaseName{path}].Path = path;
    }

    Statement values = m_db->Prepare(
        "SELECT seq, key_fold, name_fold, name, kind, data FROM store_values ORDER BY seq");
    while (values.Step()) {
        ValueRecord record;
        record.Seq = values.Number(0);
        m_lastSeq = std::max(m_lastSeq, record.Seq);
        record.Name = values.Text(3);
        if (values.Number(4) == kBinaryKind) {
            record.Value = values.Bytes(5);
        } else {
            record.Value = values.Text(5);
        }
        const QString keyFold = values.Text(1);
        KeyRecord& key = m_keys[NoCaseName{pathOfFold.value(keyFold, keyFold)}];
        const QString name = record.Name;
        key.Values.insert(NoCaseName{name}, std::move(record));
    }
}

void SqliteStore::MoveDamagedFileAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_filePath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = m_filePath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') +
                 QString::number(n);
    }
    if (QFile::rename(m_filePath, target)) {
        m_movedTo = target;
        qWarning("Settings store %s was damaged; kept it as %s and started a new one",
                 qUtf8Printable(m_filePath), qUtf8Printable(target));
    }
    // The journal files belong to the damaged database; they must not be applied to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString sidecar = m_filePath + QLatin1String(suffix);
        if (QFileInfo::exists(sidecar) && !QFile::rename(sidecar, target + QLatin1String(suffix))) {
            QFile::remove(sidecar);
        }
    }
}

std::optional<StoredValue> SqliteStore::Read(const QString& keyPath, const QString& name) const {
    const auto key = m_keys.constFind(NoCaseName{CanonicalPath(keyPath)});
    if (key == m_keys.cend()) return std::nullopt;
    const auto value = key->Values.constFind(NoCaseName{name});
    if (value == key->Values.cend()) return std::nullopt;
    return value->Value;
}

QList<StoredEntry> SqliteStore::Values(const QString& keyPath) const {
    const auto key = m_keys.constFind(NoCaseName{CanonicalPath(keyPath)});
    if (key == m_keys.cend()) return {};
    std::vector<const ValueRecord*> records;
    records.reserve(size_t(key->Values.size()));
    for (const ValueRecord& record : key->Values)
        records.push_back(&record);
    std::sort(records.begin(), records.end(),
              [](const ValueRecord* a, const ValueRecord* b) { return a->Seq < b->Seq; });
    QList<StoredEntry> result;
    result.reserve(qsizetype(records.size()));
    for (const ValueRecord* record : records)
        result.append({record->Name, record->Value});
    return result;
}

bool SqliteStore::KeyExists(const QString& keyPath) const {
    return m_keys.contains(NoCaseName{CanonicalPath(keyPath)});
}

SqliteStore::KeyRecord& SqliteStore::EnsureKeyCached(const QString& path) {
    KeyRecord& record = m_keys[NoCaseName{path}];
    if (record.Path.isEmpty()) record.Path = path;
    return record;
}

SqliteStore::KeyRecord* SqliteStore::FindKey(const QString& path) {
    const auto key = m_keys.find(NoCaseName{path});
    return key == m_keys.end() ? nullptr : &*key;
}

void SqliteStore::Cache(const QString& path, const QString& name, const StoredValue& value,
                        qint64 seq) {
    for (const QString& key : PathAndParents(path))
        EnsureKeyCached(key);
    KeyRecord& record = m_keys[NoCaseName{path}];
    auto existing = record.Values.find(NoCaseName{name});
    if (existing != record.Values.end()) {
        existing->Value = value;
    } else {
        record.Values.insert(NoCaseName{name}, ValueRecord{seq, name, value});
        m_lastSeq = std::max(m_lastSeq, seq);
    }
}

qint64 SqliteStore::WriteValue(const QString& path, const QString& name, const StoredValue& value) {
    const QString pathFold = Fold(path);
    const QString nameFold = Fold(name);
    const bool binary = std::holds_alternative<QByteArray>(value);
    Statement addKey = m_db->Prepare("INSERT OR IGNORE INTO store_keys(fold, path) VALUES(?, ?)");
    for (const QString& key : PathAndParents(path))
        addKey.Bind(1, Fold(key)).Bind(2, key).Run();

    Statement update = m_db->Prepare(
        "UPDATE store_values SET kind = ?, data = ? WHERE key_fold = ? AND name_fold = ? "
        "RETURNING seq");
    update.Bind(1, binary ? kBinaryKind : kStringKind);
    if (binary) {
        update.Bind(2, std::get<QByteArray>(value));
    } else {
        update.Bind(2, std::get<QString>(value));
    }
    update.Bind(3, pathFold).Bind(4, nameFold);
    if (update.Step()) {
        const qint64 seq = update.Number(0);
        update.Reset();
        return seq;
    }
    update.Reset();
    Statement insert = m_db->Prepare(
        "INSERT INTO store_values(key_fold, name_fold, name, kind, data) VALUES(?, ?, ?, ?, ?)");
    insert.Bind(1, pathFold).Bind(2, nameFold).Bind(3, name);
    insert.Bind(4, binary ? kBinaryKind : kStringKind);
    if (binary) {
        insert.Bind(5, std::get<QByteArray>(value));
    } else {
        insert.Bind(5, std::get<QString>(value));
    }
    insert.Run();
    return m_db->LastInsertRowId();
}

void SqliteStore::DeleteValue(const QString& path, const QString& name) {
    m_db->Prepare("DELETE FROM store_values WHERE key_fold = ? AND name_fold = ?")
        .Bind(1, Fold(path))
        .Bind(2, Fold(name))
        .Run();
}

QList<SqliteStore::NewSeq> SqliteStore::WriteUnwritten() {
    QList<NewSeq> seqs;
    for (const Unwritten& change : std::as_const(m_unwritten)) {
        const KeyRecord* key = FindKey(change.Path);
        const auto value = key != nullptr ? key->Values.constFind(NoCaseName{change.Name})
                                          : QHash<NoCaseName, ValueRecord>::const_iterator();
        if (key == nullptr || value == key->Values.cend()) {
            DeleteValue(change.Path, change.Name);
            continue;
        }
        const qint64 seq = WriteValue(change.Path, value->Name, value->Value);
        if (seq != value->Seq) seqs.append({change.Path, value->Name, seq});
    }
    return seqs;
}

void SqliteStore::UnwrittenWritten(const QList<NewSeq>& seqs) {
    for (const NewSeq& written : seqs) {
        KeyRecord* key = FindKey(written.Path);
        const auto value = key->Values.find(NoCaseName{written.Name});
        value->Seq = written.Seq;
        m_lastSeq = std::max(m_lastSeq, written.Seq);
    }
    if (m_writesFail) {
        m_writesFail = false;
        qWarning(
            "Settings store %s can be written again; the %lld changes kept meanwhile are "
            "written",
            qUtf8Printable(m_filePath), qlonglong(m_unwritten.size()));
    }
    m_unwritten.clear();
}

void SqliteStore::KeepUnwritten(const QString& path, const QString& name,
                                const SqliteError& error) {
    const auto same = [&](const Unwritten& change) {
        return NoCaseName{change.Path} == NoCaseName{path} &&
               NoCaseName{change.Name} == NoCaseName{name};
    };
    // A value changed again keeps its place: the file gives seqs in the order of first writes.
    if (std::none_of(m_unwritten.cbegin(), m_unwritten.cend(), same))
        m_unwritten.append({path, name});
    if (!m_writesFail) {
        m_writesFail = true;
        qWarning(
            "Settings store %s cannot be written (%s); changes are kept until Parlovox ends and "
            "written as soon as the store can be written again",
            qUtf8Printable(m_filePath), error.what());
    }
}

void SqliteStore::RestoreUnwritten(const QHash<NoCaseName, KeyRecord>& previous) {
    for (const Unwritten& change : std::as_const(m_unwritten)) {
        const auto key = previous.constFind(NoCaseName{change.Path});
        const auto value = key != previous.cend()
                               ? key->Values.constFind(NoCaseName{change.Name})
                               : QHash<NoCaseName, ValueRecord>::const_iterator();
        if (key != previous.cend() && value != key->Values.cend()) {
            Cache(change.Path, value->Name, value->Value, m_lastSeq + 1);
        } else if (KeyRecord* now = FindKey(change.Path)) {
            now->Values.remove(NoCaseName{change.Name});
        }
    }
}

void SqliteStore::Write(const QString& keyPath, const QString& name, const StoredValue& value) {
    if (!m_db) throw PlatformError("the settings store is not available");
    const QString path = CanonicalPath(keyPath);
    qint64 seq = 0;
    QList<NewSeq> seqs;
    try {
        Transaction transaction(*m_db);
        // What earlier writes could not write goes first, in its order.
        seqs = WriteUnwritten();
        seq = WriteValue(path, name, value);
        transaction.Commit();
    } catch (const SqliteError& error) {
        // A store opened for reading alone said so when it was opened, and keeps its values.
        if (m_db->ReadOnly()) throw;
        Cache(path, name, value, m_lastSeq + 1);
        KeepUnwritten(path, name, error);
        throw;
    }
    UnwrittenWritten(seqs);
    Cache(path, name, value, seq);
}

void SqliteStore::Remove(const QString& keyPath, const QString& name) {
    if (!m_db) throw PlatformError("the settings store is not available");
    const QString path = CanonicalPath(keyPath);
    QList<NewSeq> seqs;
    try {
        Transaction transaction(*m_db);
        seqs = WriteUnwritten();
        DeleteValue(path, name);
        transaction.Commit();
    } catch (const SqliteError& error) {
        if (m_db->ReadOnly()) throw;
        if (KeyRecord* key = FindKey(path)) key->Values.remove(NoCaseName{name});
        KeepUnwritten(path, name, error);
        throw;
    }
    UnwrittenWritten(seqs);
    if (KeyRecord* key = FindKey(path)) key->Values.remove(NoCaseName{name});
}

}  // namespace parlovox::platform::sqlite
