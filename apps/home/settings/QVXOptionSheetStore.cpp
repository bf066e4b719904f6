// Loading and storing of the option sheets over a system's objects.
#include "apps/home/settings/QVXOptionSheetStore.h"

#include <initializer_list>
#include <vector>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpDesignCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpListCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpMainProgram.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/CQVXSysOption.h"

using platform::text::sjis;

namespace {

// Follows the chain from the system through its output option and the common part, and gives null
// as soon as one link is missing. The three lookups after it work the same way. The result points
// into the system's own objects, so the store functions change the system directly through it.
CQVXOutOpLanguage* Language(CQVXSysManage& sys) {
    CQVXOutOpCommon* common = sys.GetOutOption() ? sys.GetOutOption()->GetOutOpCommon() : nullptr;
    return common ? common->GetOutOpLanguage() : nullptr;
}
CQVXOutOpOfficeType* Office(CQVXSysManage& sys) {
    CQVXOutOpCommon* common = sys.GetOutOption() ? sys.GetOutOption()->GetOutOpCommon() : nullptr;
    return common ? common->GetOutOpOfficeType() : nullptr;
}
CQVXOutOpListCommon* ListCommon(CQVXSysManage& sys) {
    CQVXOutputOption* output = sys.GetOutOption();
    return output && output->GetOutOpList() ? output->GetOutOpList()->GetOutOpListCommon() : nullptr;
}
CQVXOutOpDesignCommon* DesignCommon(CQVXSysManage& sys) {
    CQVXOutputOption* output = sys.GetOutOption();
    return output && output->GetOutOpDesign() ? output->GetOutOpDesign()->GetOutOpDesignCommon() : nullptr;
}

// Every document of the map copy whose supplied name is the text.
std::vector<CQVXDocument*> Documents(CQVXDataMap& map, const char* name) {
    std::vector<CQVXDocument*> docs;
    // The literal is turned into CP932 before the search. More than one document can carry the
    // same supplied name, so the result is a list, and it is empty when none matches.
    map.GetOriginalNameDocument(sjis(name), &docs);
    return docs;
}
// Looks only at the first match: if that document has no output options of its own the result is
// null, and a second match is not tried. Loading therefore shows the first document's values,
// while EachOf stores to all of them.
CQVXEachOutOp* First(CQVXDataMap& map, const char* name) {
    std::vector<CQVXDocument*> docs = Documents(map, name);
    return docs.empty() ? nullptr : docs.front()->GetEachOutOp();
}
// Applies the change name by name, in the order given, to every document found, and skips
// documents without output options. A name with no document is no error, so callers cannot tell
// whether anything was changed.
template <class F>
void EachOf(CQVXDataMap& map, std::initializer_list<const char*> names, F apply) {
    for (const char* name : names)
        for (CQVXDocument* doc : Documents(map, name))
            if (CQVXEachOutOp* each = doc->GetEachOutOp()) apply(*each);
}

}  // namespace

// Without system options it returns before the sheet gets anything, even the language flags and
// Office format, which come from the output options. The sheet receives the address of the copy,
// so the copy must live as long as the sheet works on it.
void QVXLoadCommonOptions(CQVXSysManage& sys, CQVXComOptSheet& sheet, CQVXDataMap& copy,
                          const std::string& systemFolder, uint8_t productType) {
    CQVXSysOption* options = sys.GetSysOption();
    if (!options) return;
    CQVXOutOpLanguage* language = Language(sys);
    CQVXOutOpOfficeType* office = Office(sys);
    sheet.SetDataMap(&copy);
    CQVXSysOpEnvironment* env = options->GetSysOpEnvironment();
    // A missing environment object gives an empty text and so takes the same path as an unset
    // folder. With an empty template folder and the system folder "/opt/sys", the page gets
    // "/opt/sys".
    const std::string templates = env ? env->GetTemplateFolder() : std::string();
    sheet.m_Page2.SetTemplateFolder(templates.empty() ? systemFolder : templates);
    // Product type 2 ignores the stored flags, so a system holding 1 and 0 is still shown as 0 and
    // 1, and storing the sheet afterwards writes the page's values back. For other types without a
    // language object the page keeps the flags it had.
    if (productType == 2) {
        sheet.m_Page3.SetCobolFlag(0);
        sheet.m_Page3.SetOcobolFlag(1);
    } else if (language) {
        sheet.m_Page3.SetCobolFlag(language->GetCobolFlag());
        sheet.m_Page3.SetOcobolFlag(language->GetOcobolFlag());
    }
    sheet.m_Page3.SetProductType(productType);
    if (office) sheet.m_Page4.SetOfficeType(office->GetOfficeType());
}

// Reports no result: the data map is replaced in every case, while a missing language or Office
// object only leaves its own values unstored. Unlike the loading, this does not ask for the system
// options.
void QVXStoreCommonOptions(CQVXSysManage& sys, CQVXComOptSheet& sheet, CQVXDataMap& copy) {
    sys.SetDataMap(&copy);
    if (CQVXOutOpLanguage* language = Language(sys)) {
        language->SetCobolFlag(static_cast<uint8_t>(sheet.m_Page3.GetCobolFlag()));
        language->SetOcobolFlag(static_cast<uint8_t>(sheet.m_Page3.GetOcobolFlag()));
    }
    if (CQVXOutOpOfficeType* office = Office(sys))
        office->SetOfficeType(static_cast<uint8_t>(sheet.m_Page4.GetOfficeType()));
}

// When the system has no list options the page keeps its former values. The name flags sit in an
// object of their own, which may be missing while the title and decoration are still loaded.
void QVXLoadListOptions(CQVXSysManage& sys, CQVXLstOptSheet& sheet) {
    CQVXOutOpListCommon* list = ListCommon(sys);
    if (!list) return;
    sheet.m_Page1.SetTitleFlag(list->GetTitleFlag());
    sheet.m_Page1.SetDecorateFlag(list->GetDecorateFlag());
    if (CQVXOutOpName* names = list->GetOutOpName())
        sheet.m_Page1.SetFileNameFlags(names->GetFullPathFlag(), names->GetCopyNameFlag());
}

// The test for the list options comes before the first write, so false means nothing was changed.
// A missing name object still gives true, with only the two name flags left out.
bool QVXStoreListOptions(CQVXSysManage& sys, CQVXLstOptSheet& sheet) {
    CQVXOutOpListCommon* list = ListCommon(sys);
    if (!list) return false;
    list->SetTitleFlag(static_cast<uint8_t>(sheet.m_Page1.GetTitleFlag()));
    list->SetDecorateFlag(sheet.m_Page1.GetDecorateFlag());
    if (CQVXOutOpName* names = list->GetOutOpName()) {
        names->SetFullPathFlag(sheet.m_Page1.GetFullPathFlag());
        names->SetCopyNameFlag(sheet.m_Page1.GetCopyNameFlag());
    }
    return true;
}

// Only a missing output option stops the loading. Each page is filled from the first document of
// its supplied name, and where that document is missing the page keeps its values, except page 10,
// which is given fixed ones.
void QVXLoadDesignOptions(CQVXSysManage& sys, CQVXSpcOptSheet& sheet, CQVXDataMap& map,
                          const std::string& currentFolder) {
    CQVXOutputOption* output = sys.GetOutOption();
    if (!output) return;
    CQVXOutOpDesignCommon* design = DesignCommon(sys);
    CQVXOutOpName* names = design ? design->GetOutOpName() : nullptr;
    if (design) {
        sheet.m_Page1.SetTitleFlag(design->GetTitleFlag());
        sheet.m_Page1.SetDecorateFlag(design->GetDecorateFlag());
    }
    if (names) sheet.m_Page1.SetFileNameFlags(names->GetFullPathFlag(), names->GetCopyNameFlag());
    if (CQVXEachOutOp* e = First(map, "ファイル領域定義")) {
        sheet.m_Page2.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        sheet.m_Page2.SetFileListMode(static_cast<int>(e->GetFileListIntensive()));
    }
    // Must follow the block above, because both set the same mode and the later one wins. If the
    // area definition holds mode 1 and the file list mode 0, the page shows 0. The output flag
    // still comes from the area definition.
    if (CQVXEachOutOp* e = First(map, "ファイル一覧"))
        sheet.m_Page2.SetFileListMode(static_cast<int>(e->GetFileListIntensive()));
    if (CQVXEachOutOp* e = First(map, "モジュール構造図"))
        sheet.m_Page3.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    // This page gets the system's own common output object, not something from the map copy. The
    // store function has no line for what the page changes in it.
    sheet.m_Page3.SetOutOpCommon(output->GetOutOpCommon());
    if (CQVXEachOutOp* e = First(map, "クラス定義"))
        sheet.m_Page5.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    if (CQVXEachOutOp* e = First(map, "画面レイアウト")) {
        sheet.m_Page6.SetImageFile(e->GetFile());
        sheet.m_Page6.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    }
    // Stands outside the block, so browsing has its starting folder even when the map has no such
    // document. Page 8 is treated alike further down.
    sheet.m_Page6.SetFolder(currentFolder);
    if (CQVXEachOutOp* e = First(map, "画面項目定義"))
        sheet.m_Page7.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    if (CQVXEachOutOp* e = First(map, "帳票レイアウト")) {
        sheet.m_Page8.SetOverlayFolder(e->GetFolder());
        sheet.m_Page8.SetOverlayExt(e->GetExt());
        sheet.m_Page8.SetImageFile(e->GetFile());
        sheet.m_Page8.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    }
    sheet.m_Page8.SetFolder(currentFolder);
    if (CQVXEachOutOp* e = First(map, "帳票項目定義"))
        sheet.m_Page9.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
    if (CQVXEachOutOp* e = First(map, "フォーム定義")) {
        // The output value is read bit by bit: 1 is the common procedure list and 2 the other
        // tick, so 3 sets both and 2 only the second. The control scope is the reverse of the
        // output flag: 0 shows as 1, anything else as 0.
        sheet.m_Page10.SetCommonProcList(e->GetOutput() & 1 ? 1 : 0);
        sheet.m_Page10.SetHvnZentCommonProc(e->GetOutput() & 2 ? 1 : 0);
        sheet.m_Page10.SetControlScope(e->GetOutputFlag() == 0 ? 1 : 0);
    } else {
        // The same state that a document with output 0 and output flag 0 would give.
        sheet.m_Page10.SetCommonProcList(0);
        sheet.m_Page10.SetHvnZentCommonProc(0);
        sheet.m_Page10.SetControlScope(1);
    }
    if (CQVXEachOutOp* e = First(map, "データレイアウト")) {
        sheet.m_Page11.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        sheet.m_Page11.SetOccursFlag(static_cast<int>(e->GetOccursFlag()));
        sheet.m_Page11.SetOutput(e->GetOutput());
        sheet.m_Page11.SetNumstep(e->GetNumstep());
        sheet.m_Page11.SetNumbyte(e->GetNumbyte());
    }
}

// Only a missing output option gives false, and then nothing is written. A missing common design
// part is passed over: the documents are still stored and the result is true. The order of the
// steps below matters, since some documents are written twice.
bool QVXStoreDesignOptions(CQVXSysManage& sys, CQVXSpcOptSheet& sheet, CQVXDataMap& map) {
    if (!sys.GetOutOption()) return false;
    CQVXOutOpDesignCommon* design = DesignCommon(sys);
    if (design) {
        design->SetTitleFlag(static_cast<uint8_t>(sheet.m_Page1.GetTitleFlag()));
        design->SetDecorateFlag(static_cast<uint8_t>(sheet.m_Page1.GetDecorateFlag()));
        if (CQVXOutOpName* names = design->GetOutOpName()) {
            names->SetFullPathFlag(sheet.m_Page1.GetFullPathFlag());
            names->SetCopyNameFlag(sheet.m_Page1.GetCopyNameFlag());
        }
    }
    // The pages hand out int while the documents keep unsigned values, so a negative number would
    // arrive as a very large one, -1 as 4294967295.
    const auto flag = [](int v) { return static_cast<uint32_t>(v); };
    EachOf(map, {"モジュール構造図"},
           [&](CQVXEachOutOp& e) { e.SetOutputFlag(flag(sheet.m_Page3.GetOutputFlag())); });
    // Runs after the structure charts got their new flag, so the settings copied here already
    // carry it. The last chart is the source, whereas loading reads the first.
    std::vector<CQVXDocument*> structures = Documents(map, "モジュール構造図");
    if (!structures.empty() && structures.back()->GetEachOutOp()) {
        const CQVXEachOutOp last = *structures.back()->GetEachOutOp();
        // Assigns the whole settings object, so the module lists take over every value of the last
        // chart, not just the output flag. If that chart has no settings the lists stay as they
        // are.
        EachOf(map, {"モジュール一覧"}, [&](CQVXEachOutOp& e) { e = last; });
    }
    // The file layout is written here and again from page 11 below. With page 2 at flag 1 and page
    // 11 at flag 0 it ends with 0, but keeps the file list mode set here. Swapping the two steps
    // would change the result.
    EachOf(map, {"ファイル領域定義", "ファイルレイアウト", "ファイル一覧"}, [&](CQVXEachOutOp& e) {
        e.SetOutputFlag(flag(sheet.m_Page2.GetOutputFlag()));
        e.SetFileListIntensive(flag(sheet.m_Page2.GetFileListMode()));
    });
    EachOf(map, {"クラス定義", "クラス一覧"},
           [&](CQVXEachOutOp& e) { e.SetOutputFlag(flag(sheet.m_Page5.GetOutputFlag())); });
    EachOf(map, {"画面レイアウト"}, [&](CQVXEachOutOp& e) {
        e.SetFile(sheet.m_Page6.GetImageFile());
        e.SetOutputFlag(flag(sheet.m_Page6.GetOutputFlag()));
    });
    EachOf(map, {"画面項目定義"},
           [&](CQVXEachOutOp& e) { e.SetOutputFlag(flag(sheet.m_Page7.GetOutputFlag())); });
    EachOf(map, {"帳票レイアウト"}, [&](CQVXEachOutOp& e) {
        e.SetFolder(sheet.m_Page8.GetOverlayFolder());
        e.SetExt(sheet.m_Page8.GetOverlayExt());
        e.SetFile(sheet.m_Page8.GetImageFile());
        e.SetOutputFlag(flag(sheet.m_Page8.GetOutputFlag()));
    });
    EachOf(map, {"帳票項目定義"},
           [&](CQVXEachOutOp& e) { e.SetOutputFlag(flag(sheet.m_Page9.GetOutputFlag())); });
    // The reverse of the loading: scope 0 becomes flag 1 and any other scope becomes 0. The output
    // value is built anew from the two ticks, giving 0, 1, 2 or 3, so no other bit of the old
    // value remains.
    EachOf(map, {"フォーム定義", "フォーム一覧"}, [&](CQVXEachOutOp& e) {
        e.SetOutputFlag(sheet.m_Page10.GetControlScope() == 0 ? 1 : 0);
        e.SetOutput((sheet.m_Page10.GetCommonProcList() ? 1u : 0u) |
                    (sheet.m_Page10.GetHvnZentCommonProc() ? 2u : 0u));
    });
    // Second write to the file layout, whose output flag is final only here. The step and byte
    // numbers are cut to 16 bits, so they must stay within 0 to 65535; 65536 would be stored as 0.
    EachOf(map, {"データレイアウト", "ファイルレイアウト"}, [&](CQVXEachOutOp& e) {
        e.SetOutputFlag(flag(sheet.m_Page11.GetOutputFlag()));
        e.SetOccursFlag(flag(sheet.m_Page11.GetOccursFlag()));
        e.SetOutput(sheet.m_Page11.GetOutput());
        e.SetNumstep(static_cast<uint16_t>(sheet.m_Page11.GetNumstep()));
        e.SetNumbyte(static_cast<uint16_t>(sheet.m_Page11.GetNumbyte()));
    });
    // Kept after all the document changes, so the map handed over is already complete.
    sys.SetDataMap(&map);
    return true;
}

// Without system options only the keyword page at the end is set up. Every part of the options is
// tested for itself, so a missing one leaves its page's values alone without holding back the
// others.
void QVXLoadSystemOptions(CQVXSysManage& sys, CQVXSysOptSheet& sheet, CQVXDataMap& copy,
                          const std::string& systemFolder, const std::string& currentFolder) {
    if (CQVXSysOption* options = sys.GetSysOption()) {
        CQVXSysOpEnvironment* env = options->GetSysOpEnvironment();
        CQVXSysOpSourceExt* ext = options->GetSysOpSourceExt();
        if (env) {
            sheet.m_Page1.SetCurrentFolder(env->GetCurrentFolder());
            sheet.m_Page1.SetWorkFolder(env->GetWorkFolder());
            sheet.m_Page1.SetTemplateFolder(env->GetTemplateFolder());
            sheet.m_Page1.SetVkadFolder(env->GetVkadFolder());
            // Page 3 holds its own copy of the current folder, and below also of the COBOL
            // extension, next to those of pages 1 and 2. A change in how either is loaded has to
            // be made in both places.
            sheet.m_Page3.SetCurrentFolder(env->GetCurrentFolder());
        }
        sheet.m_Page1.SetSystemFolder(systemFolder);
        if (ext) {
            sheet.m_Page2.SetCobolFileExt(ext->GetCobolFileExt());
            sheet.m_Page2.SetClassFileExt(ext->GetClassFileExt());
            sheet.m_Page2.SetMethodFileExt(ext->GetMethodFileExt());
            sheet.m_Page2.SetCobolCopyExt(ext->GetCobolCopyExt());
            sheet.m_Page2.SetFileDefExt(ext->GetFileDefExt());
            sheet.m_Page2.SetDisplayDefExt(ext->GetDisplayDefExt());
            sheet.m_Page2.SetPrintDefExt(ext->GetPrintDefExt());
            sheet.m_Page3.SetCobolFileExt(ext->GetCobolFileExt());
        }
        if (CQVXSysOpMainProgram* main = options->GetSysOpMainProgram())
            if (const std::vector<std::string>* sources = main->GetMainSource())
                sheet.m_Page3.SetMainSources(*sources);
        sheet.m_Page3.SetSystemFolder(systemFolder);
        sheet.m_Page4.SetBaseFolder(currentFolder);
        if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource()) {
            sheet.m_Page4.SetComType(common->GetComType());
            CQVXSysOpComSourceSet* modules = common->GetComModuleSource();
            CQVXSysOpComSourceSet* areas = common->GetComAreaSource();
            sheet.m_Page4.SetModuleSource(modules);
            sheet.m_Page4.SetAreaSource(areas);
            // The page gets both source sets and, besides, the values of the one on display. Type
            // 1 shows the modules and every other value the areas.
            CQVXSysOpComSourceSet* shown = common->GetComType() == 1 ? modules : areas;
            if (shown) {
                sheet.m_Page4.SetSetFlag(shown->GetSetFlag());
                sheet.m_Page4.SetHowtoFlag(shown->GetHowtoFlag());
                sheet.m_Page4.SetFolder(shown->GetFolder());
                sheet.m_Page4.SetWildCard(shown->GetWildCard());
                // Only the module set carries an extract flag here, as in the storing, so with the
                // areas on display the page's flag is left alone.
                if (shown == modules) sheet.m_Page4.SetExtractFlag(shown->GetExtractFlag());
            }
        }
        if (CQVXSysOpCommentOpt* comments = options->GetSysOpCommentOpt()) {
            sheet.m_Page6.SetHFRuleFile(comments->GetHFRuleFile());
            sheet.m_Page6.SetBodyRuleFile(comments->GetBodyRuleFile());
            sheet.m_Page6.SetLineCommentFlag(comments->GetLineCommentFlag());
            sheet.m_Page6.SetTabSize(comments->GetTabSize());
            sheet.m_Page6.SetUserTemplateFolder("");
        }
    }
    sheet.m_Page5.SetDataMap(&copy);
    sheet.m_Page5.SetSysStruct(&sys);
}

// Gives no sign when the environment object is missing; the folders are then simply not stored.
// QVXStoreSystemOptions leaves these four values out, so a caller needs both functions to store
// the whole sheet.
void QVXStoreSystemFolders(CQVXSysManage& sys, CQVXSysOptSheet& sheet) {
    CQVXSysOption* options = sys.GetSysOption();
    CQVXSysOpEnvironment* env = options ? options->GetSysOpEnvironment() : nullptr;
    if (!env) return;
    env->SetCurrentFolder(sheet.m_Page1.GetCurrentFolder());
    env->SetWorkFolder(sheet.m_Page1.GetWorkFolder());
    env->SetVkadFolder(sheet.m_Page1.GetVkadFolder());
    env->SetTemplateFolder(sheet.m_Page1.GetTemplateFolder());
}

// The only way to false is the test at the top, before any write. Missing parts further down are
// skipped and the result is still true.
bool QVXStoreSystemOptions(CQVXSysManage& sys, CQVXSysOptSheet& sheet, CQVXDataMap& copy) {
    CQVXSysOption* options = sys.GetSysOption();
    if (!options) return false;
    if (CQVXSysOpSourceExt* ext = options->GetSysOpSourceExt()) {
        ext->SetCobolFileExt(sheet.m_Page2.GetCobolFileExt());
        ext->SetClassFileExt(sheet.m_Page2.GetClassFileExt());
        ext->SetMethodFileExt(sheet.m_Page2.GetMethodFileExt());
        ext->SetCobolCopyExt(sheet.m_Page2.GetCobolCopyExt());
        ext->SetFileDefExt(sheet.m_Page2.GetFileDefExt());
        ext->SetDisplayDefExt(sheet.m_Page2.GetDisplayDefExt());
        ext->SetPrintDefExt(sheet.m_Page2.GetPrintDefExt());
    }
    if (CQVXSysOpMainProgram* main = options->GetSysOpMainProgram())
        main->SetMainSource(&sheet.m_Page3.GetMainSources());
    // The page keeps separate values for modules and areas, and both sets are written whatever the
    // chosen type is. Changes made to the areas are therefore not lost when the type ends as 1.
    if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource()) {
        common->SetComType(static_cast<uint8_t>(sheet.m_Page4.GetComType()));
        if (CQVXSysOpComSourceSet* modules = common->GetComModuleSource()) {
            modules->SetSetFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleSetFlag()));
            modules->SetHowtoFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleHowtoFlag()));
            modules->SetFolder(sheet.m_Page4.GetModuleFolder());
            modules->SetWildCard(sheet.m_Page4.GetModuleWildCard());
            modules->SetExtractFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleExtractFlag()));
        }
        if (CQVXSysOpComSourceSet* areas = common->GetComAreaSource()) {
            areas->SetSetFlag(static_cast<uint8_t>(sheet.m_Page4.GetAreaSetFlag()));
            areas->SetHowtoFlag(static_cast<uint8_t>(sheet.m_Page4.GetAreaHowtoFlag()));
            areas->SetFolder(sheet.m_Page4.GetAreaFolder());
            areas->SetWildCard(sheet.m_Page4.GetAreaWildCard());
        }
    }
    sys.SetDataMap(&copy);
    if (CQVXSysOpCommentOpt* comments = options->GetSysOpCommentOpt()) {
        const std::string& hf = sheet.m_Page6.GetHFRuleFile();
        const std::string& body = sheet.m_Page6.GetBodyRuleFile();
        // The body rule goes first and the HF rule second, the reverse of the loading order. Both
        // are plain character pointers, so exchanging them would compile and silently swap the two
        // files.
        comments->SetRuleFiles(body.c_str(), hf.c_str());
        comments->SetLineCommentFlag(sheet.m_Page6.GetLineCommentFlag());
        comments->SetTabSize(sheet.m_Page6.GetTabSize());
    }
    return true;
}
