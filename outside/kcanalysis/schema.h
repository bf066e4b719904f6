// The tables of the analysis database and the names of its files.
#pragma once

#include <string>

// A code of the public header as SQL text: "... usage = " KTA_SQL(KTA_USAGE_OBJECT).
#define KTA_SQL(code) KTA_SQL_TEXT(code)
#define KTA_SQL_TEXT(code) #code

namespace outside::kcanalysis {

constexpr int kSchemaVersion = 4;
// Revision of the tables within version 4; a database of another revision is
// refused like one of another version (it is rebuilt from the .sai files).
// Revision 3 holds the codes of the header (USAGE, data types, attributes,
// open modes, record formats, program and method flags, encodings);
// revision 4 adds the bit offset of bit items, revision 5 the data items of
// the key item names.
constexpr int kSchemaLayout = 5;

// Tables first; indexes are made after the bulk insert, which is faster.
extern const char* const kSchemaTables;
extern const char* const kSchemaIndexes;

// "a/b.dbm" -> "a/b.qfl"; a name without extension gets ".qfl" added.
std::string CompanionPath(const std::string& dbPath);

}  // namespace outside::kcanalysis
