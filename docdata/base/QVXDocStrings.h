// The string table of the document library: texts of the documents loaded
// by id as CP932. Each area of the library enters its own part of the table.
#pragma once

#include <cstddef>
#include <string>

// The CP932 text of a string id; empty for an id without a text.
const std::string& QVXDocString(int id);

// One entry of a part of the table, its text written in UTF-8.
struct QVXDocStringEntry {
    int id;
    const char* text;
};

// Enters a part of the table; define one static object per part beside the
// code that uses its ids. Parts are entered while the library loads, before
// any lookup.
class QVXDocStringPart {
public:
    QVXDocStringPart(const QVXDocStringEntry* entries, size_t count);
    QVXDocStringPart(const QVXDocStringPart&) = delete;
    QVXDocStringPart& operator=(const QVXDocStringPart&) = delete;
};

// Ids of the texts that the lists use.
enum : int {
    QVX_IDS_LIST_SEPARATOR = 28426,  // ", \n"
    QVX_IDS_KCOM = 28430,
    QVX_IDS_KRBASE = 28431,
};
