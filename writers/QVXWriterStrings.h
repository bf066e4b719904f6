// The string table of the writer library: captions, headings, CSV titles and
// formats, loaded by id as CP932 text.
#pragma once

#include <cstddef>
#include <string>

// The CP932 text of a string id; empty for an id without a text.
const std::string& QVXWriterString(int id);

// One entry of a part of the table, its text written in UTF-8.
struct QVXWriterStringEntry {
    int id;
    const char* text;
};

// The parts of the table, each kept beside the code that uses its ids.
struct QVXWriterStringPart {
    const QVXWriterStringEntry* entries;
    size_t count;
};
// 27000-27239: CSV header block, condition titles and column titles.
QVXWriterStringPart QVXWriterStringsCsv();
// 27240-27459 and 27680-27692: headings and captions of the table layouts.
QVXWriterStringPart QVXWriterStringsLayout();
// 27460-27679 outside the layouts: captions and titles of the writers.
QVXWriterStringPart QVXWriterStringsCommon();
