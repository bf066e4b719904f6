// The database tree's strings: the captions and values of its property items.
#pragma once

#include <string>

enum : int {
    IDS_DBT_PROGRAM = 20256,
    IDS_DBT_COPYLIB = 20257,
    IDS_DBT_TYPE = 20288,
    IDS_DBT_SOURCES = 20289,
    IDS_DBT_CREATED = 20290,
    IDS_DBT_COMMENT = 20291,
    IDS_DBT_EXTRACTED = 20292,
    IDS_DBT_GRAMMAR = 20293,
    IDS_DBT_EXTRACT_STATE = 20294,
    IDS_DBT_EXTRACTED_ALL = 20295,
    IDS_DBT_PARTLY_EXTRACTED = 20296,
    IDS_DBT_NOT_EXTRACTED = 20297,
    IDS_DBT_EXTRACT_STOPPED = 20298,
    IDS_DBT_DICTIONARY = 20299,
    IDS_DBT_COMMENT_FOLDER = 20300,
    IDS_DBT_QUOTE = 20359,
};

// The text of the string id (CP932); empty for an id of no tree string.
std::string QVXDbTreeString(int id);
