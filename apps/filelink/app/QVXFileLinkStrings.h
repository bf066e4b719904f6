// String resources of the document work program, the names it shares with
// the main program, and the filling of catalogue texts with inserts.
#pragma once

#include <string>
#include <vector>

enum : int {
    IDS_FLK_DESIGN_CAPTION = 20759,
    IDS_FLK_LIST_CAPTION = 20760,
    IDS_FLK_EXAMINE_CAPTION = 20761,
    IDS_FLK_MSGFILE = 20906,
    IDS_FLK_HELPFILE = 20907,
};

// The CP932 text of a string resource; empty for an unknown id.
const std::string& QVXFileLinkString(int id);

// The main program's registry section below the current user.
std::string QVXHomeSectionKey();
// The single-instance mutex of the suite's programs.
extern const char* const QVX_SUITE_MUTEX;

// A catalogue text with its printf-style conversions filled from texts: each
// conversion ("%s", "%d", ...) takes the next insert as it is (an empty text
// when none is left), "%%" gives "%". The inserts are never read as formats,
// and a catalogue text cannot make the program read beyond them.
std::string QVXFormatCatalogueText(const std::string& format, const std::vector<std::string>& inserts);
