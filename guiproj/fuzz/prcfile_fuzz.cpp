// Fuzzes the procedure file reader: the input is the .prc file of a form
// with a control, a child control, a menu and a custom member to find.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"

namespace {

// Writes each input to the place where a form looks for its procedure file, builds a small project
// tree around that form by hand and has the form read the file. The path comes from the tree:
// project folder, module name M, Debug, form name F. The folder is made once per process and
// shared by the runs through this string.
std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/qv-prcfile-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    g_folder = pattern;
    std::filesystem::create_directories(g_folder + "/M/Debug");
    // Registered after g_folder was constructed, so it runs before that string is destroyed.
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Opening with "wb" cuts the file to nothing first, so no bytes of a longer earlier input
    // remain.
    std::FILE* f = std::fopen((g_folder + "/M/Debug/F.prc").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CQVXHvnHLVDef project;
    // Gives the tree its folder; no project file is written there.
    project.SetHLVName((g_folder + "/P.hlv").c_str());
    auto* module = new CQVXHvnModuleDef;
    module->SetModName("M");
    module->SetlpHLVDefClass(&project);
    project.SetAt("M", module);
    auto* form = new CQVXHvnFormDef;
    form->SetFormName("F");
    form->SetlpHLVDefClass(module);
    module->SetAt("F", form);
    auto* controls = new CQVXHvnListCommon;
    auto* frame = new CQVXHvnControlDef;
    frame->SetAt("B", new CQVXHvnControlDef);
    controls->SetAt("A", frame);
    form->SetHvnListCommon(2, controls);
    auto* menus = new CQVXHvnListCommon;
    menus->SetAt("Main", new CQVXHvnMenuDef);
    form->SetHvnListCommon(3, menus);
    auto* customs = new CQVXHvnListCommon;
    auto* custom = new CQVXHvnCustomDef;
    custom->SetCustomName("C");
    customs->SetAt("C", custom);
    form->SetHvnListCommon(5, customs);
    form->ExtractHvnPRCInfo();
    return 0;
}
