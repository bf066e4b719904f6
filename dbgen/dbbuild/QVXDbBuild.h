// Shared parts of the database generation library: its string table, the
// catalogue text formatting of its messages, and where the COBOL compiler
// and the product's folders are found.
#pragma once

#include <string>
#include <vector>

// String table ids of the library.
enum : int {
    IDS_DBB_PROGRESS = 21770,
    IDS_DBB_TITLE_START = 21771,
    IDS_DBB_TITLE_SOURCE = 21772,
    IDS_DBB_TITLE_NAME = 21773,
    IDS_DBB_TITLE_FINAL = 21774,
    IDS_DBB_TITLE_START_COPY = 21775,
    IDS_DBB_TITLE_ENTRY = 21777,
    IDS_DBB_TITLE_FINAL_COPY = 21779,
    IDS_DBB_FILTER_PROGRAM = 21780,
    IDS_DBB_FILTER_COPY = 21781,
    IDS_DBB_FILTER_DBM = 21782,
    IDS_DBB_COL_FILE = 21783,
    IDS_DBB_COL_FOLDER = 21784,
    IDS_DBB_COL_SECTION = 21785,
    IDS_DBB_COL_RECORD = 21786,
    IDS_DBB_COL_REPLACE = 21787,
    IDS_DBB_LABEL_TYPE = 21788,
    IDS_DBB_LABEL_SYSTEM = 21789,
    IDS_DBB_LABEL_SOURCES = 21790,
    IDS_DBB_LABEL_SUBFOLDER = 21791,
    IDS_DBB_LABEL_DATABASE = 21792,
    IDS_DBB_LABEL_COMMENT = 21793,
    IDS_DBB_LABEL_OPTION = 21794,
    IDS_DBB_SUBFOLDER_ON = 21797,
    IDS_DBB_SUBFOLDER_OFF = 21798,
    IDS_DBB_START_PROJECT = 21799,
    IDS_DBB_START_TEAM = 21800,
    IDS_DBB_START_OTHER = 21801,
    IDS_DBB_START_COPY = 21802,
    IDS_DBB_TYPE_PROJECT = 21803,
    IDS_DBB_TYPE_TEAM = 21804,
    IDS_DBB_TYPE_ORDINARY = 21805,
    IDS_DBB_TYPE_COPY = 21806,
    IDS_DBB_COMPILE_CAPTION = 21811,
    IDS_DBB_STATUS_RUNNING = 21821,
    IDS_DBB_STATUS_DONE = 21822,
    IDS_DBB_BUTTON_DONE = 21823,
    IDS_DBB_START_HLV = 21824,
    IDS_DBB_TYPE_HLV = 21825,
    IDS_DBB_MOVE_CAPTION = 21826,
    IDS_DBB_MOVE_STATUS = 21827,
    IDS_DBB_SUFFIX_SMD = 21831,
    IDS_DBB_SUFFIX_PMD = 21832,
    IDS_DBB_FILTER_REDUCED = 21835,
    IDS_DBB_FILTER_SAI = 21836,
    IDS_DBB_STATUS_PARTIAL = 21837,
    IDS_DBB_SUFFIX_SMU = 21752,
    IDS_DBB_SUFFIX_PMU = 21765,
    IDS_DBB_MSGFILE = 21762,
    IDS_DBB_HELPFILE = 21763,
    IDS_DBB_ANIMATION = 21764,
};

// Files beside an analysis database.
extern const char* const QVX_DB_EXT_COMPANION;  // ".qfl", of a non-empty database
extern const char* const QVX_DB_EXT_LIST;       // ".log", the acquisition list archive
extern const char* const QVX_DB_EXT_CRI;        // ".cri"
// The report and the comment list, with the database's base name.
std::string QVXDbReportName(const std::string& baseName);
std::string QVXDbCommentListName(const std::string& baseName);

// The CP932 text of a string table id; empty for an unknown id.
const std::string& QVXDbString(int id);

// A catalogue text with its placeholders filled from args in order: "%s"
// and the integer forms "%d", "%i" and "%u" take the next argument as it is,
// "%%" gives "%". A placeholder without an argument left becomes empty text;
// arguments are never read as formats, and nothing is read that was not
// given.
std::string QVXDbFormatMessage(const std::string& text, const std::vector<std::string>& args);

// The product folder without a trailing separator; empty when the
// registry does not name it.
std::string QVXGetProductFolder();

// The COBOL product folder (HKLM COBOL key, value Product_Directory); empty
// when the key or the value is missing.
std::string QVXGetCobolFolder();

// The COBOL compiler driver that the product folder names: "kcobolc" in that
// folder, else in the "bin" folder beside it (an installation keeps the
// libraries in lib/ and the programs in bin/). Empty when there is none; the
// search path is never looked at.
std::string QVXFindCobolCompiler(const std::string& cobolFolder);

// Splits a command line as the system's programs take one: blanks separate
// words, double quotes group a word (the quotes are dropped).
std::vector<std::string> QVXSplitCommandLine(const std::string& line);

// The folder part of a path without its trailing separator.
std::string QVXFolderOf(const std::string& path);
