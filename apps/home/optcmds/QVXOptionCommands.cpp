// The option commands: loading the sheets from the system's objects and
// storing them back.
#include "apps/home/optcmds/QVXOptionCommands.h"

#include <memory>
#include <vector>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "foundation/registry/CQVXLocalMachine.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpDesignCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpListCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpMainProgram.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/CQVXSysOption.h"

using platform::text::sjis;

namespace {

// The open active system, written back and closed when the object goes.
class OpenSystem {
public:
    explicit OpenSystem(CQVHOMEApp* app) : m_pApp(app) {
        if (m_pApp) m_pSys = m_pApp->m_CommonProc.OpenActiveSystem();
    }
    ~OpenSystem() {
        if (m_pSys) m_pApp->m_CommonProc.CloseActiveSystem(m_pSys);
    }
    OpenSystem(const OpenSystem&) = delete;
    OpenSystem& operator=(const OpenSystem&) = delete;
    CQVXSysManage* get() const { return m_pSys; }

private:
    CQVHOMEApp* m_pApp;
    CQVXSysManage* m_pSys = nullptr;
};

std::unique_ptr<CQVXCatalogueHost> MakeHost(CQVHOMEApp* app, CQVXSysManage* sys) {
    auto host = std::make_unique<CQVXCatalogueHost>(app->m_pMessageMap.get(), app->m_pHelpMap.get());
    host->SetSystemPlatform(sys->GetPlatForm());
    return host;
}

// The folder of the system management file.
std::string SystemFolder(CQVHOMEApp* app) {
    const std::string path = app->m_CommonProc.GetActiveSystemFilePath();
    const size_t at = path.rfind('/');
    if (at == std::string::npos) return {};
    return at == 0 ? std::string(1, '/') : path.substr(0, at);
}

// Runs the sheet with the temporary folder current.
int RunInTemp(platform::ui::Dialog& sheet) {
    platform::fs::CurrentFolderScope scope(platform::fs::TempFolder());
    return sheet.DoModal();
}

// Every document of the map copy whose supplied name is the text.
std::vector<CQVXDocument*> Documents(CQVXDataMap& map, const char* name) {
    std::vector<CQVXDocument*> docs;
    map.GetOriginalNameDocument(sjis(name), &docs);
    return docs;
}
CQVXEachOutOp* First(CQVXDataMap& map, const char* name) {
    std::vector<CQVXDocument*> docs = Documents(map, name);
    return docs.empty() ? nullptr : docs.front()->GetEachOutOp();
}
template <class F>
void EachOf(CQVXDataMap& map, std::initializer_list<const char*> names, F apply) {
    for (const char* name : names)
        for (CQVXDocument* doc : Documents(map, name))
            if (CQVXEachOutOp* each = doc->GetEachOutOp()) apply(*each);
}

}  // namespace

int QVXRunCommonOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const std::string systemFolder = SystemFolder(app);
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    CQVXDataMap map(*sys->GetDataMap());
    auto host = MakeHost(app, sys);
    CQVXComOptSheet sheet(host.get(), owner);
    CQVXSysOption* options = sys->GetSysOption();
    CQVXOutOpCommon* common = sys->GetOutOption() ? sys->GetOutOption()->GetOutOpCommon() : nullptr;
    CQVXOutOpLanguage* language = common ? common->GetOutOpLanguage() : nullptr;
    CQVXOutOpOfficeType* office = common ? common->GetOutOpOfficeType() : nullptr;
    uint8_t productType = 0;
    CQVXRegAccess reg;
    if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) productType = machine->GetProductType();
    if (options) {
        sheet.SetDataMap(&map);
        CQVXSysOpEnvironment* env = options->GetSysOpEnvironment();
        const std::string templates = env ? env->GetTemplateFolder() : std::string();
        sheet.m_Page2.SetTemplateFolder(templates.empty() ? systemFolder : templates);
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
    const int result = RunInTemp(sheet);
    if (result != platform::ui::IDOK) return result;
    sys->SetDataMap(&map);
    const int cobol = sheet.m_Page3.GetCobolFlag(), ocobol = sheet.m_Page3.GetOcobolFlag();
    if (language) {
        language->SetCobolFlag(static_cast<uint8_t>(cobol));
        language->SetOcobolFlag(static_cast<uint8_t>(ocobol));
    }
    if (context.nSubject == 1 && (cobol || ocobol))
        app->m_OutInfo.SubjectSub = cobol && ocobol ? 3 : cobol ? 1 : 2;
    context.nOfficeFormat = sheet.m_Page4.GetOfficeType();
    if (office) office->SetOfficeType(static_cast<uint8_t>(sheet.m_Page4.GetOfficeType()));
    context.bRefreshTree = true;
    return result;
}

int QVXRunListOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    auto host = MakeHost(app, sys);
    CQVXLstOptSheet sheet(host.get(), owner);
    CQVXOutOpListCommon* list = sys->GetOutOption() && sys->GetOutOption()->GetOutOpList()
                                    ? sys->GetOutOption()->GetOutOpList()->GetOutOpListCommon()
                                    : nullptr;
    CQVXOutOpName* names = list ? list->GetOutOpName() : nullptr;
    if (list) {
        sheet.m_Page1.SetTitleFlag(list->GetTitleFlag());
        sheet.m_Page1.SetDecorateFlag(list->GetDecorateFlag());
        if (names) sheet.m_Page1.SetFileNameFlags(names->GetFullPathFlag(), names->GetCopyNameFlag());
    }
    const int result = RunInTemp(sheet);
    if (result != platform::ui::IDOK || !list) return result;
    CQVXOutInfomation& info = app->m_OutInfo;
    list->SetTitleFlag(static_cast<uint8_t>(sheet.m_Page1.GetTitleFlag()));
    list->SetDecorateFlag(sheet.m_Page1.GetDecorateFlag());
    if (context.nDocCategory == 2) info.TitleShadow = list->GetTitleFlag();
    const uint8_t code = list->GetDecorateFlag();
    if (code <= 3) {
        info.LineShadow = code & 1 ? 1 : 0;
        info.DrawFrame = code & 2 ? 1 : 0;
    }
    if (names) {
        names->SetFullPathFlag(sheet.m_Page1.GetFullPathFlag());
        names->SetCopyNameFlag(sheet.m_Page1.GetCopyNameFlag());
        if (context.nDocCategory == 2) {
            info.FullPathName = names->GetFullPathFlag();
            info.CopyNameType = names->GetCopyNameFlag();
        }
    }
    return result;
}

int QVXRunDesignOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    CQVXDataMap map(*sys->GetDataMap());
    auto host = MakeHost(app, sys);
    CQVXSpcOptSheet sheet(host.get(), owner);
    CQVXOutputOption* output = sys->GetOutOption();
    CQVXOutOpDesignCommon* design =
        output && output->GetOutOpDesign() ? output->GetOutOpDesign()->GetOutOpDesignCommon() : nullptr;
    CQVXOutOpName* names = design ? design->GetOutOpName() : nullptr;
    if (output) {
        if (design) {
            sheet.m_Page1.SetTitleFlag(design->GetTitleFlag());
            sheet.m_Page1.SetDecorateFlag(design->GetDecorateFlag());
        }
        if (names) sheet.m_Page1.SetFileNameFlags(names->GetFullPathFlag(), names->GetCopyNameFlag());
        if (CQVXEachOutOp* e = First(map, "ファイル領域定義")) {
            sheet.m_Page2.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
            sheet.m_Page2.SetFileListMode(static_cast<int>(e->GetFileListIntensive()));
        }
        if (CQVXEachOutOp* e = First(map, "ファイル一覧"))
            sheet.m_Page2.SetFileListMode(static_cast<int>(e->GetFileListIntensive()));
        if (CQVXEachOutOp* e = First(map, "モジュール構造図"))
            sheet.m_Page3.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        sheet.m_Page3.SetOutOpCommon(output->GetOutOpCommon());
        if (CQVXEachOutOp* e = First(map, "クラス定義"))
            sheet.m_Page5.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        if (CQVXEachOutOp* e = First(map, "画面レイアウト")) {
            sheet.m_Page6.SetImageFile(e->GetFile());
            sheet.m_Page6.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        }
        sheet.m_Page6.SetFolder(context.strCurrentFolder);
        if (CQVXEachOutOp* e = First(map, "画面項目定義"))
            sheet.m_Page7.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        if (CQVXEachOutOp* e = First(map, "帳票レイアウト")) {
            sheet.m_Page8.SetOverlayFolder(e->GetFolder());
            sheet.m_Page8.SetOverlayExt(e->GetExt());
            sheet.m_Page8.SetImageFile(e->GetFile());
            sheet.m_Page8.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        }
        sheet.m_Page8.SetFolder(context.strCurrentFolder);
        if (CQVXEachOutOp* e = First(map, "帳票項目定義"))
            sheet.m_Page9.SetOutputFlag(static_cast<int>(e->GetOutputFlag()));
        if (CQVXEachOutOp* e = First(map, "フォーム定義")) {
            sheet.m_Page10.SetCommonProcList(e->GetOutput() & 1 ? 1 : 0);
            sheet.m_Page10.SetHvnZentCommonProc(e->GetOutput() & 2 ? 1 : 0);
            sheet.m_Page10.SetControlScope(e->GetOutputFlag() == 0 ? 1 : 0);
        } else {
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
    const int result = RunInTemp(sheet);
    if (result != platform::ui::IDOK || !output) return result;
    CQVXOutInfomation& info = app->m_OutInfo;
    const bool designShown = context.nDocCategory == 4 || context.nDocCategory == 1;
    if (design) {
        design->SetTitleFlag(static_cast<uint8_t>(sheet.m_Page1.GetTitleFlag()));
        design->SetDecorateFlag(static_cast<uint8_t>(sheet.m_Page1.GetDecorateFlag()));
        if (designShown) {
            info.OutputCover = design->GetTitleFlag();
            info.TitleShadow = design->GetDecorateFlag();
        }
    }
    if (names) {
        names->SetFullPathFlag(sheet.m_Page1.GetFullPathFlag());
        names->SetCopyNameFlag(sheet.m_Page1.GetCopyNameFlag());
        if (designShown) {
            info.FullPathName = names->GetFullPathFlag();
            info.CopyNameType = names->GetCopyNameFlag();
        }
    }
    const auto flag = [](int v) { return static_cast<uint32_t>(v); };
    EachOf(map, {"モジュール構造図"},
           [&](CQVXEachOutOp& e) { e.SetOutputFlag(flag(sheet.m_Page3.GetOutputFlag())); });
    std::vector<CQVXDocument*> structures = Documents(map, "モジュール構造図");
    if (!structures.empty() && structures.back()->GetEachOutOp()) {
        const CQVXEachOutOp last = *structures.back()->GetEachOutOp();
        EachOf(map, {"モジュール一覧"}, [&](CQVXEachOutOp& e) { e = last; });
    }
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
    EachOf(map, {"フォーム定義", "フォーム一覧"}, [&](CQVXEachOutOp& e) {
        e.SetOutputFlag(sheet.m_Page10.GetControlScope() == 0 ? 1 : 0);
        e.SetOutput((sheet.m_Page10.GetCommonProcList() ? 1u : 0u) |
                    (sheet.m_Page10.GetHvnZentCommonProc() ? 2u : 0u));
    });
    EachOf(map, {"データレイアウト", "ファイルレイアウト"}, [&](CQVXEachOutOp& e) {
        e.SetOutputFlag(flag(sheet.m_Page11.GetOutputFlag()));
        e.SetOccursFlag(flag(sheet.m_Page11.GetOccursFlag()));
        e.SetOutput(sheet.m_Page11.GetOutput());
        e.SetNumstep(static_cast<uint16_t>(sheet.m_Page11.GetNumstep()));
        e.SetNumbyte(static_cast<uint16_t>(sheet.m_Page11.GetNumbyte()));
    });
    context.bForgetListDocument = true;
    sys->SetDataMap(&map);
    return result;
}

int QVXRunSystemOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const std::string systemFolder = SystemFolder(app);
    std::unique_ptr<CQVXCatalogueHost> host;
    std::unique_ptr<CQVXSysOptSheet> sheet;
    // The keyword page edits this copy; it is stored even when another
    // program changed the map while the sheet was open.
    std::unique_ptr<CQVXDataMap> map;
    {
        OpenSystem system(app);
        CQVXSysManage* sys = system.get();
        if (!sys) return 0;
        map = std::make_unique<CQVXDataMap>(*sys->GetDataMap());
        host = MakeHost(app, sys);
        sheet = std::make_unique<CQVXSysOptSheet>(host.get(), owner);
        sheet->SetResourceSelection(QVXMakeResourceSelection(host.get()));
        if (CQVXSysOption* options = sys->GetSysOption()) {
            CQVXSysOpEnvironment* env = options->GetSysOpEnvironment();
            CQVXSysOpSourceExt* ext = options->GetSysOpSourceExt();
            if (env) {
                sheet->m_Page1.SetCurrentFolder(env->GetCurrentFolder());
                sheet->m_Page1.SetWorkFolder(env->GetWorkFolder());
                sheet->m_Page1.SetTemplateFolder(env->GetTemplateFolder());
                sheet->m_Page1.SetVkadFolder(env->GetVkadFolder());
                sheet->m_Page3.SetCurrentFolder(env->GetCurrentFolder());
            }
            sheet->m_Page1.SetSystemFolder(systemFolder);
            if (ext) {
                sheet->m_Page2.SetCobolFileExt(ext->GetCobolFileExt());
                sheet->m_Page2.SetClassFileExt(ext->GetClassFileExt());
                sheet->m_Page2.SetMethodFileExt(ext->GetMethodFileExt());
                sheet->m_Page2.SetCobolCopyExt(ext->GetCobolCopyExt());
                sheet->m_Page2.SetFileDefExt(ext->GetFileDefExt());
                sheet->m_Page2.SetDisplayDefExt(ext->GetDisplayDefExt());
                sheet->m_Page2.SetPrintDefExt(ext->GetPrintDefExt());
                sheet->m_Page3.SetCobolFileExt(ext->GetCobolFileExt());
            }
            if (CQVXSysOpMainProgram* main = options->GetSysOpMainProgram())
                if (const std::vector<std::string>* sources = main->GetMainSource())
                    sheet->m_Page3.SetMainSources(*sources);
            sheet->m_Page3.SetSystemFolder(systemFolder);
            sheet->m_Page4.SetBaseFolder(context.strCurrentFolder);
            if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource()) {
                sheet->m_Page4.SetComType(common->GetComType());
                CQVXSysOpComSourceSet* modules = common->GetComModuleSource();
                CQVXSysOpComSourceSet* areas = common->GetComAreaSource();
                sheet->m_Page4.SetModuleSource(modules);
                sheet->m_Page4.SetAreaSource(areas);
                CQVXSysOpComSourceSet* shown = common->GetComType() == 1 ? modules : areas;
                if (shown) {
                    sheet->m_Page4.SetSetFlag(shown->GetSetFlag());
                    sheet->m_Page4.SetHowtoFlag(shown->GetHowtoFlag());
                    sheet->m_Page4.SetFolder(shown->GetFolder());
                    sheet->m_Page4.SetWildCard(shown->GetWildCard());
                    if (shown == modules) sheet->m_Page4.SetExtractFlag(shown->GetExtractFlag());
                }
            }
            if (CQVXSysOpCommentOpt* comments = options->GetSysOpCommentOpt()) {
                sheet->m_Page6.SetHFRuleFile(comments->GetHFRuleFile());
                sheet->m_Page6.SetBodyRuleFile(comments->GetBodyRuleFile());
                sheet->m_Page6.SetLineCommentFlag(comments->GetLineCommentFlag());
                sheet->m_Page6.SetTabSize(comments->GetTabSize());
                sheet->m_Page6.SetUserTemplateFolder("");
            }
        }
        sheet->m_Page5.SetDataMap(map.get());
        sheet->m_Page5.SetSysStruct(sys);
        // The file is not held while the user edits.
    }
    sheet->m_Page3.SetEnabled(context.nSubject == 2 ? 0 : 1);
    const int result = sheet->DoModal();
    if (result != platform::ui::IDOK) return result;

    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return result;
    CQVXSysOption* options = sys->GetSysOption();
    if (!options) return result;
    if (CQVXSysOpEnvironment* env = options->GetSysOpEnvironment()) {
        const std::string oldTemplates = env->GetTemplateFolder();
        env->SetCurrentFolder(sheet->m_Page1.GetCurrentFolder());
        env->SetWorkFolder(sheet->m_Page1.GetWorkFolder());
        env->SetVkadFolder(sheet->m_Page1.GetVkadFolder());
        const std::string templates = sheet->m_Page1.GetTemplateFolder();
        env->SetTemplateFolder(templates);
        if (!templates.empty() && !platform::text::EqualsNoCase(templates, oldTemplates) &&
            context.isCommentRuleUsable)
            app->m_OutInfo.OutputComment = context.isCommentRuleUsable(sys) == 1 ? 1 : 0;
    }
    const std::string current = sheet->m_Page1.GetCurrentFolder();
    context.strNewCurrentFolder = current.empty() ? systemFolder : current;
    if (CQVXSysOpSourceExt* ext = options->GetSysOpSourceExt()) {
        ext->SetCobolFileExt(sheet->m_Page2.GetCobolFileExt());
        ext->SetClassFileExt(sheet->m_Page2.GetClassFileExt());
        ext->SetMethodFileExt(sheet->m_Page2.GetMethodFileExt());
        ext->SetCobolCopyExt(sheet->m_Page2.GetCobolCopyExt());
        ext->SetFileDefExt(sheet->m_Page2.GetFileDefExt());
        ext->SetDisplayDefExt(sheet->m_Page2.GetDisplayDefExt());
        ext->SetPrintDefExt(sheet->m_Page2.GetPrintDefExt());
    }
    if (CQVXSysOpMainProgram* main = options->GetSysOpMainProgram())
        main->SetMainSource(&sheet->m_Page3.GetMainSources());
    if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource()) {
        common->SetComType(static_cast<uint8_t>(sheet->m_Page4.GetComType()));
        if (CQVXSysOpComSourceSet* modules = common->GetComModuleSource()) {
            modules->SetSetFlag(static_cast<uint8_t>(sheet->m_Page4.GetModuleSetFlag()));
            modules->SetHowtoFlag(static_cast<uint8_t>(sheet->m_Page4.GetModuleHowtoFlag()));
            modules->SetFolder(sheet->m_Page4.GetModuleFolder());
            modules->SetWildCard(sheet->m_Page4.GetModuleWildCard());
            modules->SetExtractFlag(static_cast<uint8_t>(sheet->m_Page4.GetModuleExtractFlag()));
        }
        if (CQVXSysOpComSourceSet* areas = common->GetComAreaSource()) {
            areas->SetSetFlag(static_cast<uint8_t>(sheet->m_Page4.GetAreaSetFlag()));
            areas->SetHowtoFlag(static_cast<uint8_t>(sheet->m_Page4.GetAreaHowtoFlag()));
            areas->SetFolder(sheet->m_Page4.GetAreaFolder());
            areas->SetWildCard(sheet->m_Page4.GetAreaWildCard());
        }
    }
    sys->SetDataMap(map.get());
    if (CQVXSysOpCommentOpt* comments = options->GetSysOpCommentOpt()) {
        const std::string oldHF = comments->GetHFRuleFile();
        const std::string oldBody = comments->GetBodyRuleFile();
        const std::string& hf = sheet->m_Page6.GetHFRuleFile();
        const std::string& body = sheet->m_Page6.GetBodyRuleFile();
        comments->SetRuleFiles(body.c_str(), hf.c_str());
        comments->SetLineCommentFlag(sheet->m_Page6.GetLineCommentFlag());
        comments->SetTabSize(sheet->m_Page6.GetTabSize());
        const auto chosen = [](const std::string& now, const std::string& before) {
            return !now.empty() && !platform::text::EqualsNoCase(now, before);
        };
        if (chosen(hf, oldHF) || chosen(body, oldBody))
            app->m_OutInfo.OutputComment = 1;
        else if (hf.empty() && body.empty() && context.isCommentRuleUsable && context.isCommentRuleUsable(sys) == 0)
            app->m_OutInfo.OutputComment = 0;
    }
    context.bRefreshTree = true;
    return result;
}
