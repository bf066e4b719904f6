// Fuzzes FormConvert, every getter of the three classes and the layout
// picture's data record. The first byte chooses a composed sample (a screen
// of a kind, name rule and index form, a print form of a layout form, or a
// form-design-product form of a layout kind and unit) whose file bytes the
// rest of the input overwrites in (offset, value) triples; with its top bit
// set the rest of the input is the whole file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_formcompose.h"
#include "formdef/reader/fixture/MedFixture.h"
#include "foundation/common/QVXRegFunc.h"

namespace {

// The one file each input is written to and converted from. It is set once in
// LLVMFuzzerInitialize, as are the two globals below.
std::string g_path;
std::string g_pictures;
// One control serves all inputs, so a run has to free its definition before the next one starts.
CQVXFormCtrl* g_ctrl = nullptr;

// Composes a sample on its first use and keeps it. The returned reference stays valid as later
// samples are added, because std::map does not move its elements. The caller copies the text
// before overwriting bytes, so the kept sample stays as composed.
const std::string& SampleFile(uint8_t selector) {
    static std::map<uint8_t, std::string> files;
    auto it = files.find(selector);
    if (it != files.end()) return it->second;
    static const uint8_t kRules[3] = {0x00, 0x80, 0xC0};
    static const uint8_t kForms[4] = {0x00, 0x20, 0x40, 0xA0};
    static const uint8_t kUnits[3] = {0x00, 0x10, 0x30};
    formcompose::Screen s;
    // Selectors 0 to 101 cover 17 kinds by 3 rules by 2 index forms: 60 gives kind 10, rule 0x00
    // and the extended index. 102 to 117 are print forms: 105 gives 14, form 0x00 and true. The
    // rest, up to 127, are form-design-product forms: 118 gives 6 and unit 0x10.
    if (selector < 102)
        s = formcompose::Sample(uint8_t(selector % 17 + 1), kRules[(selector / 17) % 3],
                                (selector / 51) % 2 != 0);
    else if (selector < 118)
        s = formcompose::PrintSample(uint8_t(selector % 2 ? 14 : 1), kForms[(selector / 2) % 4],
                                     selector % 3 == 0);
    else
        s = formcompose::QuilletsSample(uint8_t(selector % 7), kUnits[selector % 3]);
    return files[selector] = medfixture::Build(formcompose::Describe(s));
}

// Calls the getters of all three classes whatever class is loaded, so each also meets definitions
// that are not its own. Results are dropped; only a crash or a sanitizer report counts.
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

    tagQVXFORMSLAYDEFINEINFO fDefine;
    tagQVXFORMSLAYDENPYOINFO fSlip;
    tagQVXFORMSLAYITEMGRPPARTINFO fPart;
    tagQVXFORMSLAYPAPERINFO fPaper;
    tagQVXFORMSLAYPRINTINFO fPrint;
    CQVXFormsLayItemGroupInfoArray fGroups;
    CQVXFormsItemInfoArray fItems;
    CQVXItemGroupInfoArray itemGroups;
    // Shared by both overlay name getters, so the second one receives whatever the first left in
    // it.
    std::vector<std::string> names;
    c.GetFormsLayDefineInfo(&fDefine);
    c.GetFormsLayDenpyoInfo(&fSlip);
    c.GetFormsLayItemGrpPartInfo(&fPart);
    c.GetFormsLayPaperInfo(&fPaper);
    c.GetFormsLayPrintInfo(&fPrint);
    c.GetFormsLayItemGroupInfo(&fGroups);
    c.GetFormsLayOverlayNames(names);
    c.GetFormsItemInfo(&fItems);
    c.GetFormsItemGroupInfo(&itemGroups);

    tagQVXQUILLETSLAYDEFINEINFO qDefine;
    tagQVXQUILLETSLAYDENPYOINFO qSlip;
    tagQVXQUILLETSLAYSYUKEIINFO qTotals;
    tagQVXQUILLETSLAYGRIDINFO qGrid;
    tagQVXQUILLETSLAYINTERFACEINFO qInterface;
    tagQVXQUILLETSLAYMARGININFO qMargin;
    tagQVXQUILLETSLAYZOOMINFO qZoom;
    CQVXQltslayBreakInfoArray qBreaks;
    CQVXQltslayPartitionInfoArray qParts;
    CQVXQltsItemInfoArray qItems;
    c.GetQuilletsLayDefineInfo(&qDefine);
    c.GetQuilletsLayDenpyoInfo(&qSlip);
    c.GetQuilletsLaySyukeiInfo(&qTotals);
    c.GetQuilletsLayGridInfo(&qGrid);
    c.GetQuilletsLayInterfaceInfo(&qInterface);
    c.GetQuilletsLayMarginInfo(&qMargin);
    c.GetQuilletsLayZoomInfo(&qZoom);
    c.GetQuilletsLayBreakInfo(&qBreaks);
    c.GetQuilletsLayPartitionInfo(&qParts);
    c.GetQuilletsLayFontNames();
    c.GetQuilletsLayOverlayNames(names);
    c.GetQuilletsItemInfo(&qItems);
}

}  // namespace

// libFuzzer calls this once before the first input. The registry folder is set before the values
// are written, and the product folder before CreateDll, which finds the reader through it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/qv-formctrl-fuzz-XXXXXX";
    // mkdtemp writes the final name into dir, which is why dir is an array and not a pointer to a
    // literal. A folder for each process keeps parallel jobs from overwriting each other's input
    // file.
    if (!mkdtemp(dir)) std::abort();
    setenv("QVX_REGISTRY_DIR", dir, 1);
    SetRegStrData(REGKEY_PRODUCT, "Product_Directory", QV_FUZZ_LIB_DIR "/");
    // The picture's data record is built through the print library.
    SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20");
    g_path = std::string(dir) + "/input.smd";
    g_pictures = std::string(dir) + "/pictures";
    g_ctrl = new CQVXFormCtrl;
    // Without the reader no input would get as far as the getters, so the process stops here.
    if (!g_ctrl->CreateDll()) std::abort();
    tagQVXLAYOPTION option;
    option.imageFolder = g_pictures;
    option.imageFontName = "Serif";
    option.workFolder = dir;
    g_ctrl->SetLayOption(&option);
    g_ctrl->SetMetaFileFolder(g_pictures);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string file;
    // A lone selector byte with the top bit set gives an empty file, which is converted like the
    // others.
    if (data[0] & 0x80) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file = SampleFile(data[0]);
        // An incomplete triple at the end is ignored, and a later triple wins over an earlier one
        // at the same place. The offset is big-endian and wraps at the file size: 01 2C FF on a
        // file of 200 bytes sets byte 300 % 200 = 100 to 0xFF. The sample must not be empty, or
        // the remainder would divide by zero.
        for (size_t i = 1; i + 3 <= size; i += 3) {
            size_t at = (size_t(data[i]) << 8 | data[i + 1]) % file.size();
            file[at] = char(data[i + 2]);
        }
    }
    {
        // The block closes the stream, so all bytes are in the file before FormConvert opens it.
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
    }
    for (int itemOption : {1, 0}) {
        g_ctrl->SetItemOption(itemOption);
        // Bit 0x40 passes the input's own extension as the UTF-32 list. It is also part of the
        // sample selector, so samples 64 to 127 are converted this way and 0 to 63 are not.
        int rc = g_ctrl->FormConvert(g_path, (data[0] & 0x40) ? "smd" : "");
        // 11 can also mean that the reader refused the file, so the getters are run on a control
        // without a loaded definition too.
        if (rc == 1 || rc == 10 || rc == 11) RunGetters(*g_ctrl);
        // The picture is made in the first pass only, so an input renders at most once.
        if (rc == 1 && itemOption) {
            std::string picture;
            g_ctrl->CreateImage(picture);
            // Removed at once so that pictures do not pile up over a long run.
            if (!picture.empty()) std::remove(picture.c_str());
        }
        g_ctrl->FreeFormConvert();
    }
    return 0;
}
