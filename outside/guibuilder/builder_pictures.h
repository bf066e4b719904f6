// Pictures the server renders: a form with its controls, and the current
// page of a tab control, as enhanced metafiles.
#pragma once

#include "hlv_model.h"
#include "platform/gdi/enh_metafile.h"

namespace guibuilder {

// Null when the metafile cannot be made.
platform::gdi::HENHMETAFILE RenderForm(const HlvForm& form);
platform::gdi::HENHMETAFILE RenderTabPage(const HlvObject& tab);

}  // namespace guibuilder
