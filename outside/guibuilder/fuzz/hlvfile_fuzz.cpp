// Fuzzes the builder's project file reader: the input is the file's text;
// every form read is also rendered with its tab pages.
#include <cstdint>
#include <functional>
#include <string>

#include "builder_pictures.h"
#include "hlv_file.h"

namespace {

void RenderTabs(const std::vector<guibuilder::HlvObject>& objects) {
    for (const guibuilder::HlvObject& o : objects) {
        if (!o.pages.empty()) platform::gdi::DeleteEnhMetaFile(guibuilder::RenderTabPage(o));
        RenderTabs(o.children);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    guibuilder::HlvProject project;
    std::string error;
    if (!guibuilder::ParseHlvText(std::string(reinterpret_cast<const char*>(data), size), project, &error))
        return 0;
    for (const guibuilder::HlvModule& m : project.modules) {
        for (const guibuilder::HlvForm& f : m.forms) {
            platform::gdi::DeleteEnhMetaFile(guibuilder::RenderForm(f));
            RenderTabs(f.objects);
        }
    }
    return 0;
}
