// Records and result codes of the record layout engine (qvrecdraw): the
// drawing options and the data items that the caller hands over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outside/kcanalysis/include/kcanalysis.h"

// Result codes of the engine.
inline constexpr int QVX_RECDRAW_OK = 100;
inline constexpr int QVX_RECDRAW_NOTHING = 110;
inline constexpr int QVX_RECDRAW_MEMORY = 200;
inline constexpr int QVX_RECDRAW_BADRECORD = 210;
inline constexpr int QVX_RECDRAW_GDI = 220;
inline constexpr int QVX_RECDRAW_NONAME = 230;
inline constexpr int QVX_RECDRAW_NOMETAFILE = 240;
inline constexpr int QVX_RECDRAW_RELEASE = 250;

// Data type codes the engine interprets itself: those of the analysis
// library; generated fillers are alphanumeric items.
enum : uint32_t {
    QVX_DATATYPE_FILLER = KTA_TYPE_ALPHANUMERIC,
    QVX_DATATYPE_BIT = KTA_TYPE_BIT,
    QVX_DATATYPE_GROUP = KTA_TYPE_GROUP,
    QVX_DATATYPE_GROUP2 = KTA_TYPE_NATIONAL_GROUP,
};

// Clause marks of ItemClause: the analysis library's attribute bits.
enum : uint8_t {
    QVX_CLAUSE_TYPEDEF = KTA_ATTR_TYPEDEF,
    QVX_CLAUSE_TYPE = KTA_ATTR_TYPE,
};

struct tagQVXRECLAYOUTOPTION {
    uint32_t JapaneseName = 0;
    uint16_t StepLen = 0;
    uint16_t PageStep = 0;
    uint8_t DoubleLayoutType[2] = {0, 0};
    int32_t OmitSameStepOccurs = 0;
    int32_t OmitSameStep = 0;
    std::string MetaFileFolder;
    std::string ImageFontName;
    int32_t ImageFontSize = 0;
    int32_t MinFontSize = 0;
    int32_t NotesAreaAWidth = 0;
    std::string ProductFolder;
    uint16_t MetaFileKind = 0;
};

struct tagQVXDATAITEM {
    uint16_t LevelNum = 0;
    int32_t OffsetByte = 0;
    int32_t OffsetBit = 0;
    uint32_t DataType = 0;
    std::string DataName;
    std::string DataNameJpn;
    std::string Picture;
    int32_t Usage = 0;
    uint32_t Occurs = 0;
    uint32_t Encoding = 0;
    uint32_t Length = 0;
    uint16_t Level = 0;
    uint8_t ItemClause = 0;
    std::string RedefineData;
    std::string RedefineDataJpn;
    std::string TypeData;
    std::string TypeDataJpn;
    std::string ClassData;
    std::vector<std::string> ClauseStrings;
};
