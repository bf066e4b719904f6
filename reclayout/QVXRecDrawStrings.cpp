// The string table of the record layout library: captions, the bit layout
// name and the USAGE and encoding words.
#include "reclayout/QVXRecDrawStrings.h"

#include <map>

#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/text/sjis.h"

namespace {

// The map is built on the first call, so a caller running during static initialisation still finds
// it filled. Several ids carry the same text on purpose of the pairs below: 27 and 28 are both
// "B", one for BINARY and one for BIT.
const std::map<int, const char*>& Table() {
    static const std::map<int, const char*> table = {
        {1, "BIT展開"},
        {2, "ポジション"},
        {3, "データ項目名"},
        {4, "P"},
        {5, "U"},
        {6, "COMP"},
        {7, "COMP-1"},
        {8, "COMP-2"},
        {9, "COMP-3"},
        {10, "COMP-4"},
        {11, "COMP-5"},
        {12, "BINARY"},
        {13, "BIT"},
        {14, "DISPLAY"},
        {15, "INDEX"},
        {16, "PACKED-DECIMAL"},
        {17, "POINTER"},
        {18, "MODE-1"},
        {19, "MODE-2"},
        {20, "MODE-3"},
        {21, "C"},
        {22, "C1"},
        {23, "C2"},
        {24, "C3"},
        {25, "C4"},
        {26, "C5"},
        {27, "B"},
        {28, "B"},
        {29, "D"},
        {30, "N"},
        {31, "P"},
        {32, "O"},
        {33, "M1"},
        {34, "M2"},
        {35, "M3"},
        {36, "BINARY-CHAR"},
        {37, "BINARY-SHORT"},
        {38, "BINARY-LONG"},
        {39, "BINARY-DOUBLE"},
        {40, "BC"},
        {41, "BS"},
        {42, "BL"},
        {43, "BD"},
        {44, "E"},
        {45, ""},
        {46, "SJIS"},
        {47, "UTF8"},
        {48, "ACP"},
        {49, "LATIN-1"},
        {50, "LATIN-9"},
        {51, "SJIS"},
        {52, "UTF16LE"},
        {53, "UTF16BE"},
        {54, "UTF32LE"},
        {55, "UTF32BE"},
        {56, "SE"},
        {57, "U8"},
        {58, "AC"},
        {59, "L1"},
        {60, "L9"},
        {61, "SJ"},
        {62, "6L"},
        {63, "6B"},
        {64, "2L"},
        {65, "2B"},
    };
    return table;
}

// The lookups return references, so a miss needs a string that lives as long as the program; a
// temporary would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& RecDrawString(int id) {
    auto it = Table().find(id);
    if (it == Table().end()) return Empty();
    // The reference is passed straight on, which relies on sjis handing back storage that outlives
    // this call.
    return platform::text::sjis(it->second);
}

const std::string& RecDrawUsageWord(int usage, bool shortForm) {
    // Each pair holds the id of the long word, then the id of the short one, both keys of Table().
    // COMP-3 is {9, 24}, so it gives "COMP-3" or "C3". A short word cannot be turned back into a
    // usage, since BINARY and BIT both shorten to "B".
    static const std::map<int, std::pair<int, int>> ids = {
        {KTA_USAGE_BINARY, {12, 27}},       {KTA_USAGE_COMP, {6, 21}},
        {KTA_USAGE_COMP1, {7, 22}},         {KTA_USAGE_COMP2, {8, 23}},
        {KTA_USAGE_COMP3, {9, 24}},         {KTA_USAGE_COMP4, {10, 25}},
        {KTA_USAGE_DISPLAY, {14, 29}},      {KTA_USAGE_DISPLAY1, {14, 29}},
        {KTA_USAGE_INDEX, {15, 30}},        {KTA_USAGE_PACKED, {16, 31}},
        {KTA_USAGE_BIT, {13, 28}},          {KTA_USAGE_POINTER, {17, 32}},
        {KTA_USAGE_COMP5, {11, 26}},        {KTA_USAGE_BINARYCHAR, {36, 40}},
        {KTA_USAGE_BINARYSHORT, {37, 41}},  {KTA_USAGE_BINARYLONG, {38, 42}},
        {KTA_USAGE_BINARYDOUBLE, {39, 43}},
    };
    auto it = ids.find(usage);
    if (it == ids.end()) return Empty();
    return RecDrawString(shortForm ? it->second.second : it->second.first);
}

const std::string& RecDrawEncodingWord(unsigned encoding, bool shortForm) {
    // The pairs are built as for the usages, long id first. The two SJIS encodings share the long
    // word "SJIS" and differ only in the short form, "SE" against "SJ".
    static const std::map<unsigned, std::pair<int, int>> ids = {
        {KTA_ENC_LATIN9, {50, 60}},        {KTA_ENC_LATIN1, {49, 59}},  {KTA_ENC_ACP, {48, 58}},
        {KTA_ENC_UTF8, {47, 57}},          {KTA_ENC_SJIS, {46, 56}},    {KTA_ENC_UTF32BE, {55, 65}},
        {KTA_ENC_UTF32LE, {54, 64}},       {KTA_ENC_UTF16BE, {53, 63}}, {KTA_ENC_UTF16LE, {52, 62}},
        {KTA_ENC_NATIONAL_SJIS, {51, 61}},
    };
    auto it = ids.find(encoding);
    if (it == ids.end()) return Empty();
    return RecDrawString(shortForm ? it->second.second : it->second.first);
}
