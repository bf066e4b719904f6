// Small helpers the extraction controller's sources share.
#pragma once

#include <cstdint>

#include "outside/kcanalysis/include/kcanalysis.h"

namespace qvextract {

// A text of the analysis library, empty where it gives none.
inline const char* Text(const char* s) {
    return s ? s : "";
}

// The module kinds of the database and the language code of their sources.
struct ModuleKind {
    uint8_t kind;
    int language;
};
inline constexpr ModuleKind kModuleKinds[] = {
    {KTA_MODULE_PROGRAM, 1}, {KTA_MODULE_CLASS, 4}, {KTA_MODULE_METHOD, 4}};

}  // namespace qvextract
