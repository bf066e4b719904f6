// formctl-dump: reads one definition through the form control and prints
// what its getters return; with --picture, also renders its layout picture
// into a folder and prints the picture's path.
//   formctl-dump [--utf32 EXTENSIONS] [--no-literals] [--picture FOLDER [--font NAME]] FILE
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

namespace {

// Why the form control does not take the definition, in words.
std::string Refusal(const CQVXFormCtrl& ctrl, int rc, bool loaded) {
    if (ctrl.GetReaderCode() < 0)
        return "cannot be read: " + CQVXFormCtrl::DescribeReaderCode(ctrl.GetReaderCode());
    if (!loaded) return "cannot be read: the definition holds no header";
    if (rc == 10)
        return "cannot be used: its header marks it as a definition not to be taken as it is (class flag "
               "0x20)";
    return "cannot be used: it is of level 16 or 17, which the form control does not take";
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::string extensions, path, pictures, font = "Noto Sans CJK JP";
    int itemOption = 1;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--utf32") == 0 && i + 1 < argc) {
            extensions = argv[++i];
        } else if (std::strcmp(argv[i], "--no-literals") == 0) {
            itemOption = 0;
        } else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
            pictures = argv[++i];
        } else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            font = argv[++i];
        } else if (path.empty() && argv[i][0] != '-') {
            path = argv[i];
        } else {
            usage = true;
        }
    }
    if (path.empty() || usage) {
        std::cerr
            << "usage: formctl-dump [--utf32 EXTENSIONS] [--no-literals] [--picture FOLDER [--font NAME]] "
               "FILE\n";
        return 2;
    }
    if (std::string why; !platform::fs::CheckInputFile(path, platform::fs::kDefaultInputLimit, &why)) {
        std::cerr << "formctl-dump: " << path << ": cannot read: " << why << "\n";
        return 1;
    }
    CQVXFormCtrl ctrl;
    if (!ctrl.CreateDll()) {
        std::cerr << "formctl-dump: the definition reader cannot be loaded\n";
        return 1;
    }
    ctrl.SetItemOption(itemOption);
    int rc = ctrl.FormConvert(path, extensions);
    std::cout << "convert " << rc << "\n";
    // 10 and 11 also stand for a definition that was read and is not taken;
    // 11 is as well the form control's code of two reader refusals.
    const bool loaded = ctrl.GetReaderCode() >= 0 && (rc == 1 || rc == 10 || rc == 11);
    if (rc != 1) std::cerr << "formctl-dump: " << path << ": " << Refusal(ctrl, rc, loaded) << "\n";
    if (loaded) {
        std::cout << CQVXFormCtlDumper(ctrl).Dump(path);
        if (!pictures.empty()) {
            // The picture's work files go to a folder of this run alone.
            std::string work = platform::fs::CreateTempFolder(platform::fs::TempFolder(), "formctl");
            tagQVXLAYOPTION option;
            option.imageFolder = pictures;
            option.imageFontName = font;
            option.workFolder = work;
            ctrl.SetLayOption(&option);
            ctrl.SetMetaFileFolder(pictures);
            std::string picture;
            int made = work.empty() ? 0 : ctrl.CreateImage(picture);
            std::cout << "picture " << made << " " << picture << "\n";
            std::error_code ec;
            if (!work.empty()) std::filesystem::remove_all(platform::fs::NativePath(work), ec);
        }
        ctrl.FreeFormConvert();
    }
    return rc == 1 ? 0 : 1;
}
