// Thin RAII layer over SQLite for the analysis database.
#include "outside/kcanalysis/sqlite_db.h"

#include "platform/fs/native_name.h"

namespace outside::kcanalysis {

int SqliteDb::Open(const std::string& path, int flags) {
    Close();
    // A connection is used by one thread at a time (a build by its caller, a
    // database by the thread that queries its handle), never by two at once,
    // and its statement cache is unguarded anyway: SQLite need not lock it.
    const int rc =
        sqlite3_open_v2(platform::fs::NativePath(path).c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(m_db, 0);
    return SQLITE_OK;
}

void SqliteDb::Close() {
    for (auto& [sql, stmt] : m_cache) sqlite3_finalize(stmt);
    m_cache.clear();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

int SqliteDb::Exec(const char* sql) {
    if (!m_db) return SQLITE_MISUSE;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

sqlite3_stmt* SqliteDb::Prepare(const char* sql) {
    if (!m_db) return nullptr;
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    m_cache.emplace(sql, stmt);
    return stmt;
}

Statement SqliteDb::Acquire(const char* sql) {
    sqlite3_stmt* cached = Prepare(sql);
    if (cached && !sqlite3_stmt_busy(cached)) return Statement(cached);
    sqlite3_stmt* stmt = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return Statement(nullptr);
    return Statement(stmt, true);
}

}  // namespace outside::kcanalysis
