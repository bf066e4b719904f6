// The facts of one analysed COBOL source, as written to and read from a .sai
// file. Every element keeps where it was written: a copy index and the line.
// Coded fields hold the codes of the analysis library's header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/kcanalysis/include/kcanalysis.h"
#include "outside/kcobolc/block_allocator.h"

namespace outside::kcobolc {

// Where an element was written: copy 0 is the source itself, any other value
// is the index + 1 of the copy (SaiFile::copies) whose text holds it.
struct SaiPlace {
    uint32_t copy = 0;
    uint32_t line = 0;
    bool operator==(const SaiPlace&) const = default;
};

enum class CopyKind : uint8_t {
    Cobol = KTA_COPY_COBOL,
    Screen = KTA_COPY_SCREEN,
    Form = KTA_COPY_FORM,
    FileDef = KTA_COPY_FILEDEF,
    SubSchema = KTA_COPY_SUBSCHEMA
};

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
enum class Linkage : uint8_t {
    Cobol = KTA_LINK_COBOL,
    C = KTA_LINK_C,
    Pascal = KTA_LINK_PASCAL,
    StdCall = KTA_LINK_STDCALL
};

// The Linkage an upper-case word names, 0 for any other word.
inline uint8_t LinkageOf(std::string_view word) {
    if (word == "COBOL") return static_cast<uint8_t>(Linkage::Cobol);
    if (word == "C") return static_cast<uint8_t>(Linkage::C);
    if (word == "PASCAL") return static_cast<uint8_t>(Linkage::Pascal);
    if (word == "STDCALL") return static_cast<uint8_t>(Linkage::StdCall);
    return 0;
}

// Program flags.
constexpr uint8_t kUnitCommon = KTA_PROG_COMMON, kUnitInitial = KTA_PROG_INITIAL,
                  kUnitRecursive = KTA_PROG_RECURSIVE;
// Method flags (the database adds the FACTORY bit).
constexpr uint8_t kMethodOverride = KTA_METHOD_OVERRIDE, kMethodPrototype = KTA_METHOD_PROTOTYPE;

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
    uint8_t mode = KTA_PARAM_BYREFERENCE;  // KTA_PARAM_BY*, KTA_PARAM_RETURNING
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

enum class FileKind : uint8_t {
    Ordinary = KTA_FILE_ORDINARY,
    SortMerge = KTA_FILE_SORTMERGE,
    Report = KTA_FILE_REPORT
};
enum class Organization : uint8_t {
    None = 0,
    Sequential = 1,
    LineSequential = 2,
    Relative = 3,
    Indexed = 4,
    Presentation = 5
};
enum class Access : uint8_t {
    None = 0,
    Sequential = KTA_ACCESS_SEQUENTIAL,
    Random = KTA_ACCESS_RANDOM,
    Dynamic = KTA_ACCESS_DYNAMIC
};
// Open modes seen in the procedure division (bit set).
constexpr uint16_t kOpenInput = KTA_OPEN_INPUT, kOpenOutput = KTA_OPEN_OUTPUT, kOpenIO = KTA_OPEN_IO,
                   kOpenExtend = KTA_OPEN_EXTEND;
// Record formats.
enum class RecordFormat : uint8_t {
    None = KTA_RECFMT_NONE,
    Fixed = KTA_RECFMT_FIXED,
    U = KTA_RECFMT_U,
    Variable = KTA_RECFMT_VARIABLE,
    S = KTA_RECFMT_S
};

struct SaiKey {
    uint8_t kind = KTA_KEY_RECORD;  // KTA_KEY_RECORD, KTA_KEY_RELATIVE, KTA_KEY_ALTERNATE
    bool duplicates = false;
    std::vector<std::string> items;  // key item names (several for a split key)
    // The record item each name stands for with its qualifiers, -1 when the
    // name gives no single one; empty in files before version 6.
    std::vector<int32_t> itemRefs;
};

struct SaiFile {
    SaiPlace place;    // SELECT
    SaiPlace fdPlace;  // FD/SD/RD, line 0 when missing
    int32_t unit = -1;
    uint8_t kind = 1;          // FileKind
    uint8_t organization = 0;  // Organization
    uint8_t access = 0;        // Access
    uint8_t recordFormat = 0;  // RecordFormat; see DefaultRecordFormat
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
    uint32_t blockLength = 0;               // BLOCK CONTAINS, in bytes
    bool blockInRecords = false;            // while parsing: the count is of records
    uint32_t recordMin = 0, recordMax = 0;  // from the records (or RECORD CONTAINS)
};

// The record format of a file description that writes no RECORDING MODE,
// RECORD VARYING or RECORD CONTAINS: fixed when its records are all of one
// length, variable when they differ. A SELECT without a description keeps
// none.
inline void DefaultRecordFormat(SaiFile& f) {
    if (f.recordFormat != static_cast<uint8_t>(RecordFormat::None) || f.fdPlace.line == 0) return;
    f.recordFormat =
        static_cast<uint8_t>(f.recordMin == f.recordMax ? RecordFormat::Fixed : RecordFormat::Variable);
}

enum class Section : uint8_t {
    None = 0,
    BasedStorage = KTA_SECTION_BASED,
    File = KTA_SECTION_FILE,
    WorkingStorage = KTA_SECTION_WORKING,
    Constant = KTA_SECTION_CONSTANT,
    Linkage = KTA_SECTION_LINKAGE,
    Report = KTA_SECTION_REPORT,
    Screen = KTA_SECTION_SCREEN,
    LocalStorage = KTA_SECTION_LOCAL,
    SubSchema = KTA_SECTION_SUBSCHEMA
};

// USAGE codes, as the source spells them.
enum class Usage : uint8_t {
    Binary = KTA_USAGE_BINARY,
    Comp = KTA_USAGE_COMP,
    Comp1 = KTA_USAGE_COMP1,
    Comp2 = KTA_USAGE_COMP2,
    Comp3 = KTA_USAGE_COMP3,
    Comp4 = KTA_USAGE_COMP4,
    Display = KTA_USAGE_DISPLAY,
    Index = KTA_USAGE_INDEX,
    Packed = KTA_USAGE_PACKED,
    Bit = KTA_USAGE_BIT,
    Pointer = KTA_USAGE_POINTER,
    National = KTA_USAGE_NATIONAL,
    ProcPointer = KTA_USAGE_PROCPOINTER,
    Display1 = KTA_USAGE_DISPLAY1,
    Comp5 = KTA_USAGE_COMP5,
    FloatShort = KTA_USAGE_FLOATSHORT,
    ObjectReference = KTA_USAGE_OBJECT,
    FloatLong = KTA_USAGE_FLOATLONG,
    BinaryChar = KTA_USAGE_BINARYCHAR,
    BinaryShort = KTA_USAGE_BINARYSHORT,
    BinaryLong = KTA_USAGE_BINARYLONG,
    BinaryDouble = KTA_USAGE_BINARYDOUBLE,
    FuncPointer = KTA_USAGE_FUNCPOINTER,
    CompX = KTA_USAGE_COMPX
};

// Data types.
enum class DataType : uint8_t {
    Alphabetic = KTA_TYPE_ALPHABETIC,
    AlnumEdited = KTA_TYPE_ALNUM_EDITED,
    NumericEdited = KTA_TYPE_NUMERIC_EDITED,
    Numeric = KTA_TYPE_NUMERIC,
    Binary = KTA_TYPE_BINARY,
    Packed = KTA_TYPE_PACKED,
    Float = KTA_TYPE_FLOAT,
    NumericNational = KTA_TYPE_NUMERIC_NATIONAL,
    National = KTA_TYPE_NATIONAL,
    NationalEdited = KTA_TYPE_NATIONAL_EDITED,
    Alphanumeric = KTA_TYPE_ALPHANUMERIC,
    Index = KTA_TYPE_INDEX,
    Pointer = KTA_TYPE_POINTER,
    Object = KTA_TYPE_OBJECT,
    Bit = KTA_TYPE_BIT,
    Group = KTA_TYPE_GROUP,
    NationalGroup = KTA_TYPE_NATIONAL_GROUP
};

// Item attribute bits.
namespace attr {
constexpr uint8_t Global = KTA_ATTR_GLOBAL, External = KTA_ATTR_EXTERNAL, Property = KTA_ATTR_PROPERTY,
                  Type = KTA_ATTR_TYPE, Typedef = KTA_ATTR_TYPEDEF;
}  // namespace attr

// Clause word 1 and 2 bits.
namespace clause {
constexpr uint32_t Occurs = KTA_CL1_OCCURS, External = KTA_CL1_EXTERNAL, Global = KTA_CL1_GLOBAL,
                   Picture = KTA_CL1_PICTURE, Usage = KTA_CL1_USAGE, Depending = KTA_CL1_DEPENDING,
                   Indexed = KTA_CL1_INDEXED, TableKey = KTA_CL1_TABLEKEY, SignLeading = KTA_CL1_SIGNLEADING,
                   SyncClause = KTA_CL1_SYNCHRONIZED, Sign = KTA_CL1_SIGN, Justified = KTA_CL1_JUSTIFIED,
                   BlankWhenZero = KTA_CL1_BLANKWHENZERO, BasedOn = KTA_CL1_BASEDON,
                   PrintingPosition = KTA_CL1_PRINTINGPOSITION, CharacterType = KTA_CL1_CHARACTERTYPE,
                   Renames = KTA_CL1_RENAMES, Redefines = KTA_CL1_REDEFINES, Value = KTA_CL1_VALUE;
// word 2
constexpr uint32_t Typedef = KTA_CL2_TYPEDEF, Type = KTA_CL2_TYPE, AnyLength = KTA_CL2_ANYLENGTH,
                   SignSeparate = KTA_CL2_SIGNSEPARATE, Property = KTA_CL2_PROPERTY;
}  // namespace clause

// Value literal flags: class in 0xF000, figurative code in the low byte.
namespace lit {
constexpr uint16_t Figurative = KTA_LIT_FIGURATIVE, Boolean = KTA_LIT_BOOLEAN, National = KTA_LIT_NATIONAL,
                   Alnum = KTA_LIT_ALPHANUMERIC, Hex = KTA_LIT_HEX, All = KTA_LIT_ALL;
constexpr uint16_t FigNull = KTA_LIT_NULL, FigQuote = KTA_LIT_QUOTE, FigLow = KTA_LIT_LOWVALUE,
                   FigHigh = KTA_LIT_HIGHVALUE, FigSpace = KTA_LIT_SPACE, FigZero = KTA_LIT_ZERO;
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
    uint8_t usage = KTA_USAGE_DISPLAY;  // Usage
    uint8_t dataType = 0;               // DataType
    uint8_t attributes = 0;             // attr bits
    uint8_t keyType = 0;  // 0 none, 1 RECORD KEY, 2 with duplicates, 3 ALTERNATE, 4 with duplicates
    bool filler = false;
    bool isSigned = false;
    uint16_t digits = 0;
    int16_t scale = 0;
    uint32_t clauses1 = 0, clauses2 = 0;
    uint32_t offset = 0;    // bytes from the start of its level 01/77 record
    uint8_t offsetBit = 0;  // a bit item: its first bit within that byte (0 to 7)
    uint32_t length = 0;    // bytes of one occurrence; bits for a bit item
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

enum class LabelKind : uint8_t { Section = KTA_LABEL_SECTION, Paragraph = KTA_LABEL_PARAGRAPH };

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
    uint8_t kind = KTA_CALL_LITERAL;  // KTA_CALL_*
    std::string name;                 // the literal's text or the identifier
    std::vector<SaiParam> params;     // RETURNING comes last with mode 4
    uint8_t linkage = 1;              // Linkage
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
    uint8_t how = KTA_CLASSREF_REPOSITORY;  // KTA_CLASSREF_*
    std::string name;
    std::string externalName;
};

// Use kinds of data items and files.
namespace use {
constexpr uint8_t Reference = KTA_USE_REFERENCED, Modify = KTA_USE_MODIFIED, Parameter = KTA_USE_PARAMETER,
                  Depending = KTA_USE_DEPENDING;
constexpr uint8_t OpenInput = KTA_USE_OPENINPUT, OpenOutput = KTA_USE_OPENOUTPUT, OpenIO = KTA_USE_OPENIO,
                  OpenExtend = KTA_USE_OPENEXTEND, Read = KTA_USE_READ, Write = KTA_USE_WRITE,
                  Rewrite = KTA_USE_REWRITE, Delete = KTA_USE_DELETE, Start = KTA_USE_START,
                  Close = KTA_USE_CLOSE, Sort = KTA_USE_SORT, Merge = KTA_USE_MERGE, Return = KTA_USE_RETURN,
                  Release = KTA_USE_RELEASE, SortUsing = KTA_USE_USING, SortGiving = KTA_USE_GIVING;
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
    uint8_t sourceFormat = KTA_SRF_FIXED, copyFormat = KTA_SRF_FIXED;  // KTA_SRF_*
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
