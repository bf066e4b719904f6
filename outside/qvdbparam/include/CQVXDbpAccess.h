// Access to the database definition file of an analysis database: the file
// beside the database with the extension ".dbp", holding one entry per line.
#pragma once

#include <string>
#include <vector>

#include "CQVXDbpObject.h"

class CQVXDbpAccess : public CQVXDbpObject {
public:
    CQVXDbpAccess() = default;
    ~CQVXDbpAccess() override = default;

    // Every operation takes the path of the analysis database and returns
    // nonzero on success, 0 with GetErrorCode set (4: no definition file).

    // Appends the entries of the file to names; names is left as it was on
    // failure.
    int ReadDbp(const char* dbPath, std::vector<std::string>& names);
    // Replaces the file by one of the entries in order; the old file stays
    // until the new one is complete. Entries must be non-empty and hold no
    // CR, LF or NUL byte.
    int WriteDbp(const char* dbPath, const std::vector<std::string>& names);
    // Copies the definition file of one database to another; an existing
    // target is never replaced.
    int CopyDbp(const char* fromDbPath, const char* toDbPath);
    int DeleteDbp(const char* dbPath);

    // The definition file of a database path.
    static std::string DbpPath(const std::string& dbPath);
};
