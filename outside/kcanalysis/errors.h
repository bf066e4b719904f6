// Filling the library's error record.
#pragma once

#include <string>

#include "outside/kcanalysis/include/kcanalysis.h"

namespace outside::kcanalysis {

inline void ClearError(KTAERRORINFO* err) {
    if (err) *err = KTAERRORINFO{};
}

// Sets the four numbers and the message (cut to fit, on a character boundary).
void SetError(KTAERRORINFO* err, int oType, int oCode, int aType, int aCode, const std::string& message);

}  // namespace outside::kcanalysis
