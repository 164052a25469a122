#pragma once

#include "platform/PlatformError.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace parlovox::platform::sqlite {

/// A failed SQLite call, with SQLite's primary result code.
class SqliteError : public PlatformError {
public:
    SqliteError(int code, const std::string& what) : PlatformError(what), m_code(code) {}
    [[nodiscard]] int Code() const { return m_code; }
    /// True for a file that is not a database or whose content is damaged.
    [[nodiscard]] bool IsDamage() const;

private:
    int m_code;
};

/// One prepared statement. Texts are bound and read as UTF-16 blobs so that any
/// QString, NUL characters and unpaired surrogates included, comes back unchanged.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);

    Statement& Bind(int index, const QString& text);
    Statement& Bind(int index, const QByteArray& bytes);
    Statement& Bind(int index, qint64 number);

    /// Runs one step; true while it yields a row. Throws SqliteError on failure.
    bool Step();
    /// Runs the statement to its end and makes it ready for new bindings.
    void Run();
    void Reset();

    [[nodiscard]] QString Text(int column) const;
    [[nodiscard]] QByteArray Bytes(int column) const;
    [[nodiscard]] qint64 Number(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

/// How a database file is opened.
enum class OpenMode {
    ReadWrite,  ///< for reading and writing; a missing file is created
    /// For reading only, with the journal files of a WAL database: they must exist or be
    /// creatable beside the file.
    ReadOnly,
    /// For reading the main file alone, with no journal files and no locks: for a file that
    /// cannot be opened otherwise and that no one writes now. Changes still in a journal are
    /// not seen.
    Immutable,
};

/// An open database connection.
class Database {
public:
    /// Opens the file. Throws SqliteError.
    Database(const QString& path, OpenMode mode);

    void Exec(const char* sql);
    [[nodiscard]] Statement Prepare(const char* sql) const { return Statement(m_db.get(), sql); }
    [[nodiscard]] qint64 LastInsertRowId() const;
    [[nodiscard]] bool ReadOnly() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

/// Runs a set of statements as one transaction; rolls back unless Commit() was reached.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace parlovox::platform::sqlite
