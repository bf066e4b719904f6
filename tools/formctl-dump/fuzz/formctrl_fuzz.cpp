// Fuzzes FormConvert and every screen getter. The first byte chooses a
// composed sample screen (kind, name rule, index form) whose file bytes the
// rest of the input overwrites in (offset, value) triples; with its top bit
// set the rest of the input is the whole file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_formcompose.h"
#include "formdef/reader/fixture/MedFixture.h"
#include "foundation/common/QVXRegFunc.h"

namespace {

std::string g_path;
CQVXFormCtrl* g_ctrl = nullptr;

const std::string& SampleFile(uint8_t selector) {
    static std::map<uint8_t, std::string> files;
    auto it = files.find(selector);
    if (it != files.end()) return it->second;
    static const uint8_t kRules[3] = {0x00, 0x80, 0xC0};
    formcompose::Screen s = formcompose::Sample(uint8_t(selector % 17 + 1), kRules[(selector / 17) % 3],
                                                (selector / 51) % 2 != 0);
    return files[selector] = medfixture::Build(formcompose::Describe(s));
}

void RunGetters(const CQVXFormCtrl& c) {
    tagQVXCOMMONINFO common;
    c.GetDefClass();
    c.GetDefCommonInfo(&common);
    tagQVXDISPLAYDEFINEINFO define;
    tagQVXDISPLAYDENPYOINFO slip;
    tagQVXDISPLAYINPUTINFO input;
    tagQVXDISPLAYERRORINFO error;
    tagQVXDISPLAYSELECTINFO select;
    tagQVXDISPLAYSEPARATEINFO separate;
    tagQVXDISPLAYORDERINFO order;
    tagQVXDISPLAYHELPINFO help;
    CQVXDisplayAttentionInfoArray attentions;
    CQVXDisplayOrderItemInfoArray orderItems;
    CQVXDisplayMenuInfoArray menus;
    CQVXDispItemInfoArray items;
    CQVXItemGroupInfoArray groups;
    std::string mediaName;
    c.GetDispLayDefineInfo(&define);
    c.GetDispLayDenpyoInfo(&slip);
    c.GetDispLayInputInfo(&input);
    c.GetDispLayErrorInfo(&error);
    c.GetDispLaySelectInfo(&select);
    c.GetDispLaySeparateInfo(&separate);
    c.GetDispLayAttentionInfo(&attentions);
    c.GetDispLayOrderInfo(&order, &orderItems);
    c.GetDispLayMenuInfo(&menus);
    c.GetDispLayHelpInfo(&help);
    c.GetDispLayMediaName(mediaName);
    c.GetDispItemInfo(&items);
    c.GetDispItemGroupInfo(&groups);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/qv-formctrl-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    setenv("QVX_REGISTRY_DIR", dir, 1);
    SetRegStrData(REGKEY_PRODUCT, "Product_Directory", QV_FUZZ_LIB_DIR "/");
    g_path = std::string(dir) + "/input.smd";
    g_ctrl = new CQVXFormCtrl;
    if (!g_ctrl->CreateDll()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string file;
    if (data[0] & 0x80) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file = SampleFile(data[0]);
        for (size_t i = 1; i + 3 <= size; i += 3) {
            size_t at = (size_t(data[i]) << 8 | data[i + 1]) % file.size();
            file[at] = char(data[i + 2]);
        }
    }
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
    }
    for (int itemOption : {1, 0}) {
        g_ctrl->SetItemOption(itemOption);
        int rc = g_ctrl->FormConvert(g_path, (data[0] & 0x40) ? "smd" : "");
        if (rc == 1 || rc == 10 || rc == 11) RunGetters(*g_ctrl);
        g_ctrl->FreeFormConvert();
    }
    return 0;
}
