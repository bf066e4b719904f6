// The final page's request builders: common, system-structure, extraction,
// document table, per-document settings, output, comment and Japanese-name
// conversion parts of the output request.
#include "apps/filelink/wizards/CQVXDocumentLastPage.h"

#include <cstdlib>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/CQVXUncPath.h"
#include "foundation/registry/CQVXLocalMachine.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpCommentInf.h"
#include "request/CQVXOOpCommonInf.h"
#include "request/CQVXOOpConvertJPRule.h"
#include "request/CQVXOOpExtractInf.h"
#include "request/CQVXOOpIdentiferArray.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXOOpOutCommonInf.h"
#include "request/CQVXOOpOutCrossInf.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfCopyCross.h"
#include "request/CQVXOOpOutDocInfCpyList.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfItemExp.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfMap.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutDocInfPrgList.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request/CQVXOOpOutDocInfSec.h"
#include "request/CQVXOOpOutListInf.h"
#include "request/CQVXOOpOutSpcInf.h"
#include "request/CQVXOOpOutSystemStruct.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/QVXPrintDefUTF32.h"

namespace {

// A path as the request carries it: its network form when it has one.
std::string NetworkForm(const std::string& path) {
    // Turns the wizard's record and the system's settings into the application's output request.
    // OnWizardFinish runs the builders in an order they depend on: MakeCommonInf caches the system
    // options and template folder that later builders read, and MakeDocTableMap may change the
    // output method and collects the delivery lists that MakeOutDocInfMap uses up. The output
    // parts gather in m_OutputInf, which goes into the request once the family's own part is in
    // it. The common, extraction, document table, comment and name conversion parts are set on the
    // request directly.
    CQVXUncPath unc;
    const std::string remote = unc.GetRemoteConnectionPath(path);
    return remote.empty() ? path : remote;
}

// A quoted list of folders or wild cards, each item in network form.
CQVXStringArray NetworkList(const std::string& text) {
    std::vector<std::string> items;
    CQVXOperateString().StringToArray(text, &items);
    CQVXStringArray out;
    // The text is split before conversion because the network form exists for a single path, not
    // for the list as a whole.
    for (const std::string& item : items) out.Add(NetworkForm(item));
    return out;
}

// The temporary folder with its trailing separator.
std::string TempFolderWithSeparator() {
    std::string folder = platform::fs::TempFolder();
    // A folder /tmp becomes /tmp/, one that already ends in a slash stays as it is, and an empty
    // one becomes the root.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// A keyword entry: name and alias from the system's definition of the
// identifier. An identifier the system does not define is left out: the
// documents could not name it.
void AddKeywordEntry(CQVXDataMap* map, CQVXOOpKeywordArray& array, CQVXOOpKeyword& keyword,
                     const std::string& id, const std::string& value) {
    CQVXDocKeyword* def = map ? map->GetDocKeyword(id) : nullptr;
    if (!def) return;
    // Callers pass the same keyword object for a whole series of entries. All four fields are set
    // on each use, so no text of the previous entry remains in them.
    keyword.SetKeywordID(id);
    keyword.SetKeywordName(def->GetKeyword());
    keyword.SetKeywordAlias(def->GetAlias());
    keyword.SetKeywordValue(value);
    array.Add(keyword, true);
}

uint32_t Kind(int stringId) {
    // The kind numbers are kept as text in the string table. Text that does not start with a
    // number gives 0.
    return static_cast<uint32_t>(std::atol(QVXFileLinkString(stringId).c_str()));
}

bool IsKind(uint32_t kind, std::initializer_list<int> ids) {
    for (int id : ids)
        if (Kind(id) == kind) return true;
    return false;
}

// Output options of a document without a definition of its own.
CQVXEachOutOp& DefaultEachOutOp() {
    // One shared object serves all documents without options of their own. It is handed out by a
    // non-const reference, so callers must only read it: a change would show up in every later
    // use.
    static CQVXEachOutOp defaults;
    return defaults;
}

CQVXEachOutOp& EachOutOpOf(CQVXDocument* doc) {
    CQVXEachOutOp* each = doc ? doc->GetEachOutOp() : nullptr;
    return each ? *each : DefaultEachOutOp();
}

}  // namespace

CQVXDocumentLastPage::CQVXDocumentLastPage() = default;

CQVXDocumentLastPage::~CQVXDocumentLastPage() {
    if (m_pConvertJPInf) m_pConvertJPInf->RemoveAllRule();
}

// Info and Request both reach through the application object without testing it, so this page
// needs the application to exist for as long as it is used.
CQVXOutInfomation& CQVXDocumentLastPage::Info() const {
    return CQVFILELINKApp::GetApp()->m_OutInfo;
}

CQVXOOpOption& CQVXDocumentLastPage::Request() const {
    return CQVFILELINKApp::GetApp()->m_OutputOption;
}

int CQVXDocumentLastPage::OnWizardFinish() {
    CQVXOutInfomation& info = Info();
    // Without a system there is no data map. The builders accept null here and leave out the
    // keywords, titles and templates that depend on it.
    CQVXDataMap* map = info.m_pSysManage ? info.m_pSysManage->GetDataMap() : nullptr;
    MakeCommonInf();
    MakeOutSystemStructInf(map);
    MakeDocTableMap(map);
    MakeExtractInf();
    MakeOutCommonInf(map);
    MakeOutDocInfMap(map);
    // One family part is built per run, except that MakeOutSpcInf also builds the list part for a
    // delivery run.
    switch (info.m_nDocFamily) {
        case 1: MakeOutSpcInf(); break;
        case 2: MakeOutListInf(); break;
        case 3: MakeOutCrossInf(); break;
        default: break;
    }
    // The output information is passed on only now, after the structure, common, settings and
    // family parts have been stored in it.
    Request().SetOutputInf(m_OutputInf);
    // Investigation documents, family 3, get neither a comment part nor a name conversion part
    // from here.
    if (info.m_nDocFamily == 1 || info.m_nDocFamily == 2) {
        MakeCommentInf();
        MakeConvertJPInf();
    }
    return 1;
}

void CQVXDocumentLastPage::MakeCommonInf() {
    CQVXOutInfomation& info = Info();
    CQVXSysManage* sys = info.m_pSysManage;
    CQVXOOpCommonInf common;
    // These two pointers belong to the system's data and are used again for the main programs,
    // common sources and template folders. They are set anew on each run, to null when there is no
    // system.
    m_pSysOption = sys ? sys->GetSysOption() : nullptr;
    m_pSysOpEnvironment = m_pSysOption ? m_pSysOption->GetSysOpEnvironment() : nullptr;

    std::string work = m_pSysOpEnvironment ? m_pSysOpEnvironment->GetWorkFolder() : std::string();
    // An empty work folder in the system falls back to the temporary folder, so the request does
    // not carry an empty one.
    if (work.empty()) work = TempFolderWithSeparator();
    common.SetWorkFolder(NetworkForm(work));
    const std::string vkad = m_pSysOpEnvironment ? m_pSysOpEnvironment->GetVkadFolder() : std::string();
    if (!vkad.empty()) common.SetVkadFolder(NetworkForm(vkad));
    if (sys) common.SetPlatForm(sys->GetPlatForm());
    common.SetToolName(m_RegAccess.GetProductName());
    if (CQVXLocalMachine* machine = m_RegAccess.ReadLocalMachine()) {
        common.SetVersion(machine->GetVersionLevel());
        // The template folder is kept in a member because the cover and document settings need it
        // later to find their templates.
        m_strTemplateDir = machine->GetTemplateDir();
    }
    common.SetProcType(info.m_nProcType);
    common.SetDBType(info.m_nDbCreate);

    std::string plain, utf32;
    // The marker as spelled, at the very start too.
    if (CQVXSysOpSourceExt* ext = m_pSysOption ? m_pSysOption->GetSysOpSourceExt() : nullptr)
        QVXSplitUTF32(ext->GetPrintDefExt(), plain, utf32, false, true);
    // Only the UTF-32 half of the split goes into the request; the plain half is not used here.
    // Without a source extension setting an empty text is sent.
    common.SetUTF32PrintDefExt(utf32);
    Request().SetCommonInf(common);
}

void CQVXDocumentLastPage::MakeStructNode(CQVXDataMap* map, CQVXSysStruct& node,
                                          CQVXOOpOutSystemStruct& out) const {
    out.SetFolder(NetworkList(node.GetLinkDbSource()));
    CQVXOOpKeywordArray keywords;
    CQVXOOpKeyword keyword;
    // The node itself says under which identifiers its id, name and outline are entered. If the
    // system does not define one of them, AddKeywordEntry drops that entry and the others still go
    // in.
    AddKeywordEntry(map, keywords, keyword, node.GetIdKeyword(), node.GetId());
    AddKeywordEntry(map, keywords, keyword, node.GetNameKeyword(), node.GetName());
    AddKeywordEntry(map, keywords, keyword, node.GetOutlineKeyword(), node.GetOutline());
    // A node of the request is named by its identifier, not its display name.
    out.SetName(node.GetId());
    for (const auto& user : *node.GetAllSysUserInfo())
        if (user) AddKeywordEntry(map, keywords, keyword, user->GetDocKeyword(), user->GetValue());
    // The request counts structure levels from one higher than the system does: a node of level 0
    // is sent as kind 1, one of level 2 as kind 3.
    out.SetStructKind(static_cast<uint8_t>(node.GetLevel() + 1));
    out.SetKeywords(keywords);
}

void CQVXDocumentLastPage::MakeOutSystemStructInf(CQVXDataMap* map) {
    CQVXOutInfomation& info = Info();
    CQVXSysManage* sys = info.m_pSysManage;
    CQVXOOpOutSystemStructInf part;
    CQVXSysStruct* root = sys ? sys->GetSysStruct() : nullptr;
    if (root) {
        CQVXSysStruct* link = sys->GetSysStructDb(info.m_strDatabase);
        // A database that is linked to no node counts as linked to the root, so the request always
        // names a link when there is a structure.
        if (!link) link = root;
        // The link level is shifted by one just as MakeStructNode does for the nodes, so that both
        // use the same numbering.
        part.SetDBLinkKind(static_cast<uint8_t>(link->GetLevel() + 1));
        part.SetDBLink(link->GetId());

        CQVXOOpOutSystemStruct system;
        MakeStructNode(map, *root, system);
        part.AddSystem(system, 0);
        // The tree is walked to a fixed depth: the root is the system, its children are subsystems
        // and their children processes. Nodes below that are not sent.
        for (const auto& sub : *root->GetAllLow()) {
            if (!sub) continue;
            CQVXOOpOutSystemStruct subsystem;
            MakeStructNode(map, *sub, subsystem);
            part.AddSubSystem(subsystem, 0);
            for (const auto& proc : *sub->GetAllLow()) {
                if (!proc) continue;
                CQVXOOpOutSystemStruct process;
                MakeStructNode(map, *proc, process);
                // A process is filed under the id of its subsystem, which has been added just
                // before.
                part.AddProcess(sub->GetId(), process);
            }
        }
    }
    // Without a structure root the part is still set, with nothing filled in.
    m_OutputInf.SetSystemStructInf(part);
}

void CQVXDocumentLastPage::MakeExtractInf() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXOutInfomation& info = Info();
    CQVXOOpExtractInf part;
    part.SetDBFileName(NetworkForm(info.m_strDatabase));

    const bool family12 = info.m_nDocFamily == 1 || info.m_nDocFamily == 2;
    if (info.m_bExternalMainProgram && (info.m_nOutputMethod == 1 || info.m_nDocFamily == 2)) {
        // The base list has one of two sources. A start from the main program takes the record's
        // list, such as the one the confirmation dialog leaves there; any other start takes the
        // system's main-program option, if it has one.
        const std::vector<std::string>* base = nullptr;
        if (app->m_bFromMain) {
            base = info.m_pMainProgramList;
        } else if (m_pSysOption && m_pSysOption->GetSysOpMainProgram()) {
            base = m_pSysOption->GetSysOpMainProgram()->GetMainSource();
        }
        // Without a list there is nothing to add.
        if (base)
            for (const std::string& program : *base) part.AppendMainProgram(NetworkForm(program));
        for (const std::string& program : info.m_MainProgramsExtra) part.AppendMainProgram(program);
    }
    // Bit 1 is always sent, bit 2 is sent when present and the rest is dropped. A language value
    // of 2 becomes 3, 7 also becomes 3, and 4 becomes 1.
    part.SetSupportLang(static_cast<uint8_t>((info.m_nLanguage & 2) | 1));
    part.SetNohinAllOut(info.m_bDeliveryAllAssets);
    part.SetNohinMainList(info.m_MainProgramsChosen);

    if (family12) {
        // The numbering differs between record and request: methods 1 and 2 keep their number,
        // while 4 is sent as style 3. Another method leaves the style unset.
        switch (info.m_nOutputMethod) {
            case 1: part.SetOuputStyle(1); break;
            case 2: part.SetOuputStyle(2); break;
            case 4: part.SetOuputStyle(3); break;
            default: break;
        }
        // The main type and file type narrow down a single-format run; a delivery run sends
        // neither.
        if (info.m_nOutputMethod != 1) {
            part.SetMainType(info.m_nMainType);
            // Kinds 1 to 4 go over unchanged, while 0x30 is sent as 0x18 and 8 as 0x20. For any
            // other kind the file type is not set.
            switch (info.m_nAssetKind) {
                case 1: part.SetFileType(1); break;
                case 2: part.SetFileType(2); break;
                case 3: part.SetFileType(3); break;
                case 4: part.SetFileType(4); break;
                case 0x30: part.SetFileType(0x18); break;
                case 8: part.SetFileType(0x20); break;
                default: break;
            }
        }
    }
    if (info.m_nOutputMethod == 4) {
        CQVXStringArray sources;
        for (std::string& source : info.m_SelectedSources) {
            // The converted path is also written back, so the record holds the network form of its
            // sources after this step.
            source = NetworkForm(source);
            sources.Add(source);
        }
        part.AddResource(sources);
    }

    // Run kind 5 takes the common sources from the batch strings alone. Other runs take them from
    // the system's options, and only from the sets that are switched on.
    if (info.m_nRunKind == 5) {
        if (platform::text::EqualsNoCase(info.m_strBatchComModule, "ON")) {
            // A wild card wins over a folder. Kind 1 means the list holds folders and kind 2 that
            // it holds wild cards, so the kind and the text chosen below must agree.
            const bool byFolder = info.m_strBatchComModuleWildCard.empty();
            part.SetModCommonKind(byFolder ? 1 : 2);
            part.AddModCommonResource(
                NetworkList(byFolder ? info.m_strBatchComModuleFolder : info.m_strBatchComModuleWildCard));
            // The target text 1 switches the output of all modules off; every other text, the
            // empty one included, switches it on.
            part.SetModCommonOutputAll(info.m_strBatchComModuleTarget == "1" ? 0 : 1);
        }
        if (platform::text::EqualsNoCase(info.m_strBatchComArea, "ON")) {
            const bool byFolder = info.m_strBatchComAreaWildCard.empty();
            part.SetCpyCommonKind(byFolder ? 1 : 2);
            part.AddCpyCommonResource(
                NetworkList(byFolder ? info.m_strBatchComAreaFolder : info.m_strBatchComAreaWildCard));
        }
    } else if (CQVXSysOpCommonSource* common =
                   m_pSysOption ? m_pSysOption->GetSysOpCommonSource() : nullptr) {
        CQVXSysOpComSourceSet* modules = common->GetComModuleSource();
        if (modules && modules->GetSetFlag() == 1) {
            const uint8_t kind = modules->GetHowtoFlag();
            part.SetModCommonKind(kind);
            // The stored kind decides which text goes along with it: 1 takes the folder list,
            // anything else the wild cards.
            part.AddModCommonResource(NetworkList(kind == 1 ? modules->GetFolder() : modules->GetWildCard()));
            // Only bit 2 of the extract flag counts, moved down to 0 or 1: a flag of 3 gives 1,
            // and a flag of 1 gives 0.
            part.SetModCommonOutputAll((modules->GetExtractFlag() & 2) >> 1);
        }
        CQVXSysOpComSourceSet* areas = common->GetComAreaSource();
        if (areas && areas->GetSetFlag() == 1) {
            const uint8_t kind = areas->GetHowtoFlag();
            part.SetCpyCommonKind(kind);
            part.AddCpyCommonResource(NetworkList(kind == 1 ? areas->GetFolder() : areas->GetWildCard()));
        }
    }
    Request().SetExtractInf(part);
}

// ---- document table ----

void CQVXDocumentLastPage::AddCoverCategory(CQVXDataMap* map, CQVXOOpDocTableMap& table) {
    CQVXOutInfomation& info = Info();
    CQVXDataLink* design = map ? map->GetDocTypeLink(1) : nullptr;
    if (!design) return;
    // The pass number, 1 or 2, stands where CollectDeliveryLists passes the main type, and the 8
    // below stands in place of the output method. The caller must have set m_nCreatePass before.
    const uint8_t pass = static_cast<uint8_t>(m_nCreatePass);
    for (const auto& catNode : *design->GetAllLow()) {
        if (!catNode) continue;
        CQVXDocCategory* category = map->GetDocCategory(catNode->GetKey());
        if (!category ||
            !category->IsType(1, 8, pass, info.m_nAssetKind, info.m_nLanguage, info.m_nCommonSource))
            continue;
        CQVXOOpDocArray kinds;
        for (const auto& docNode : *catNode->GetAllLow()) {
            if (!docNode) continue;
            CQVXDocument* doc = map->GetDocument(docNode->GetKey());
            if (doc && doc->IsType(1, 8, pass, info.m_nAssetKind, info.m_nLanguage, info.m_nCommonSource))
                kinds.Add(docNode->GetKeyNo());
        }
        if (!kinds.empty()) table.AddDocumentKind(category->GetCategoryNo(), kinds);
        // The search ends at the first category that matches the pass, even when none of its
        // documents does; in that case nothing is added to the table.
        return;
    }
}

void CQVXDocumentLastPage::CollectDeliveryLists(CQVXDataMap* map, const std::string& categoryName) {
    CQVXOutInfomation& info = Info();
    // These two arrays hold the result for one category at a time, so they are emptied before any
    // early return; otherwise the caller would see the lists of the category before.
    m_arCategoryListKinds.clear();
    m_arCategoryListNames.clear();
    CQVXDataLink* lists = map ? map->GetDocTypeLink(2) : nullptr;
    // The list category is looked up under the name of the output category being built. Where no
    // list category has that name there are no lists to add.
    CQVXDataLink* catNode = lists ? lists->GetLow(categoryName) : nullptr;
    if (!catNode) return;
    for (const auto& docNode : *catNode->GetAllLow()) {
        if (!docNode) continue;
        CQVXDocument* doc = map->GetDocument(docNode->GetKey());
        if (doc && doc->IsType(2, info.m_nOutputMethod, info.m_nMainType, info.m_nAssetKind, info.m_nLanguage,
                               info.m_nCommonSource)) {
            // Kind and name are pushed together, since readers pair the two arrays by index.
            m_arCategoryListKinds.push_back(docNode->GetKeyNo());
            m_arCategoryListNames.push_back(docNode->GetKey());
        }
    }
}

int CQVXDocumentLastPage::MakeDocTableMap(CQVXDataMap* map) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXOutInfomation& info = Info();
    // Product type 4 writes single-format HTML design documents as a
    // delivery set with a cover.
    if (app->m_nProductType == 4 && info.m_nOutputMethod == 2 && info.m_nOutputType == 4 &&
        info.m_nDocFamily == 1) {
        // The change is made in the record itself, so that the builders running after this one,
        // such as MakeExtractInf and MakeOutDocInfMap, also treat the run as a delivery set.
        info.m_nOutputMethod = 1;
        info.m_bCover = 1;
    }
    CQVXOOpDocTableMap table;
    if ((info.m_nOutputType == 4 && info.m_nOutputMethod == 1) || info.m_bCover == 1) {
        // The loop counter is a member because AddCoverCategory reads the pass from it. It goes
        // back to 0 afterwards, so no pass number is left behind.
        for (m_nCreatePass = 1; m_nCreatePass <= 2; ++m_nCreatePass) AddCoverCategory(map, table);
        m_nCreatePass = 0;
    }
    // This has to be worked out after the change above, which can turn a single-format run into a
    // delivery run.
    const bool deliveryHtml = info.m_nOutputType == 4 && info.m_nOutputMethod == 1;
    for (const auto& cat : *info.m_OutputCatList) {
        CQVXOOpDocArray kinds;
        for (const auto& doc : cat->m_Documents) kinds.Add(doc->m_nNumber);
        if (deliveryHtml) {
            CollectDeliveryLists(map, cat->m_strName);
            for (size_t i = 0; i < m_arCategoryListKinds.size(); ++i) {
                const uint32_t kind = m_arCategoryListKinds[i];
                // A list the user has already chosen is not added twice. With chosen kinds 12 and
                // 15 and delivery lists 15 and 18, the category gets 12, 15 and 18, and only 18 is
                // noted as an extra list.
                bool known = false;
                for (uint32_t k : kinds) known = known || k == kind;
                if (known) continue;
                kinds.Add(kind);
                // The extra lists are not in m_OutputCatList, so they are remembered here with
                // their names for MakeOutDocInfMap to create their settings.
                m_arDeliveryListKinds.push_back(kind);
                m_arDeliveryListNames.push_back(m_arCategoryListNames[i]);
            }
        }
        // A category that cannot be added stops the build with 0, before the table is set on the
        // request.
        if (!table.AddDocumentKind(cat->m_nNumber, kinds)) return 0;
    }
    Request().SetDocTableMap(table);
    return 1;
}

// ---- per-document settings ----

int CQVXDocumentLastPage::FindCoverDocument(CQVXDataMap* map, std::string& name, uint32_t& kind) {
    CQVXOutInfomation& info = Info();
    CQVXDataLink* design = map ? map->GetDocTypeLink(1) : nullptr;
    // The cover category is found by its fixed name from the string table, and its first document
    // that fits the current pass is taken. When the result is 0, name and kind are left as the
    // caller had them.
    CQVXDataLink* cover = design ? design->GetLow(QVXFileLinkString(IDS_FLK_COVER_CATEGORY)) : nullptr;
    if (!cover) return 0;
    const uint8_t pass = static_cast<uint8_t>(m_nCreatePass);
    for (const auto& docNode : *cover->GetAllLow()) {
        if (!docNode) continue;
        CQVXDocument* doc = map->GetDocument(docNode->GetKey());
        if (doc && doc->IsType(1, 8, pass, info.m_nAssetKind, info.m_nLanguage, info.m_nCommonSource)) {
            name = docNode->GetKey();
            kind = docNode->GetKeyNo();
            return 1;
        }
    }
    return 0;
}

void CQVXDocumentLastPage::AddCoverDocInf(CQVXDataMap* map, CQVXOOpOutDocInfMap& settings) {
    std::string name;
    uint32_t kind = 0;
    if (!FindCoverDocument(map, name, kind)) return;
    CQVXOOpOutDocInf setting;
    CQVXOOpKeyword title;
    // The map needs no null test from here on, because FindCoverDocument finds nothing without
    // one.
    if (CQVXDocKeyword* def = map->GetDocTitleKeyword()) {
        title.SetKeywordID(def->GetKeywordId());
        title.SetKeywordName(def->GetKeyword());
        title.SetKeywordAlias(def->GetAlias());
        title.SetKeywordValue(name);
        setting.SetTitleKeyword(title);
    }
    const std::string systemTemplates = m_pSysOpEnvironment ? m_pSysOpEnvironment->GetTemplateFolder() : "";
    setting.SetTemplate(NetworkForm(map->GetDocTemplatePath(name, m_strTemplateDir, systemTemplates)));
    settings.AddDocInf(kind, &setting);
}

// The class created here decides which branch of FillDocInf applies later, so a new kind with its
// own settings needs an entry in both methods. A kind that matches none of the tests gets the
// plain setting, which has no options of its own.
std::unique_ptr<CQVXOOpOutDocInf> CQVXDocumentLastPage::CreateDocInf(uint32_t kind) const {
    if (IsKind(kind, {IDS_FLK_KIND_SECTION, IDS_FLK_KIND_SECTION2}))
        return std::make_unique<CQVXOOpOutDocInfSec>();
    if (IsKind(kind, {IDS_FLK_KIND_MODULE_STRUCT, IDS_FLK_KIND_MODULE_LIST}))
        return std::make_unique<CQVXOOpOutDocInfMod>();
    if (IsKind(kind, {IDS_FLK_KIND_SCREEN_LAYOUT, IDS_FLK_KIND_FORM_LAYOUT}))
        return std::make_unique<CQVXOOpOutDocInfLay>();
    if (IsKind(kind, {IDS_FLK_KIND_SCREEN_ITEM, IDS_FLK_KIND_FORM_ITEM}))
        return std::make_unique<CQVXOOpOutDocInfItemExp>();
    if (IsKind(kind, {IDS_FLK_KIND_CLASS_DEF, IDS_FLK_KIND_CLASS_LIST}))
        return std::make_unique<CQVXOOpOutDocInfClass>();
    if (IsKind(kind, {IDS_FLK_KIND_FILE_AREA, IDS_FLK_KIND_FILE_LIST}))
        return std::make_unique<CQVXOOpOutDocInfFile>();
    if (IsKind(kind, {IDS_FLK_KIND_PROGRAM_LIST})) return std::make_unique<CQVXOOpOutDocInfPrgList>();
    if (IsKind(kind, {IDS_FLK_KIND_COPY_LIST})) return std::make_unique<CQVXOOpOutDocInfCpyList>();
    if (IsKind(kind, {IDS_FLK_KIND_DATAITEM_PRG, IDS_FLK_KIND_DATAITEM_CLASS}))
        return std::make_unique<CQVXOOpOutDocInfDataItemCross>();
    if (IsKind(kind, {IDS_FLK_KIND_COPY_PRG, IDS_FLK_KIND_COPY_CLASS}))
        return std::make_unique<CQVXOOpOutDocInfCopyCross>();
    if (IsKind(kind, {IDS_FLK_KIND_FILE_PRG, IDS_FLK_KIND_FILE_CLASS}))
        return std::make_unique<CQVXOOpOutDocInfFileCross>();
    if (IsKind(kind, {IDS_FLK_KIND_GUI_FORM, IDS_FLK_KIND_GUI_FORM_LIST}))
        return std::make_unique<CQVXOOpOutDocInfForm>();
    if (IsKind(kind, {IDS_FLK_KIND_RECLAY_COPY, IDS_FLK_KIND_RECLAY_FILE, IDS_FLK_KIND_RECLAY_SCREEN}))
        return std::make_unique<CQVXOOpOutDocInfRecLay>();
    return std::make_unique<CQVXOOpOutDocInf>();
}

std::string CQVXDocumentLastPage::GetDefaultMediaFile() {
    CQVXLocalMachine* machine = m_RegAccess.ReadLocalMachine();
    const std::string folder = machine ? machine->GetDefaultDir() : std::string();
    // Without machine settings the folder is empty and the result is the file name with a leading
    // slash.
    return folder + "/" + QVXFileLinkString(IDS_FLK_MEDIA_FILE);
}

int CQVXDocumentLastPage::FillDocInf(CQVXDataMap* map, CQVXOOpOutDocInf& setting, uint32_t kind,
                                     const std::string& name) {
    CQVXOutInfomation& info = Info();
    // In the list family several options come from the record, where the option dialogs store
    // them. In the other families they come from the system's definition of the document.
    const bool lists = info.m_nDocFamily == 2;
    // EachOutOpOf falls back to the shared defaults, so the options can be read below even when
    // the map or the document is missing.
    CQVXEachOutOp& each = EachOutOpOf(map ? map->GetDocument(name) : nullptr);
    const int32_t flag = static_cast<int32_t>(each.GetOutputFlag());

    // The first cast that succeeds decides. A setting class derived from one that is tested
    // earlier would end up in the branch of its base, so it would have to be tested before it.
    if (auto* sec = dynamic_cast<CQVXOOpOutDocInfSec*>(&setting)) {
        sec->SetCallCondition(flag);
        sec->SetSectionMerge(static_cast<int32_t>(each.GetTogetherFlag()));
    } else if (auto* mod = dynamic_cast<CQVXOOpOutDocInfMod*>(&setting)) {
        mod->SetCommonFlag(lists ? info.m_bCommonModule : flag);
    } else if (auto* lay = dynamic_cast<CQVXOOpOutDocInfLay*>(&setting)) {
        lay->SetOvLayFolder(NetworkList(each.GetFolder()));
        lay->SetOvLayExtension(each.GetExt());
        std::string media = each.GetFile();
        if (media.empty()) media = GetDefaultMediaFile();
        lay->SetMediaFile(NetworkForm(media));
        lay->SetEditedImage(flag);
    } else if (auto* item = dynamic_cast<CQVXOOpOutDocInfItemExp*>(&setting)) {
        item->SetFixedLiteral(flag);
    } else if (auto* cls = dynamic_cast<CQVXOOpOutDocInfClass*>(&setting)) {
        cls->SetOutputKRBASE(lists ? info.m_bOutputKRBASE : flag);
    } else if (auto* file = dynamic_cast<CQVXOOpOutDocInfFile*>(&setting)) {
        if (lists) {
            file->SetOutputAllFiles(info.m_bFileListDisplayFiles);
            file->SetOutputIntensive(static_cast<uint32_t>(info.m_nFileListAggregate));
        } else {
            file->SetOutputAllFiles(flag);
            file->SetOutputIntensive(each.GetFileListIntensive());
        }
    } else if (auto* prg = dynamic_cast<CQVXOOpOutDocInfPrgList*>(&setting)) {
        // Outside the list family the record's own field is overwritten with the system's option
        // and then sent; the common-area option of the copy list is handled the same way.
        if (!lists) info.m_bMainProgramOnly = each.GetOutput() == 1 ? 1 : 0;
        prg->SetOutputProg(info.m_bMainProgramOnly);
    } else if (auto* cpy = dynamic_cast<CQVXOOpOutDocInfCpyList*>(&setting)) {
        if (!lists) info.m_bCommonArea = flag;
        cpy->SetOutputCommonAreaFlag(info.m_bCommonArea);
    } else if (auto* dataItem = dynamic_cast<CQVXOOpOutDocInfDataItemCross*>(&setting)) {
        dataItem->SetMergeType(info.m_nDataItemAggregate);
        // The work field starts from 0 so that bits of an earlier document do not remain, and then
        // takes the bits of both choices. Values of 1 and 2 would give 3.
        info.m_nExtractItemWork = 0;
        info.m_nExtractItemWork |= info.m_nDataItemRefer;
        info.m_nExtractItemWork |= info.m_nDataItemSet;
        dataItem->SetExtractItemType(info.m_nExtractItemWork);
    } else if (auto* copy = dynamic_cast<CQVXOOpOutDocInfCopyCross*>(&setting)) {
        // The selected copy kinds are combined into one bit set, with 0 for a kind that is not
        // selected. The values 1 and 4 would give 5.
        info.m_nCopyKindWork = 0;
        for (uint8_t kindBit :
             {info.m_nCopyKindCobol, info.m_nCopyKindFile, info.m_nCopyKindScreen, info.m_nCopyKindForm})
            if (kindBit != 0) info.m_nCopyKindWork |= kindBit;
        copy->SetCopyKind(info.m_nCopyKindWork);
    } else if (auto* fileCross = dynamic_cast<CQVXOOpOutDocInfFileCross*>(&setting)) {
        fileCross->SetMergeType(info.m_nFileAggregate);
        fileCross->SetOutputAllFiles(info.m_bFileDisplayFiles);
    } else if (auto* form = dynamic_cast<CQVXOOpOutDocInfForm*>(&setting)) {
        if (lists) {
            form->SetOutHvnOrZent(info.m_bFormCommonProc);
        } else {
            // One number carries two switches, bit 1 and bit 2. An output value of 2 gives 0 for
            // the first and 1 for the second, and 3 switches both on.
            const uint32_t output = each.GetOutput();
            form->SetOutComProcedure(static_cast<int32_t>(output & 1));
            form->SetOutHvnOrZent(static_cast<int32_t>((output & 2) >> 1));
            form->SetOutAllControl(flag);
        }
    } else if (auto* rec = dynamic_cast<CQVXOOpOutDocInfRecLay*>(&setting)) {
        if (!lists) {
            rec->SetOmitSameStep(flag);
            rec->SetOmitSameStepOccurs(static_cast<int32_t>(each.GetOccursFlag()));
            rec->SetDoubleLayoutType(each.GetOutput());
            rec->SetPageStep(each.GetNumstep());
            rec->SetStepLen(each.GetNumbyte());
            // The record layout of files takes two more options from another document, the
            // file-area one, so changing that document's options changes this one too.
            if (kind == Kind(IDS_FLK_KIND_RECLAY_FILE)) {
                CQVXEachOutOp& area =
                    EachOutOpOf(map ? map->GetDocument(Kind(IDS_FLK_KIND_FILE_AREA)) : nullptr);
                m_bFileAreaAllFiles = static_cast<int>(area.GetOutputFlag());
                rec->SetOutputAllFiles(m_bFileAreaAllFiles);
                rec->SetOutputIntensive(area.GetFileListIntensive());
            }
        }
    } else {
        // The plain setting has nothing to fill, which is reported as 0; AddOutDocInf goes on in
        // either case.
        return 0;
    }
    return 1;
}

void CQVXDocumentLastPage::MakeListDocKeywords(CQVXDataMap* map, CQVXOOpOutDocInf& setting,
                                               const std::string& name) {
    CQVXDataLink* lists = map ? map->GetDocTypeLink(2) : nullptr;
    if (!lists) return;
    for (const auto& catNode : *lists->GetAllLow()) {
        if (!catNode) continue;
        // The document is looked up by name in each list category in turn, and the search does not
        // stop at the first hit. Every category that holds it sets the keywords collected from its
        // own node.
        CQVXDataLink* docNode = catNode->GetLow(name);
        if (!docNode) continue;
        CQVXOOpKeywordArray keywords;
        CQVXOOpKeyword keyword;
        for (const auto& kwNode : *docNode->GetAllLow())
            if (kwNode) AddKeywordEntry(map, keywords, keyword, kwNode->GetKey(), "");
        setting.SetKeywords(keywords);
    }
}

void CQVXDocumentLastPage::AddOutDocInf(CQVXDataMap* map, CQVXOOpOutDocInfMap& settings, uint32_t kind,
                                        const std::string& name) {
    // The setting has to be created by kind first, since the title, keywords, template and options
    // below are all written into that object.
    std::unique_ptr<CQVXOOpOutDocInf> setting = CreateDocInf(kind);
    if (CQVXDocKeyword* def = map ? map->GetDocTitleKeyword() : nullptr) {
        CQVXOOpKeyword title;
        title.SetKeywordID(def->GetKeywordId());
        title.SetKeywordName(def->GetKeyword());
        title.SetKeywordAlias(def->GetAlias());
        title.SetKeywordValue(name);
        setting->SetTitleKeyword(title);
    }
    // The fifth digit from the right tells the list documents apart: for 20305 the division gives
    // 2, for 120305 it gives 12 and the remainder 2. Only those get keywords from the list tree.
    if (kind / 10000 % 10 == 2) MakeListDocKeywords(map, *setting, name);
    std::string systemTemplates = m_pSysOpEnvironment ? m_pSysOpEnvironment->GetTemplateFolder() : "";
    // When the system has no template folder, the temporary folder takes its place in the template
    // search.
    if (systemTemplates.empty()) systemTemplates = TempFolderWithSeparator();
    if (map)
        setting->SetTemplate(NetworkForm(map->GetDocTemplatePath(name, m_strTemplateDir, systemTemplates)));
    FillDocInf(map, *setting, kind, name);
    settings.AddDocInf(kind, setting.get());
}

void CQVXDocumentLastPage::MakeOutDocInfMap(CQVXDataMap* map) {
    CQVXOutInfomation& info = Info();
    CQVXOOpOutDocInfMap settings;
    if (info.m_nOutputMethod == 1 && (info.m_nOutputType == 4 || info.m_bCover == 1)) {
        // The cover passes are the same two as in MakeDocTableMap, so that the cover documents
        // found for a pass also get their settings.
        for (m_nCreatePass = 1; m_nCreatePass <= 2; ++m_nCreatePass) AddCoverDocInf(map, settings);
        m_nCreatePass = 0;
    }
    for (const auto& cat : *info.m_OutputCatList)
        for (const auto& doc : cat->m_Documents) AddOutDocInf(map, settings, doc->m_nNumber, doc->m_strName);
    // These are the lists that MakeDocTableMap added beyond the user's choice, which is why that
    // method must have run before.
    if (info.m_nOutputType == 4)
        for (size_t i = 0; i < m_arDeliveryListKinds.size() && i < m_arDeliveryListNames.size(); ++i)
            AddOutDocInf(map, settings, m_arDeliveryListKinds[i], m_arDeliveryListNames[i]);
    // MakeDocTableMap only appends to the delivery arrays. Without clearing them here, finishing
    // again would send the extra lists of the earlier run as well.
    m_arDeliveryListKinds.clear();
    m_arDeliveryListNames.clear();
    m_arCategoryListKinds.clear();
    m_arCategoryListNames.clear();
    m_OutputInf.SetDocInfMap(settings);
}

// ---- output parts ----

void CQVXDocumentLastPage::MakeOutCommonInf(CQVXDataMap* map) {
    CQVXOutInfomation& info = Info();
    CQVXOOpOutCommonInf part;
    part.SetTargetResource(info.m_nTargetResource);
    // The storage style follows from the family, 2 for design documents and 1 for the rest, and is
    // also kept in the record.
    info.m_nStorageStyle = info.m_nDocFamily == 1 ? 2 : 1;
    part.SetStorageStyle(info.m_nStorageStyle);
    part.SetStorage(NetworkForm(info.m_strStorageFolder));
    CQVXOOpKeywordArray keywords;
    CQVXOOpKeyword keyword;
    // Without the definition no common keyword is sent.
    if (CQVXDocKeyword* def = map ? map->GetDocDateKeyword() : nullptr)
        AddKeywordEntry(map, keywords, keyword, def->GetKeywordId(), "");
    part.SetKeywords(keywords);
    CQVXOOpIdentiferArray identifers;
    for (const auto& [key, op] : info.m_IdentiferMap) {
        // A key without an object has no names to send and is passed over.
        if (!op) continue;
        CQVXOOpIdentifer ident;
        ident.SetProgramName(op->GetProgramName());
        ident.SetIdentName(op->GetIdentName());
        ident.SetSubPrgName(op->GetSubPrgName());
        identifers.Add(ident, true);
    }
    part.SetIdentifer(identifers);
    m_OutputInf.SetCommonInf(part);
}

void CQVXDocumentLastPage::MakeOutSpcInf() {
    CQVXOutInfomation& info = Info();
    CQVXOOpOutSpcInf part;
    part.SetOutputType(info.m_nOutputType);
    // The request knows 1 and 2 here. A record value of 1 stays 1, and everything else, 0
    // included, becomes 2.
    part.SetOutFileNameOp(info.m_nFileNameOut == 1 ? 1 : 2);
    part.SetOutCopyNameOp(info.m_nCopyNameOut == 1 ? 1 : 2);
    part.SetTitleTexture(info.m_bTitleShading);
    part.SetDataItemStyle(1);
    m_OutputInf.SetSpcInf(part);
    // A delivery set can contain lists besides the design documents, so it needs the list part
    // too.
    if (info.m_nOutputMethod == 1) MakeOutListInf();
}

void CQVXDocumentLastPage::MakeOutListInf() {
    CQVXOutInfomation& info = Info();
    CQVXOOpOutListInf part;
    // The office type selects the value of the output type, 5 for type 1 and else 1. It is used
    // unless a delivery run has output type 4, which the lists then share.
    const uint8_t excel = info.m_nOfficeType == 1 ? 5 : 1;
    if (info.m_nOutputMethod == 1 && info.m_nOutputType == 4)
        part.SetOutputType(4);
    else
        part.SetOutputType(excel);
    part.SetOutFileNameOp(info.m_nFileNameOut == 1 ? 1 : 2);
    part.SetOutCopyNameOp(info.m_nCopyNameOut == 1 ? 1 : 2);
    part.SetTitleTexture(info.m_bTitleShading);
    part.SetLineTexture(info.m_bLineShading);
    part.SetBorder(info.m_bRuledLine);
    m_OutputInf.SetListInf(part);
}

void CQVXDocumentLastPage::MakeOutCrossInf() {
    CQVXOutInfomation& info = Info();
    CQVXOOpOutCrossInf part;
    part.SetOutputType(info.m_nOutputType);
    part.SetOutFileNameOp(1, info.m_nTargetFileNameOut);
    part.SetOutFileNameOp(2, info.m_nCounterFileNameOut);
    part.SetOutCopyNameOp(1, info.m_nTargetCopyNameOut == 1 ? 1 : 2);
    part.SetOutCopyNameOp(2, info.m_nCounterCopyNameOut == 1 ? 1 : 2);
    // A line-number choice of 3 takes precedence; with any other choice the copy-expansion value
    // is sent. This is set for side 2, the counter side, only.
    part.SetOutLineNumOp(2, info.m_nCrossLineNumber == 3 ? 3 : info.m_nCrossCopyExpand);
    CQVXStringArray target, counter;
    for (const std::string& c : info.m_TargetConditions) target.Add(c);
    for (const std::string& c : info.m_CounterConditions) counter.Add(c);
    part.SetCondition(1, target);
    part.SetCondition(2, counter);
    part.SetOutputStyle(info.m_nCrossLayout);
    // The line and column limits count only when their switch is 1. Otherwise -1 is sent in place
    // of the number still stored in the record.
    part.SetMaxLine(info.m_bCsvLineLimit == 1 ? info.m_nCsvMaxLines : -1);
    part.SetMaxColumn(info.m_bCsvColumnLimit == 1 ? info.m_nCsvMaxColumns : -1);
    part.SetOutHeaderOp(info.m_bCsvHeader);
    m_OutputInf.SetCrossInf(part);
}

void CQVXDocumentLastPage::MakeCommentInf() {
    CQVXOutInfomation& info = Info();
    CQVXOOpCommentInf part;
    CQVXOOpKeywordArray keywords;
    // With comment output off, the rule files, folder and comment flag are left out. The
    // line-comment flag and an empty keyword list are still sent below.
    if (info.m_bCommentOutput != 0) {
        // The second argument tells the two rule files apart: 1 for the comment rules and 0 for
        // the other file. An empty name is not sent.
        if (!info.m_strCommentRuleFile.empty()) part.SetHFCommentRule(info.m_strCommentRuleFile, 1);
        if (!info.m_strHFRuleFile.empty()) part.SetHFCommentRule(info.m_strHFRuleFile, 0);
        if (!info.m_strCommentFolder.empty()) part.SetCommentFolder(info.m_strCommentFolder);
        part.SetCommentFlag(static_cast<uint8_t>(info.m_bCommentOutput));
        CQVXDataMap* map = info.m_pSysManage ? info.m_pSysManage->GetDataMap() : nullptr;
        if (map) {
            for (const auto& [key, def] : *map->GetAllDocKeyword()) {
                if (!def) continue;
                const uint8_t type = def->GetGetType();
                // Both ends of the range belong to it: types 5 and 15 are taken, 4 and 16 are not.
                if (type < 5 || type > 15) continue;
                CQVXOOpKeyword keyword;
                keyword.SetKeywordFrom(type);
                keyword.SetKeyword(def->GetKeywordId().c_str(), def->GetKeyword().c_str(),
                                   def->GetAlias().c_str(), "");
                // Type 8 is the one type sent with status 1. The status must be set before the
                // keyword is added to the list.
                keyword.SetKeywordStatus(type == 8 ? 1 : 0);
                keywords.Add(keyword, false);
            }
        }
    }
    part.SetLineCommentFlag(static_cast<uint8_t>(info.m_nLineCommentFlag));
    part.SetCommentKeyword(keywords);
    Request().SetCommentInf(part);
}

void CQVXDocumentLastPage::MakeConvertJPInf() {
    CQVXOutInfomation& info = Info();
    // The rules of an earlier run are removed before the object is replaced, as the destructor
    // does for the last one.
    if (m_pConvertJPInf) m_pConvertJPInf->RemoveAllRule();
    m_pConvertJPInf = std::make_unique<CQVXOOpConvertJPInf>();
    CQVXOOpConvertJPInf& part = *m_pConvertJPInf;
    part.SetOutputType(info.m_nJapaneseName);
    // The dictionary and the conversion rules go along only with the setting 2; for other settings
    // the part carries just the output type.
    if (info.m_nJapaneseName == 2) {
        if (!info.m_strDicFile.empty()) {
            part.AddDicName(info.m_strDicFile.c_str());
            part.AddDicType(info.m_nDicType);
        }
        CQVXSysOption* option = info.m_pSysManage ? info.m_pSysManage->GetSysOption() : nullptr;
        CQVXSysOpItemDicOpt* dic = option ? option->GetSysOpItemDicOpt() : nullptr;
        if (dic) {
            part.SetUseSameRule(static_cast<int32_t>(dic->GetSameRule()));
            part.SetConvTarget(dic->GetItemConv());
            part.SetSearchType(dic->GetComType());
            for (const auto& rule : dic->GetAllOpConvertRule()) {
                if (!rule) continue;
                CQVXOOpConvertJPRule out;
                out.SetTargetKind(rule->GetObjType());
                out.SetSeparateFlag(rule->GetConvMethodflg());
                out.SetCommonLen(rule->GetComCharnum());
                out.SetSepLen(rule->GetConvCharnum());
                const std::string delim = rule->GetDelimChar();
                // Only the first byte of the delimiter text is used. An empty text has no first
                // character, so the separator is then left unset.
                if (!delim.empty()) out.SetSepChar(delim[0]);
                out.SetKeepSepChar(static_cast<int32_t>(rule->GetDelimCharFlag()));
                part.AddRule(&out);
            }
        }
    }
    Request().SetConvertJPInf(part);
}
