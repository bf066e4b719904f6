// Splitting an investigation document's name into its two kinds.
#include "foundation/check/QVXCrossKind.h"

#include "platform/text/sjis.h"

namespace {

// Both kinds come from the same character-wise search for this one separator, which is converted
// once, on first use.
const std::string& Separator() {
    static const std::string separator = platform::text::sjis("対");
    return separator;
}

}  // namespace

std::string QVXTargetKind(const std::string& document) {
    const size_t at = platform::text::Find(document, Separator());
    return at == std::string::npos ? document : document.substr(0, at);
}

std::string QVXCounterKind(const std::string& document) {
    const size_t at = platform::text::Find(document, Separator());
    // Skips the separator by its byte length; a name that ends in it gives an empty kind.
    return at == std::string::npos ? std::string() : document.substr(at + Separator().size());
}
