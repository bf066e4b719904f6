// Filling the library's error record.
#include "outside/kcanalysis/errors.h"

#include <cstring>

#include "platform/text/sjis.h"

namespace outside::kcanalysis {

// Stores the four codes and the shortened message in the caller's record, or does nothing when the
// record is null.
void SetError(KTAERRORINFO* err, int oType, int oCode, int aType, int aCode, const std::string& message) {
    if (!err) return;
    err->oType = oType;
    err->oCode = oCode;
    err->aType = aType;
    err->aCode = aCode;
    const std::string text = platform::text::TruncateBytes(message, sizeof(err->message) - 1);
    // Zeroing all 60 bytes supplies the terminator, since memcpy copies none and the text takes at
    // most 59.
    std::memset(err->message, 0, sizeof(err->message));
    std::memcpy(err->message, text.data(), text.size());
}

}  // namespace outside::kcanalysis
