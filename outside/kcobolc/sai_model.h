// The facts of one analysed COBOL source, as written to and read from a .sai
// file. Every element keeps where it was written: a copy index and the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/kcobolc/block_allocator.h"

namespace outside::kcobolc {

// Where an element was written: copy 0 is the source itself, any other value
// is the index + 1 of the copy (SaiFile::copies) whose text holds it.
struct SaiPlace {
    uint32_t copy = 0;
    uint32_t line = 0;
    bool operator==(const SaiPlace&) const = default;
};

enum class CopyKind : uint8_t { Cobol = 1, Screen = 2, Form = 3, FileDef = 4, SubSchema = 5 };

struct SaiCopy {
    SaiPlace place;    // the COPY statement
    uint8_t kind = 1;  // CopyKind
    bool suppress = false;
    bool found = false;    // path names an existing file that was read
    std::string textName;  // as written in the statement
    std::string library;   // OF/IN name, empty when none
    std::string path;      // the file brought in (empty when not found)
    std::string replacing;
};

enum class UnitKind : uint8_t { Program = 1, Class = 2, Factory = 3, Object = 4, Method = 5 };

// Calling conventions of programs, entry points and CALL statements.
enum class Linkage : uint8_t { Cobol = 1, C = 2, Pascal = 3, StdCall = 4 };

// The Linkage an upper-case word names, 0 for any other word.
inline uint8_t LinkageOf(std::string_view word) {
    if (word == "COBOL") return static_cast<uint8_t>(Linkage::Cobol);
    if (word == "C") return static_cast<uint8_t>(Linkage::C);
    if (word == "PASCAL") return static_cast<uint8_t>(Linkage::Pascal);
    if (word == "STDCALL") return static_cast<uint8_t>(Linkage::StdCall);
    return 0;
}

// Program flags.
constexpr uint8_t kUnitCommon = 0x01, kUnitInitial = 0x02, kUnitRecursive = 0x04;
// Method flags (values the database passes on unchanged).
constexpr uint8_t kMethodOverride = 0x10, kMethodPrototype = 0x40;

struct SaiUnit {
    SaiPlace place;
    uint8_t kind = 1;      // UnitKind
    uint8_t level = 1;     // 1 outermost, 2 nested (programs)
    uint8_t flags = 0;     // kUnit* for programs, kMethod* for methods
    uint8_t property = 0;  // methods: 1 GET PROPERTY, 2 SET PROPERTY
    int32_t parent = -1;   // enclosing unit
    std::string name;
    std::string externalName;  // AS literal, empty when none
    std::vector<std::string> inherits;
    bool hasEnd = false;  // END PROGRAM/CLASS/... seen
    uint8_t linkage = 1;  // Linkage of a program: its PROCEDURE DIVISION phrase or the default
};

struct SaiParam {
    uint8_t mode = 1;  // 1 BY REFERENCE, 2 BY CONTENT, 3 BY VALUE, 4 RETURNING
    bool literal = false;
    std::string text;   // data name (as qualified in the source) or literal
    int32_t item = -1;  // resolved data item
};

struct SaiEntry {
    SaiPlace place;
    int32_t unit = -1;
    std::string name;
    std::vector<SaiParam> params;
    uint8_t linkage = 1;  // Linkage
};

// Procedure-division header of a unit: USING and RETURNING.
struct SaiProcHeader {
    SaiPlace place;
    int32_t unit = -1;
    std::vector<SaiParam> params;
};

enum class FileKind : uint8_t { Ordinary = 1, SortMerge = 2, Report = 3 };
enum class Organization : uint8_t {
    None = 0,
    Sequential = 1,
    LineSequential = 2,
    Relative = 3,
    Indexed = 4,
    Presentation = 5
};
enum class Access : uint8_t { None = 0, Sequential = 1, Random = 2, Dynamic = 3 };
// Open modes seen in the procedure division (bit set).
constexpr uint16_t kOpenInput = 1, kOpenOutput = 2, kOpenIO = 4, kOpenExtend = 8;

struct SaiKey {
    uint8_t kind = 1;  // 1 RECORD KEY, 2 RELATIVE KEY, 3 ALTERNATE RECORD KEY
    bool duplicates = false;
    std::vector<std::string> items;  // key item names (several for a split key)
};

struct SaiFile {
    SaiPlace place;    // SELECT
    SaiPlace fdPlace;  // FD/SD/RD, line 0 when missing
    int32_t unit = -1;
    uint8_t kind = 1;          // FileKind
    uint8_t organization = 0;  // Organization
    uint8_t access = 0;        // Access
    uint8_t recordFormat = 0;  // 0 none, 1 fixed, 2 variable, 3 undefined, 4 VARYING
    bool optional = false;
    bool external = false, global = false;
    uint16_t openModes = 0;
    std::string name;
    std::string assignText;  // the ASSIGN operands as written, blank separated
    uint8_t assignKind = 0;  // 1 literal, 2 data name, 3 file identifier, 4 DISK, 5 PRINTER, 6 other device
    std::string symbolicDestination;
    std::string format;  // FORMAT clause operand
    std::string fileStatus;
    std::string lineAdvancing;
    std::vector<SaiKey> keys;
    uint32_t blockLength = 0;               // BLOCK CONTAINS
    uint32_t recordMin = 0, recordMax = 0;  // from the records (or RECORD CONTAINS)
};

enum class Section : uint8_t {
    None = 0,
    BasedStorage = 1,
    File = 2,
    WorkingStorage = 3,
    Constant = 4,
    Linkage = 5,
    Report = 6,
    Screen = 7,
    LocalStorage = 8,
    SubSchema = 9
};

// USAGE codes.
enum class Usage : uint8_t {
    Display = 1,
    Binary = 2,
    Packed = 3,
    Comp1 = 4,
    Comp2 = 5,
    Comp5 = 6,
    Index = 7,
    Pointer = 8,
    ProcPointer = 9,
    National = 10,
    Display1 = 11,
    BinaryChar = 12,
    BinaryShort = 13,
    BinaryLong = 14,
    BinaryDouble = 15,
    FloatShort = 16,
    ObjectReference = 17,
    FloatLong = 18,
    FuncPointer = 19
};

// Data categories.
enum class Category : uint8_t {
    Group = 1,
    Alphabetic = 2,
    Alphanumeric = 3,
    Numeric = 4,
    NumericEdited = 5,
    AlnumEdited = 6,
    National = 7,
    NationalEdited = 8,
    Dbcs = 9,
    Pointer = 10,
    Object = 11,
    Index = 12,
    Float = 13
};

// Clause word 1 and 2 bits.
namespace clause {
constexpr uint32_t Occurs = 0x1, External = 0x2, Global = 0x4, Picture = 0x8, Usage = 0x10, Depending = 0x20,
                   Indexed = 0x40, TableKey = 0x80, SignLeading = 0x100, SyncClause = 0x40000, Sign = 0x20000,
                   Justified = 0x80000, BlankWhenZero = 0x100000, BasedOn = 0x200000,
                   PrintingPosition = 0x800000, CharacterType = 0x1000000, Renames = 0x2000000,
                   Redefines = 0x4000000, Value = 0x8000000;
// word 2
constexpr uint32_t Typedef = 0x20000, Type = 0x40000, AnyLength = 0x80000, SignSeparate = 0x400;
}  // namespace clause

// Value literal flags: class in 0xF000, figurative code in the low byte.
namespace lit {
constexpr uint16_t Figurative = 0x1000, Boolean = 0x2000, National = 0x4000, Alnum = 0x8000, Hex = 0x400,
                   All = 0x200;
constexpr uint16_t FigNull = 2, FigQuote = 8, FigLow = 16, FigHigh = 32, FigSpace = 64, FigZero = 128;
}  // namespace lit

struct SaiLiteral {
    uint16_t flags = 0;
    uint8_t relation = 0;  // 2: THRU the previous literal
    std::string text;      // without delimiters
};

struct SaiItem {
    SaiPlace place;
    int32_t unit = -1;
    int32_t parent = -1;  // group item, -1 for a level 01/77/66/78
    int32_t file = -1;    // the file whose record this is
    int32_t redefines = -1, renames = -1, renamesThru = -1;
    uint8_t section = 0;  // Section
    uint8_t level = 0;
    uint8_t usage = 1;       // Usage
    uint8_t category = 0;    // Category
    uint8_t attributes = 0;  // 0x80 GLOBAL, 0x40 EXTERNAL
    uint8_t keyType = 0;     // 0 none, 1 RECORD KEY, 2 with duplicates, 3 ALTERNATE, 4 with duplicates
    bool filler = false;
    bool isSigned = false;
    uint16_t digits = 0;
    int16_t scale = 0;
    uint32_t clauses1 = 0, clauses2 = 0;
    uint32_t offset = 0;  // from the start of its level 01/77 record
    uint32_t length = 0;  // bytes of one occurrence
    uint32_t occursMin = 0, occursMax = 0;
    int32_t printLine = 0, printColumn = 0;
    std::string name;
    std::string picture;
    std::string dependingOn;
    std::vector<std::string> indexedBy;
    std::vector<std::string> ascendingKeys, descendingKeys;
    std::string basedOn;
    std::string typeName;
    std::string characterType;  // the clause's operands as written
    std::string objectClass;    // OBJECT REFERENCE operands as written
    std::vector<SaiLiteral> values;
};

enum class LabelKind : uint8_t { Section = 1, Paragraph = 2 };

struct SaiLabel {
    SaiPlace place;
    int32_t unit = -1;
    int32_t section = -1;  // enclosing section label, -1 when none
    uint8_t kind = 2;      // LabelKind
    bool declaratives = false;
    std::string name;
};

// A PERFORM (kind 1) or GO TO (kind 2) of a procedure.
struct SaiPerform {
    SaiPlace place;
    int32_t unit = -1;
    int32_t from = -1;  // label whose body holds the statement
    uint8_t kind = 1;
    int32_t target = -1, thru = -1;
    std::string targetName, thruName;
};

struct SaiCall {
    SaiPlace place;
    int32_t unit = -1;
    int32_t label = -1;
    uint8_t kind = 2;              // 1 CALL identifier, 2 CALL literal
    std::string name;              // the literal's text or the identifier
    std::vector<SaiParam> params;  // RETURNING comes last with mode 4
    uint8_t linkage = 1;           // Linkage
};

struct SaiInvoke {
    SaiPlace place;
    int32_t unit = -1;
    int32_t label = -1;
    std::string object;  // the object operand
    std::string method;  // the method name (literal text or identifier)
    bool methodLiteral = true;
    std::vector<SaiParam> params;
};

// A class named in a unit: REPOSITORY, INHERITS, OBJECT REFERENCE or INVOKE.
struct SaiClassRef {
    SaiPlace place;
    int32_t unit = -1;
    uint8_t how = 1;  // 1 REPOSITORY, 2 INHERITS, 3 OBJECT REFERENCE, 4 INVOKE
    std::string name;
    std::string externalName;
};

// Use kinds of data items and files.
namespace use {
constexpr uint8_t Reference = 1, Modify = 2, Parameter = 3, Condition = 4, Depending = 5;
constexpr uint8_t OpenInput = 10, OpenOutput = 11, OpenIO = 12, OpenExtend = 13, Read = 14, Write = 15,
                  Rewrite = 16, Delete = 17, Start = 18, Close = 19, Sort = 20, Merge = 21, Return = 22,
                  Release = 23, SortUsing = 24, SortGiving = 25;
}  // namespace use

struct SaiUse {
    SaiPlace place;
    int32_t unit = -1;
    bool isFile = false;
    int32_t target = -1;  // item or file index
    uint8_t kind = 1;
};

// A message of the analysis (the source was analysed with errors when one is
// of severity 'E' or 'S').
struct SaiDiagnostic {
    uint8_t severity = 'E';  // 'W' warning, 'E' error, 'S' severe
    SaiPlace place;
    std::string message;
};

// Everything a .sai holds.
struct SaiData {
    uint16_t fileVersion = 0;  // .sai version it was read from; 0 when made by the front end
    std::string sourcePath;
    uint8_t sourceFormat = 1, copyFormat = 1;  // 1 fixed, 2 variable, 3 free
    std::string encode;
    uint32_t sourceLines = 0;
    std::vector<SaiCopy> copies;
    std::vector<SaiUnit> units;
    std::vector<SaiProcHeader> procHeaders;
    std::vector<SaiEntry> entries;
    std::vector<SaiFile> files;
    BlockVector<SaiItem> items;
    BlockVector<SaiLabel> labels;
    BlockVector<SaiPerform> performs;
    std::vector<SaiCall> calls;
    std::vector<SaiInvoke> invokes;
    std::vector<SaiClassRef> classRefs;
    BlockVector<SaiUse> uses;
    std::vector<SaiDiagnostic> diagnostics;
};

}  // namespace outside::kcobolc
