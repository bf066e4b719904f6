// formctl-dump: reads one definition through the form control and prints
// what its getters return.
//   formctl-dump [--utf32 EXTENSIONS] [--no-literals] FILE
#include <cstring>
#include <iostream>
#include <string>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

int main(int argc, char** argv) {
    std::string extensions, path;
    int itemOption = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf32") == 0 && i + 1 < argc) {
            extensions = argv[++i];
        } else if (std::strcmp(argv[i], "--no-literals") == 0) {
            itemOption = 0;
        } else if (path.empty() && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path.clear();
            break;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: formctl-dump [--utf32 EXTENSIONS] [--no-literals] FILE\n";
        return 2;
    }
    CQVXFormCtrl ctrl;
    if (!ctrl.CreateDll()) {
        std::cerr << "formctl-dump: the definition reader cannot be loaded\n";
        return 1;
    }
    ctrl.SetItemOption(itemOption);
    int rc = ctrl.FormConvert(path, extensions);
    std::cout << "convert " << rc << "\n";
    if (rc == 1 || rc == 10 || rc == 11) {
        std::cout << CQVXFormCtlDumper(ctrl).Dump(path);
        ctrl.FreeFormConvert();
    }
    return rc == 1 ? 0 : 1;
}
