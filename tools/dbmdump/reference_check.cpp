/*
 * Looks for dangling references by running one counting query for each row of a fixed list of
 * table and column pairs, over a single read-only connection. A non-zero count becomes one line of
 * text, and the lines come out in the order of the list. A query that fails also becomes a line
 * and the remaining ones still run, while a failed open ends the check at once.
 */
#include "tools/dbmdump/reference_check.h"

#include <sqlite3.h>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

// One column to check. The first three names are pasted into the SQL text, since SQLite cannot
// bind table or column names as parameters, so they must stay constants of this file. The last one
// only completes the message.
struct Reference {
    const char* table;
    const char* column;
    const char* target;
    const char* what;  // what the column names
};

// The reference columns as the builder fills them (0 stands for none).
constexpr Reference kReferences[] = {
    {"copy", "module", "module", "module"},    {"copy", "parent", "copy", "parent copy"},
    {"copy", "unit", "unit", "unit"},          {"unit", "module", "module", "module"},
    {"unit", "parent", "unit", "parent unit"}, {"unit", "copy", "copy", "copy"},
    {"unit", "body", "unit", "body unit"},     {"prog", "module", "module", "module"},
    {"prog", "unit", "unit", "unit"},          {"prog", "copy", "copy", "copy"},
    {"param", "item", "item", "data item"},    {"file", "module", "module", "module"},
    {"file", "unit", "unit", "unit"},          {"file", "copy", "copy", "copy"},
    {"fkey", "file", "file", "file"},          {"item", "module", "module", "module"},
    {"item", "unit", "unit", "unit"},          {"item", "parent", "item", "parent item"},
    {"item", "file", "file", "file"},          {"item", "redef", "item", "redefined item"},
    {"item", "ren", "item", "renamed item"},   {"item", "thru", "item", "renamed-through item"},
    {"item", "copy", "copy", "copy"},          {"item", "top", "item", "top-level item"},
    {"value", "item", "item", "data item"},    {"label", "module", "module", "module"},
    {"label", "unit", "unit", "unit"},         {"label", "section", "label", "section"},
    {"label", "copy", "copy", "copy"},         {"perform", "module", "module", "module"},
    {"perform", "unit", "unit", "unit"},       {"perform", "label", "label", "label"},
    {"perform", "target", "label", "target"},  {"perform", "thru", "label", "through label"},
    {"perform", "copy", "copy", "copy"},       {"call", "module", "module", "module"},
    {"call", "unit", "unit", "unit"},          {"call", "label", "label", "label"},
    {"call", "copy", "copy", "copy"},          {"call", "target", "prog", "called program"},
    {"cref", "module", "module", "module"},    {"cref", "unit", "unit", "unit"},
    {"cref", "copy", "copy", "copy"},          {"cref", "target", "unit", "class"},
    {"use", "module", "module", "module"},     {"use", "unit", "unit", "unit"},
    {"use", "copy", "copy", "copy"},
};

}  // namespace

std::vector<std::string> CheckDbmReferences(const std::string& path) {
    using platform::text::Format;
    std::vector<std::string> found;
    sqlite3* db = nullptr;
    // Used by this function alone: no locks of SQLite's own.
    if (sqlite3_open_v2(platform::fs::NativePath(path).c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite normally leaves a handle behind even when the open fails, and the message belongs
        // to it. The text is therefore copied first and the handle closed on this path too;
        // closing a null one does nothing.
        found.push_back(std::string("cannot be read for the check: ") +
                        (db ? sqlite3_errmsg(db) : "no memory"));
        sqlite3_close(db);
        return found;
    }
    for (const Reference& r : kReferences) {
        // If items 57 and 60 both have parent 12 and no item 12 exists, this yields 2 and 57: the
        // id is the lowest referring record, not the missing one. A NULL column fails the <> 0
        // test and is not counted.
        const std::string sql = Format(
            "SELECT count(*), min(x.id) FROM %s x WHERE x.%s <> 0 AND NOT EXISTS "
            "(SELECT 1 FROM %s y WHERE y.id = x.%s)",
            r.table, r.column, r.target, r.column);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            found.push_back(Format("table %s cannot be read for the check: %s", r.table, sqlite3_errmsg(db)));
            continue;
        }
        // An aggregate without GROUP BY gives one row even for an empty table, so any other result
        // is an error.
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            found.push_back(Format("table %s cannot be read for the check: %s", r.table, sqlite3_errmsg(db)));
        } else if (const sqlite3_int64 n = sqlite3_column_int64(s, 0); n > 0) {
            found.push_back(
                Format("table %s: %lld record%s name%s a %s that is not there (the first: %s %lld)", r.table,
                       static_cast<long long>(n), n == 1 ? "" : "s", n == 1 ? "s" : "", r.what, r.table,
                       static_cast<long long>(sqlite3_column_int64(s, 1))));
        }
        // Must come before the close, which refuses while a statement is still open.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return found;
}
