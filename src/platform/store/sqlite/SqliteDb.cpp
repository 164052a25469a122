#include "platform/store/sqlite/SqliteDb.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace parlovox::platform::sqlite {
namespace {

[[noreturn]] void Fail(sqlite3* db, int code, const char* doing) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code & 0xff, std::string(doing) + ": " + message);
}

}  // namespace

bool SqliteError::IsDamage() const {
    return m_code == SQLITE_NOTADB || m_code == SQLITE_CORRUPT;
}

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, const char* sql) : m_db(db) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    m_stmt.reset(raw);
    if (rc != SQLITE_OK) Fail(db, rc, "prepare");
}

Statement& Statement::Bind(int index, const QString& text) {
    return Bind(index, QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                  text.size() * qsizetype(sizeof(char16_t))));
}

Statement& Statement::Bind(int index, const QByteArray& bytes) {
    // A zero-length blob, not NULL, for empty data.
    const int rc = bytes.isEmpty()
                       ? sqlite3_bind_zeroblob(m_stmt.get(), index, 0)
                       : sqlite3_bind_blob64(m_stmt.get(), index, bytes.constData(),
                                             sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Fail(m_db, rc, "bind");
    return *this;
}

Statement& Statement::Bind(int index, qint64 number) {
    const int rc = sqlite3_bind_int64(m_stmt.get(), index, number);
    if (rc != SQLITE_OK) Fail(m_db, rc, "bind");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(m_stmt.get());
    Fail(m_db, rc, "step");
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

QString Statement::Text(int column) const {
    const QByteArray bytes = Bytes(column);
    return QString(reinterpret_cast<const QChar*>(bytes.constData()),
                   bytes.size() / qsizetype(sizeof(char16_t)));
}

QByteArray Statement::Bytes(int column) const {
    const void* data = sqlite3_column_blob(m_stmt.get(), column);
    const int size = sqlite3_column_bytes(m_stmt.get(), column);
    if (data == nullptr || size <= 0) return {};
    return QByteArray(static_cast<const char*>(data), size);
}

qint64 Statement::Number(int column) const {
    return sqlite3_column_int64(m_stmt.get(), column);
}

void Database::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Database::Database(const QString& path, OpenMode mode) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name;
    if (mode == OpenMode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        name = path.toUtf8();
    } else {
        // The read-only modes are chosen by URI parameters; the path is percent-encoded so
        // that '?', '#' and '%' in it stay part of the name.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file://" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
               (mode == OpenMode::ReadOnly ? "?mode=ro" : "?immutable=1");
    }
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    m_db.reset(raw);
    if (rc != SQLITE_OK) Fail(raw, rc, "open");
    sqlite3_extended_result_codes(raw, 0);
    sqlite3_busy_timeout(raw, 2000);
}

void Database::Exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc & 0xff, std::string("exec: ") + message);
    }
}

qint64 Database::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db.get());
}

bool Database::ReadOnly() const {
    return sqlite3_db_readonly(m_db.get(), "main") == 1;
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.Exec("ROLLBACK");
        } catch (const SqliteError&) {
            // Nothing more can be done; the failed write is already being reported.
        }
    }
}

void Transaction::Commit() {
    m_db.Exec("COMMIT");
    m_done = true;
}

}  // namespace parlovox::platform::sqlite
