// The analysis library binding as the database files use it: creation,
// deletion, copying and probing of one database file with its companion,
// for real databases and for the empty placeholder file alike.
#pragma once

#include <string>

#include "foundation/apiload/CQVXCobolAPI.h"

class CQVXDbmApi : public CQVXCobolAPI {
public:
    // emptyFile: the database is an empty placeholder (creation flag 4), so
    // every operation works on the plain file.
    explicit CQVXDbmApi(int emptyFile);
    ~CQVXDbmApi() override;

    // Each returns 1 on success, 0 with the message id set.
    int CopyDbFile(const std::string& from, const std::string& to);
    int CreateDb(const std::string& path, unsigned int size, const char* const* saiList,
                 tagKTAERRORINFO* error);
    int DeleteDb(const std::string& path, tagKTAERRORINFO* error);
    int ExistDb(const std::string& path);

    // The companion of a database path.
    static std::string CompanionPath(const std::string& path);

    int m_bEmptyFile = 0;
    std::string m_strMessageId;
};
