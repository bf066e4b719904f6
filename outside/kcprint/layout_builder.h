// The layout the runtime draws, built from the reader's converted image of a
// screen, a print form or a form of the form-design product.
#pragma once

#include "definition_image.h"
#include "form_layout.h"

namespace outside::kcprint {

// The definition's layout; false when the definition is inconsistent or has
// no extent. Throws Bad for an access outside the image.
bool BuildFormLayout(const Image& img, FormLayout* layout);

}  // namespace outside::kcprint
