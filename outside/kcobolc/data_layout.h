// Sizes and byte offsets of data items, computed the way the compiler lays
// out storage for each USAGE (SYNC slack bytes, OCCURS, REDEFINES, RENAMES).
#pragma once

#include <string>

#include "outside/kcobolc/sai_model.h"

namespace outside::kcobolc {

struct PictureInfo {
    uint8_t category = 0;      // DataType the PICTURE alone gives
    uint32_t displaySize = 0;  // character positions
    uint16_t digits = 0;
    int16_t scale = 0;
    bool isSigned = false;
    bool national = false;  // N or G symbols
    bool valid = true;
};

class DataLayout {
public:
    // Expands repetitions and classifies a PICTURE character string.
    static PictureInfo AnalysePicture(const std::string& picture);
    // Data type of an elementary item: its USAGE, else its PICTURE.
    static uint8_t ElementaryType(const SaiItem& item, const PictureInfo& pic);
    // Size in bytes of one occurrence of an elementary item; separateSign:
    // the SIGN SEPARATE in force for it (its own clause or its group's).
    static uint32_t ElementarySize(const SaiItem& item, const PictureInfo& pic, bool separateSign);
    // Sets data type, digits, length and offset of every item of the data.
    static void Compute(SaiData& data);
};

}  // namespace outside::kcobolc
