// Reading a screen or print-form definition through the definition reader,
// which the runtime loads by name from its own folder, into the layout it
// draws.
#pragma once

#include <string>

#include "form_layout.h"

namespace outside::kcprint {

// The reader's library as a product file name.
inline constexpr char kReaderLibrary[] = "QVSCREENREAD.DLL";

// The definition's layout; false when the reader cannot be loaded, cannot
// read the file, or the definition is inconsistent.
bool ReadFormLayout(const std::string& path, FormLayout* layout);

}  // namespace outside::kcprint
