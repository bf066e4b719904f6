// The reserved-word table: an open-addressed hash of the words, built by the compiler.
#include "outside/kcobolc/keywords.h"

#include <array>
#include <cstring>
#include <string>

#include "outside/kcobolc/name_table.h"
#include "outside/kcobolc/token.h"

namespace outside::kcobolc {

namespace {

// Statement verbs and the words that end an operand list as a verb does.
constexpr const char* kVerbs[] = {
    "ACCEPT",      "ADD",         "ALLOCATE",     "ALTER",       "AT",         "CALL",         "CANCEL",
    "CHAIN",       "CLOSE",       "COMMIT",       "COMPUTE",     "CONTINUE",   "DELETE",       "DISABLE",
    "DISPLAY",     "DIVIDE",      "ELSE",         "ENABLE",      "END-ACCEPT", "END-ADD",      "END-CALL",
    "END-CHAIN",   "END-COMPUTE", "END-DELETE",   "END-DISPLAY", "END-DIVIDE", "END-EVALUATE", "END-IF",
    "END-INVOKE",  "END-JSON",    "END-MULTIPLY", "END-PERFORM", "END-READ",   "END-RECEIVE",  "END-RETURN",
    "END-REWRITE", "END-SEARCH",  "END-SEND",     "END-START",   "END-STRING", "END-SUBTRACT", "END-UNSTRING",
    "END-WRITE",   "END-XML",     "ENTER",        "ENTRY",       "EVALUATE",   "EXAMINE",      "EXHIBIT",
    "EXIT",        "FREE",        "GENERATE",     "GO",          "GOBACK",     "IF",           "INITIALIZE",
    "INITIATE",    "INSPECT",     "INVALID",      "INVOKE",      "JSON",       "MERGE",        "MOVE",
    "MULTIPLY",    "NEXT",        "NOT",          "ON",          "OPEN",       "OTHERWISE",    "PERFORM",
    "PURGE",       "RAISE",       "READ",         "READY",       "RECEIVE",    "RELEASE",      "RESET",
    "RESUME",      "RETURN",      "REWRITE",      "ROLLBACK",    "SEARCH",     "SEND",         "SERVICE",
    "SET",         "SORT",        "START",        "STOP",        "STRING",     "SUBTRACT",     "SUPPRESS",
    "TERMINATE",   "THEN",        "TRANSFORM",    "UNLOCK",      "UNSTRING",   "USE",          "VALIDATE",
    "WHEN",        "WRITE",       "XML"};

// Words that never name data: keywords met between operands.
constexpr const char* kKeywords[] = {"TO",
                                     "FROM",
                                     "BY",
                                     "GIVING",
                                     "INTO",
                                     "REMAINDER",
                                     "ROUNDED",
                                     "SIZE",
                                     "ERROR",
                                     "OF",
                                     "IN",
                                     "USING",
                                     "RETURNING",
                                     "REFERENCE",
                                     "CONTENT",
                                     "VALUE",
                                     "THRU",
                                     "THROUGH",
                                     "TIMES",
                                     "UNTIL",
                                     "VARYING",
                                     "AFTER",
                                     "BEFORE",
                                     "WITH",
                                     "TEST",
                                     "AND",
                                     "OR",
                                     "NOT",
                                     "EQUAL",
                                     "GREATER",
                                     "LESS",
                                     "THAN",
                                     "IS",
                                     "ARE",
                                     "ALL",
                                     "SPACE",
                                     "SPACES",
                                     "ZERO",
                                     "ZEROS",
                                     "ZEROES",
                                     "QUOTE",
                                     "QUOTES",
                                     "HIGH-VALUE",
                                     "HIGH-VALUES",
                                     "LOW-VALUE",
                                     "LOW-VALUES",
                                     "NULL",
                                     "NULLS",
                                     "TRUE",
                                     "FALSE",
                                     "OTHER",
                                     "ALSO",
                                     "ANY",
                                     "CORRESPONDING",
                                     "CORR",
                                     "DELIMITED",
                                     "DELIMITER",
                                     "POINTER",
                                     "COUNT",
                                     "TALLYING",
                                     "REPLACING",
                                     "CONVERTING",
                                     "LEADING",
                                     "FIRST",
                                     "CHARACTERS",
                                     "INITIAL",
                                     "RECORD",
                                     "KEY",
                                     "INVALID",
                                     "END",
                                     "AT",
                                     "ON",
                                     "EXCEPTION",
                                     "OVERFLOW",
                                     "UPON",
                                     "ADVANCING",
                                     "LINE",
                                     "LINES",
                                     "PAGE",
                                     "INPUT",
                                     "OUTPUT",
                                     "I-O",
                                     "EXTEND",
                                     "RUN",
                                     "SENTENCE",
                                     "DEPENDING",
                                     "UP",
                                     "DOWN",
                                     "ADDRESS",
                                     "LENGTH",
                                     "FUNCTION",
                                     "SELF",
                                     "SUPER",
                                     "OMITTED",
                                     "NEXT",
                                     "PREVIOUS",
                                     "LOCK",
                                     "NO",
                                     "REWIND",
                                     "REEL",
                                     "UNIT",
                                     "REMOVAL",
                                     "ASCENDING",
                                     "DESCENDING",
                                     "DUPLICATES",
                                     "SEQUENCE",
                                     "COLLATING",
                                     "PROCEDURE",
                                     "POSITIVE",
                                     "NEGATIVE",
                                     "NUMERIC",
                                     "ALPHABETIC",
                                     "ALPHABETIC-LOWER",
                                     "ALPHABETIC-UPPER",
                                     "DATE",
                                     "DAY",
                                     "TIME",
                                     "DAY-OF-WEEK",
                                     "ENVIRONMENT-NAME",
                                     "ENVIRONMENT-VALUE",
                                     "ARGUMENT-NUMBER",
                                     "ARGUMENT-VALUE",
                                     "COMMAND-LINE",
                                     "CONSOLE",
                                     "SYSIN",
                                     "SYSOUT",
                                     "SYSERR",
                                     "EXCEPTION-OBJECT",
                                     "STANDARD",
                                     "SECTION",
                                     "PROGRAM",
                                     "WHEN",
                                     "DISPLAY",
                                     "BINARY",
                                     "DYNAMIC",
                                     "STATIC",
                                     "TRAILING",
                                     "MESSAGE",
                                     "SEGMENT",
                                     "TERMINAL",
                                     "ESI",
                                     "EMI",
                                     "EGI",
                                     "DATA",
                                     "REPORT",
                                     "INDICATE",
                                     "CONTROL",
                                     "CONTROLS",
                                     "FINAL",
                                     "PAGE-COUNTER",
                                     "LINE-COUNTER",
                                     "COLUMN",
                                     "PLUS"};

// Clause words of a data description entry (end an open operand list).
constexpr const char* kDataClauses[] = {"REDEFINES",
                                        "EXTERNAL",
                                        "GLOBAL",
                                        "PIC",
                                        "PICTURE",
                                        "USAGE",
                                        "SIGN",
                                        "LEADING",
                                        "TRAILING",
                                        "OCCURS",
                                        "SYNC",
                                        "SYNCHRONIZED",
                                        "JUST",
                                        "JUSTIFIED",
                                        "BLANK",
                                        "VALUE",
                                        "VALUES",
                                        "RENAMES",
                                        "BASED",
                                        "TYPEDEF",
                                        "TYPE",
                                        "CHARACTER",
                                        "PRINTING",
                                        "ANY",
                                        "CONSTANT",
                                        "PROPERTY",
                                        "GROUP-USAGE",
                                        "COMP",
                                        "COMP-1",
                                        "COMP-2",
                                        "COMP-3",
                                        "COMP-4",
                                        "COMP-5",
                                        "COMPUTATIONAL",
                                        "COMPUTATIONAL-1",
                                        "COMPUTATIONAL-2",
                                        "COMPUTATIONAL-3",
                                        "COMPUTATIONAL-4",
                                        "COMPUTATIONAL-5",
                                        "BINARY",
                                        "PACKED-DECIMAL",
                                        "DISPLAY",
                                        "DISPLAY-1",
                                        "NATIONAL",
                                        "INDEX",
                                        "POINTER",
                                        "OBJECT"};

// Each of these words is in kKeywords too, so its entry carries both classes: a caller testing for
// a keyword still finds ZERO, and one testing for a figurative constant can tell it from TO or BY.
constexpr const char* kFiguratives[] = {"SPACE",      "SPACES", "ZERO",       "ZEROS",       "ZEROES",
                                        "QUOTE",      "QUOTES", "HIGH-VALUE", "HIGH-VALUES", "LOW-VALUE",
                                        "LOW-VALUES", "NULL",   "NULLS"};

// Clauses of a report group description entry.
constexpr const char* kReportClauses[] = {"LINE",  "LINES",  "COLUMN",  "COL",     "SOURCE", "SUM",
                                          "GROUP", "NEXT",   "TYPE",    "PRESENT", "RESET",  "UPON",
                                          "PLUS",  "NUMBER", "NUMBERS", "INDICATE"};

// Words that begin or end units and divisions.
constexpr const char* kStructure[] = {"IDENTIFICATION", "ID",          "PROGRAM-ID", "CLASS-ID",
                                      "METHOD-ID",      "FACTORY",     "OBJECT",     "END",
                                      "DIVISION",       "ENVIRONMENT", "DATA",       "PROCEDURE"};

// Words that change how the text that follows is read.
constexpr const char* kLexer[] = {"COPY",        "REPLACE", "SECTION",      "DIVISION",     "EXEC",
                                  "PIC",         "PICTURE", "PROGRAM-ID",   "CLASS-ID",     "METHOD-ID",
                                  "FUNCTION-ID", "AUTHOR",  "INSTALLATION", "DATE-WRITTEN", "DATE-COMPILED",
                                  "SECURITY",    "REMARKS"};

// Both add and WordClassOf turn a hash into a slot with & (kSlots - 1), which covers the whole
// table only when kSlots is a power of two. Slots must also stay free: an empty one is what ends
// the search for a word that isn't there, so a full table would make that search run forever.
constexpr size_t kSlots = 1024;  // a power of two about three times the word count: short probes
// The limit sizes Slot::tail, which holds the bytes after the eighth, so 12 here. It must also
// stay below 32, because Table::lengths keeps one bit for each word length in a 32-bit number.
constexpr size_t kLongest = 20;  // no reserved word is longer

// The word's bytes are held in the slot, its first eight as one number: the
// table has no pointers to relocate, and most words are told by one compare.
struct Slot {
    // A word shorter than eight bytes leaves the upper bytes zero: TO is stored as 0x4F54, T being
    // 0x54 and O 0x4F.
    uint64_t head = 0;  // the first bytes, the first one lowest
    // Bytes 9 to 20 of the word, with no terminator; size tells how many count. It stays all zero
    // for a word of eight bytes or fewer.
    char tail[kLongest - 8] = {};
    uint8_t size = 0;  // 0: an empty slot
    // The wc flags of every list the word stands in, joined by OR. DISPLAY, for one, is in kVerbs,
    // kKeywords and kDataClauses and carries all three flags. A flag has to fit in these eight
    // bits.
    uint8_t cls = 0;
};

// Packs up to eight leading bytes by shifting, which the compiler can evaluate while it builds the
// table. WordClassOf gets its number from LoadUpTo8 instead, and the two must agree bit for bit:
// if they differed, a reserved word would hash to another slot or fail the head compare and pass
// for an ordinary name.
constexpr uint64_t Head(std::string_view s) {
    uint64_t h = 0;
    for (size_t i = 0; i < s.size() && i < 8; ++i) h |= uint64_t{static_cast<unsigned char>(s[i])} << (8 * i);
    return h;
}

// Mixes the first eight bytes and the length; bytes past the eighth have no part in it.
// COMPUTATIONAL-1 to COMPUTATIONAL-5 therefore share one hash, as all have the head COMPUTAT and
// length 15, and they are told apart by tail while probing. The length does separate
// COMPUTATIONAL, with 13 bytes, from them before the multiplication.
constexpr uint32_t Hash(uint64_t head, size_t n) {
    // In a product, higher bits depend on more of the input's bits than lower ones do. Shifting by
    // 40 brings bits 40 to 49 down to where the callers' mask takes its ten bits; the lowest ten
    // bits of the product would depend on little more than the first letter.
    return static_cast<uint32_t>(((head ^ n) * 0x9E3779B97F4A7C15ull) >> 40);
}

// Filled once by the constructor and only read afterwards. Words are never removed, so no empty
// slot ever opens between a word's hash position and the slot it ended up in; the lookup relies on
// this when it stops at the first empty slot.
struct Table {
    std::array<Slot, kSlots> slots{};
    // Bit n of the entry of a byte: a word of n bytes begins with it (most
    // names of a program are told from the words at once).
    std::array<uint32_t, 256> lengths{};
    // Enters a word, or adds a class to one already there, so a word may stand in several lists or
    // twice in one. The word must not be empty, as size 0 marks a free slot, and must be in upper
    // case, as the lookup compares bytes exactly.
    constexpr void add(const char* w, uint8_t cls) {
        std::string_view s(w);
        // MOVE sets bit 4 in the entry for M. Words with the same first letter share an entry, so
        // a set bit says only that some word of that length begins so, while a clear bit rules the
        // name out.
        lengths[static_cast<unsigned char>(s[0])] |= uint32_t{1} << s.size();
        // The table is a constexpr object, so reaching this throw makes its initializer no
        // constant and stops the build; nothing is thrown at run time. Without it a longer word
        // would be written past the end of tail.
        if (s.size() > kLongest) throw "a reserved word longer than kLongest";
        const uint64_t head = Head(s);
        // Linear probing: starts at the hash slot and steps by one, the mask wrapping slot 1023
        // round to 0. WordClassOf must start and step in the same way, or it would miss words that
        // were moved on by a collision.
        for (uint32_t k = Hash(head, s.size()) & (kSlots - 1);; k = (k + 1) & (kSlots - 1)) {
            Slot& slot = slots[k];
            // Equal heads aren't enough: COMPUTATIONAL and COMPUTATIONAL-1 share theirs and differ
            // in size. For words of up to eight bytes these two tests decide alone, and the loop
            // below does nothing.
            bool same = slot.size == s.size() && slot.head == head;
            for (size_t i = 8; same && i < s.size(); ++i) same = slot.tail[i - 8] == s[i];
            // Takes the first free slot or the one that already holds this word. In the second
            // case the stores below write the same bytes again, and only cls can change.
            if (slot.size == 0 || same) {
                slot.head = head;
                for (size_t i = 8; i < s.size(); ++i) slot.tail[i - 8] = s[i];
                slot.size = static_cast<uint8_t>(s.size());
                // OR, not assignment: a later list must not wipe out the class an earlier one
                // gave. In a free slot cls is still 0, so the first class goes in as it is.
                slot.cls |= cls;
                return;
            }
        }
    }
    // The order of the lists doesn't affect what a lookup returns. It only settles which of
    // several colliding words gets the slot nearest to their hash position. A new list needs its
    // own line here to have any effect.
    constexpr Table() {
        for (const char* w : kVerbs) add(w, wc::Verb);
        for (const char* w : kKeywords) add(w, wc::Keyword);
        for (const char* w : kDataClauses) add(w, wc::DataClause);
        for (const char* w : kFiguratives) add(w, wc::Figurative);
        for (const char* w : kReportClauses) add(w, wc::ReportClause);
        for (const char* w : kStructure) add(w, wc::Structure);
        for (const char* w : kLexer) add(w, wc::Lexer);
    }
};

// Built by the compiler: the table is part of the program's image and
// costs no start-up work or written pages.
constexpr Table kTable;

}  // namespace

// Returns the OR of the word's wc flags, or 0 when it isn't reserved; callers should test single
// bits, since many words have several. The word must already be in upper case: move in small
// letters gives 0.
uint8_t WordClassOf(std::string_view upper) {
    const size_t n = upper.size();
    // Must come before the lines below: an empty word has no first byte to look up, and one longer
    // than kLongest could shift by more than the 32 bits of a lengths entry or compare past the
    // end of tail.
    if (n == 0 || n > kLongest) return 0;
    // Turns most names away without hashing. The words in W are WHEN, WITH and WRITE, so that
    // entry has just bits 4 and 5 set; WS-TOTAL has length 8, finds bit 8 clear and returns 0
    // here.
    if (!((kTable.lengths[static_cast<unsigned char>(upper[0])] >> n) & 1)) return 0;
    // The count is capped at the word's own length, since the view may end right there and the
    // bytes after it don't belong to the word.
    const uint64_t head = LoadUpTo8(upper.data(), n < 8 ? n : 8);
    for (uint32_t k = Hash(head, n) & (kSlots - 1);; k = (k + 1) & (kSlots - 1)) {
        const Slot& s = kTable.slots[k];
        // A reserved word would have been put in this slot at the latest, so an empty one proves
        // that the word isn't in the table. This is the only way out for a name that passed the
        // length filter without being reserved.
        if (s.size == 0) return 0;
        // The number compares come first and reject nearly every other word. The n <= 8 test is
        // needed as well as quick: for a shorter word n - 8 would wrap round to a huge count in
        // memcmp.
        if (s.head == head && s.size == n && (n <= 8 || std::memcmp(s.tail, upper.data() + 8, n - 8) == 0))
            return s.cls;
    }
}

}  // namespace outside::kcobolc
