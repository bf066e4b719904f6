// Readable dump of an analysis database, made through the library's own
// queries so that the dump checks them: every module, program, class,
// method, copy, file, data item, label, call and place of use.
#pragma once

#include <string>

class CQVXCobolAPI;

class CQVXDbmDumper {
public:
    explicit CQVXDbmDumper(CQVXCobolAPI& api) : m_api(api) {}
    // Dumps the open database into out; false when a query failed (the
    // dump then ends with a line naming the query and the error record).
    bool Dump(std::string& out);

private:
    CQVXCobolAPI& m_api;
};
