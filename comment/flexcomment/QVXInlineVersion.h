// The class version that each flexible-comment class writes first in its body.
#pragma once

#include <cstdint>

#include "platform/archive/archive.h"

template <uint32_t Version>
struct QVXInlineVersion {
    static uint32_t QVXGetVersion() { return Version; }
    static uint32_t QVXReadVersion(platform::archive::Archive& ar) { return ar.ReadDWord(); }
    static void QVXWriteVersion(platform::archive::Archive& ar) { ar << QVXGetVersion(); }
};
