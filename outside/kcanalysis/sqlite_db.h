// Thin RAII layer over SQLite for the analysis database: one connection,
// statements cached by their SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

namespace outside::kcanalysis {

// A prepared statement in use: bind, step, read columns, reset on release.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt, bool owned = false) : m_stmt(stmt), m_owned(owned) {}
    ~Statement() {
        if (!m_stmt) return;
        if (m_owned) {
            sqlite3_finalize(m_stmt);
            return;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    bool Valid() const { return m_stmt != nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
    int64_t Int(int col) const { return sqlite3_column_int64(m_stmt, col); }
    bool IsNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        const void* p = sqlite3_column_blob(m_stmt, col);
        const int n = sqlite3_column_bytes(m_stmt, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* m_stmt;
    bool m_owned;
};

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb() { Close(); }
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // SQLITE_OK or the error code; flags as for sqlite3_open_v2. The
    // connection is opened without SQLite's own locks: one thread may use it
    // at a time.
    int Open(const std::string& path, int flags);
    void Close();
    int Exec(const char* sql);
    // Null when the SQL does not prepare (LastError tells why).
    sqlite3_stmt* Prepare(const char* sql);
    // The cached statement, or a fresh one owned by the result while the
    // cached one is still being stepped (queries nest).
    Statement Acquire(const char* sql);
    int LastError() const { return m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN; }
    std::string LastMessage() const { return m_db ? sqlite3_errmsg(m_db) : "not open"; }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_cache;
};

}  // namespace outside::kcanalysis
