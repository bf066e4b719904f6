// The engine's view of a request: life cycle and the queries of the run.
#include "request/CQVXRefOption.h"

#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXWildCard.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfCopyCross.h"
#include "request/CQVXOOpOutDocInfCpyList.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfItemExp.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutDocInfPrgList.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request/CQVXOOpOutDocInfSec.h"

namespace {

// Every query reads the attached request; asking without one is a caller's
// fault, reported rather than followed into a null pointer.
const CQVXOOpOption& Req(const CQVXOOpOption* p) {
    if (!p) throw platform::InvalidArgException();
    return *p;
}

bool IsOneOf(uint32_t kind, std::initializer_list<uint32_t> kinds) {
    for (uint32_t k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// REQ wraps the attached request in the null check, and OUTPUT goes through REQ, so queries
// written with either throw when nothing is attached. Both name m_pOption and therefore work only
// inside members of this class.
#define REQ Req(m_pOption)
#define OUTPUT REQ.GetOutputInf()

CQVXRefOption::CQVXRefOption() {
    InitModules();
}

// A copy gets a request of its own and deletes it later, even when the other view merely borrowed
// its request. If the other view has none, the copy holds a default request, so its queries answer
// instead of throwing. The unique_ptr keeps the new request from leaking if copying its contents
// throws.
CQVXRefOption::CQVXRefOption(const CQVXRefOption& other) {
    auto copy = std::make_unique<CQVXOOpOption>();
    if (other.m_pOption) *copy = *other.m_pOption;
    m_pOption = copy.release();
    m_bOwnOption = true;
    m_pDocKeyword = other.m_pDocKeyword;
    m_dwDocKind = other.m_dwDocKind;
    m_strMetaFileFolder = other.m_strMetaFileFolder;
}

CQVXRefOption& CQVXRefOption::operator=(const CQVXRefOption& other) {
    if (this == &other) return *this;
    // Copied before this view lets its own request go: the other view may
    // be looking at it.
    auto copy = std::make_unique<CQVXOOpOption>();
    if (other.m_pOption) *copy = *other.m_pOption;
    // By now the copy is complete, so an exception while copying leaves this view as it was.
    RemoveOption();
    m_pOption = copy.release();
    m_bOwnOption = true;
    m_pDocKeyword = other.m_pDocKeyword;
    m_dwDocKind = other.m_dwDocKind;
    m_strMetaFileFolder = other.m_strMetaFileFolder;
    // The cached comment answers were worked out from the request just dropped, so they are marked
    // unknown again.
    m_nUseComment[0] = m_nUseComment[1] = -1;
    return *this;
}

// A borrowed request outlives the view; RemoveOption deletes it only if the view made it.
CQVXRefOption::~CQVXRefOption() {
    RemoveOption();
    m_pDocKeyword = nullptr;
    m_dwDocKind = 0;
    InitModules();
    m_strMetaFileFolder.clear();
}

void CQVXRefOption::RemoveOption() {
    // Only a request made by copying a view is owned; one handed in through SetOption stays with
    // its caller. Clearing pointer and flag together leaves the view detached, so a second call
    // does nothing and the next query throws.
    if (m_bOwnOption) delete m_pOption;
    m_pOption = nullptr;
    m_bOwnOption = false;
}

// Attaches a request without taking ownership. Passing the pointer the view already owns keeps
// both the request and the ownership. Passing null detaches the view, after which queries on the
// request throw.
void CQVXRefOption::SetOption(CQVXOOpOption* request) {
    // A request this view made itself would be lost by the new pointer.
    if (m_bOwnOption && request != m_pOption) RemoveOption();
    m_pOption = request;
    // Needed even for the same pointer, since the comment settings inside the request may have
    // changed.
    m_nUseComment[0] = m_nUseComment[1] = -1;
}

void CQVXRefOption::InitModules() {
    m_nameCounts.clear();
}

void CQVXRefOption::SetErrorInf(CQVXErrorInf* error) {
    // Evaluated just for its null check, because the next line uses m_pOption directly. Without a
    // request this throws even when error is null; with one, a null error leaves the stored error
    // information alone.
    REQ;
    if (error) m_pOption->SetErrorInf(*error);
}

CQVXErrorInf CQVXRefOption::GetErrorInf() const {
    return REQ.GetErrorInf();
}

void CQVXRefOption::SetResource(const CQVXStringArray& resources) {
    // Edits a copy of the extraction settings and stores it back whole. Removing before adding
    // makes the new list replace the old one instead of extending it. The check in REQ also covers
    // the direct use of m_pOption below.
    CQVXOOpExtractInf extract = REQ.GetExtractInf();
    extract.RemoveResource();
    extract.AddResource(resources);
    m_pOption->SetExtractInf(extract);
}

// The plain queries from here on read the request at the moment of the call and keep nothing in
// the view, so a change to the request shows in the next answer. IsUseComment is the exception, as
// it remembers its result.
std::string CQVXRefOption::GetWorkFolder() const {
    return REQ.GetCommonInf().GetWorkFolder();
}
std::string CQVXRefOption::GetUTF32PrintDefExt() const {
    return REQ.GetCommonInf().GetUTF32PrintDefExt();
}
std::string CQVXRefOption::GetToolName() const {
    return REQ.GetCommonInf().GetToolName();
}
std::string CQVXRefOption::GetVersion() const {
    return REQ.GetCommonInf().GetVersion();
}
std::string CQVXRefOption::GetVkadFolder() const {
    return REQ.GetCommonInf().GetVkadFolder();
}
int CQVXRefOption::GetProcType() const {
    return REQ.GetCommonInf().GetProcType();
}
uint8_t CQVXRefOption::GetPlatForm() const {
    return REQ.GetCommonInf().GetPlatForm();
}
uint8_t CQVXRefOption::GetDBType() const {
    return REQ.GetCommonInf().GetDBType();
}

std::string CQVXRefOption::GetDBFileName() const {
    return REQ.GetExtractInf().GetDBFileName();
}
void CQVXRefOption::GetMainProgram(CQVXStringArray& out) const {
    REQ.GetExtractInf().GetMainProgram(out);
}
void CQVXRefOption::GetResource(CQVXStringArray& out) const {
    REQ.GetExtractInf().GetResource(out);
}
CQVXStringArray CQVXRefOption::GetNohinMainList() const {
    return REQ.GetExtractInf().GetNohinMainList();
}
int CQVXRefOption::IsNohinAllOut() const {
    return REQ.GetExtractInf().GetNohinAllOut();
}
int CQVXRefOption::IsModCommonOutputAll() const {
    return REQ.GetExtractInf().IsModCommonOutputAll();
}
uint8_t CQVXRefOption::GetSupportLang() const {
    return REQ.GetExtractInf().GetSupportLang();
}
uint8_t CQVXRefOption::GetOutputStyle() const {
    return REQ.GetExtractInf().GetOuputStyle();
}
uint8_t CQVXRefOption::GetMainType() const {
    return REQ.GetExtractInf().GetMainType();
}
uint8_t CQVXRefOption::GetFileType() const {
    return REQ.GetExtractInf().GetFileType();
}

bool CQVXRefOption::GetCommentFlag() const {
    // Exactly 1 means on; another nonzero value reads as off.
    return REQ.GetCommentInf().GetCommentFlag() == 1;
}
bool CQVXRefOption::IsUseLineComment() const {
    return REQ.GetCommentInf().GetLineCommentFlag() == 1;
}
std::string CQVXRefOption::GetCommentFolder() const {
    return REQ.GetCommentInf().GetCommentFolder();
}
std::string CQVXRefOption::GetCommentRuleFilename(int n) const {
    return REQ.GetCommentInf().GetHFCommentRule(n);
}
CQVXOOpKeywordArray CQVXRefOption::GetCommentKeyword(int origin) const {
    return REQ.GetCommentInf().GetCommentKeyword(origin);
}
CQVXOOpKeywordArray CQVXRefOption::GetAllCommentKeyword() const {
    return REQ.GetCommentInf().GetAllCommentKeyword();
}

// Tells whether comment rule n, 0 or 1, can be used: comments must be switched on, a rule file
// must be named and that file must exist. Other values of n give false without touching the cache.
bool CQVXRefOption::IsUseComment(int n) {
    if (n != 0 && n != 1) return false;
    int& cell = m_nUseComment[n];
    // The cell holds -1 for not yet asked, 0 for no and 1 for yes, so the file system is asked at
    // most once per rule. A rule file created after a 0 was stored goes unnoticed until SetOption
    // or an assignment resets the cell.
    if (cell == -1) {
        cell = 0;
        std::string rule = GetCommentRuleFilename(n);
        if (GetCommentFlag() && !rule.empty() && IsFileExist(rule)) cell = 1;
    }
    return cell == 1;
}

bool CQVXRefOption::IsConvertJP() const {
    return REQ.GetConvertJPInf().IsOutput();
}
bool CQVXRefOption::IsConvertJPTarget(uint32_t bits) const {
    // True when at least one of the given bits is set, not necessarily all of them. With a target
    // of 6, asking for 3 gives true because bit 2 is shared, while asking for 1 gives false.
    return (REQ.GetConvertJPInf().GetConvTarget() & bits) != 0;
}
uint8_t CQVXRefOption::GetConvertJPType() const {
    return REQ.GetConvertJPInf().GetOutputType();
}
uint8_t CQVXRefOption::GetRecLayConvertJPType() const {
    return REQ.GetConvertJPInf().GetRecLayOutputType();
}
int CQVXRefOption::GetDicNameNum() const {
    return REQ.GetConvertJPInf().GetDicNameNum();
}
std::string CQVXRefOption::GetDicName(int n) const {
    return REQ.GetConvertJPInf().GetDicName(n);
}
int CQVXRefOption::GetDicType(int n) const {
    return REQ.GetConvertJPInf().GetDicType(n);
}
uint8_t CQVXRefOption::GetDicSearchType() const {
    return REQ.GetConvertJPInf().GetSearchType();
}
int CQVXRefOption::IsUseSameRule() const {
    return REQ.GetConvertJPInf().IsUseSameRule();
}
CQVXOOpConvertJPRule* CQVXRefOption::GetConvertJPRule(uint32_t kind) const {
    return REQ.GetConvertJPInf().GetRule(kind);
}

int CQVXRefOption::GetCategoryCount() const {
    return REQ.GetDocTableMap().GetCategoryCount();
}
int CQVXRefOption::GetDocumentCount(uint32_t category) const {
    return REQ.GetDocTableMap().GetDocumentCount(category);
}
bool CQVXRefOption::GetDocumentKind(uint32_t category, CQVXOOpDocArray& out) const {
    return REQ.GetDocTableMap().GetDocumentKind(category, out) != 0;
}
uint32_t CQVXRefOption::GetDocumentKind(uint32_t category, int index) const {
    return REQ.GetDocTableMap().GetDocumentKind(category, index);
}
bool CQVXRefOption::IsRegistCategory(uint32_t category) const {
    return REQ.GetDocTableMap().IsRegistCategory(category) != 0;
}
bool CQVXRefOption::IsRegistDocument(uint32_t category, uint32_t kind) const {
    return REQ.GetDocTableMap().IsRegistDocument(category, kind) != 0;
}

std::string CQVXRefOption::GetStorage() const {
    return OUTPUT.GetCommonInf().GetStorage();
}
uint8_t CQVXRefOption::GetStorageStyle() const {
    return OUTPUT.GetCommonInf().GetStorageStyle();
}
uint8_t CQVXRefOption::GetTargetResource() const {
    return OUTPUT.GetCommonInf().GetTargetResource();
}
void CQVXRefOption::GetSystemCommonKeywords(CQVXOOpKeywordArray& out) const {
    // Replaces what out held; the other keyword queries with an out parameter do the same.
    out = OUTPUT.GetCommonInf().GetKeywords();
}
std::string CQVXRefOption::GetSubPrgName(const std::string& program, const std::string& identifier) const {
    return OUTPUT.GetCommonInf().GetSubPrgName(program, identifier);
}

uint8_t CQVXRefOption::GetOutputTypeSpc() const {
    return OUTPUT.GetSpcInf().GetOutputType();
}
uint8_t CQVXRefOption::GetOutFileNameOpSpc() const {
    return OUTPUT.GetSpcInf().GetOutFileNameOp();
}
uint8_t CQVXRefOption::GetOutCopyNameOpSpc() const {
    return OUTPUT.GetSpcInf().GetOutCopyNameOp();
}
uint8_t CQVXRefOption::GetDataItemStyleSpc() const {
    return OUTPUT.GetSpcInf().GetDataItemStyle();
}
int CQVXRefOption::IsTitleTextureSpc() const {
    return OUTPUT.GetSpcInf().IsTitleTexture();
}
uint8_t CQVXRefOption::GetOutputTypeLst() const {
    return OUTPUT.GetListInf().GetOutputType();
}
uint8_t CQVXRefOption::GetOutFileNameOpLst() const {
    return OUTPUT.GetListInf().GetOutFileNameOp();
}
uint8_t CQVXRefOption::GetOutCopyNameOpLst() const {
    return OUTPUT.GetListInf().GetOutCopyNameOp();
}
int CQVXRefOption::IsTitleTextureLst() const {
    return OUTPUT.GetListInf().IsTitleTexture();
}
int CQVXRefOption::IsLineTextureLst() const {
    return OUTPUT.GetListInf().IsLineTexture();
}
int CQVXRefOption::IsBorderLst() const {
    return OUTPUT.GetListInf().IsBorder();
}
uint8_t CQVXRefOption::GetOutputTypeCrs() const {
    return OUTPUT.GetCrossInf().GetOutputType();
}
uint8_t CQVXRefOption::GetOutputStyleCrs() const {
    return OUTPUT.GetCrossInf().GetOutputStyle();
}
int CQVXRefOption::GetMaxLineCrs() const {
    return OUTPUT.GetCrossInf().GetMaxLine();
}
int CQVXRefOption::GetMaxColumnCrs() const {
    return OUTPUT.GetCrossInf().GetMaxColumn();
}
int CQVXRefOption::IsPrtHeaderCrs() const {
    return OUTPUT.GetCrossInf().IsPrtHeader();
}
uint8_t CQVXRefOption::GetOutFileNameOpCrs(int v) const {
    return OUTPUT.GetCrossInf().GetOutFileNameOp(v);
}
uint8_t CQVXRefOption::GetOutCopyNameOpCrs(int v) const {
    return OUTPUT.GetCrossInf().GetOutCopyNameOp(v);
}
uint8_t CQVXRefOption::GetOutLineNumOpCrs(int v) const {
    return OUTPUT.GetCrossInf().GetOutLineNumOp(v);
}
const CQVXStringArray& CQVXRefOption::GetConditionCrs(int v) const {
    return OUTPUT.GetCrossInf().GetCondition(v);
}

std::string CQVXRefOption::GetDBLink() const {
    return OUTPUT.GetSystemStructInf().GetDBLink();
}
uint8_t CQVXRefOption::GetDBLinkKind() const {
    return OUTPUT.GetSystemStructInf().GetDBLinkKind();
}
std::string CQVXRefOption::GetSystemName() const {
    return OUTPUT.GetSystemStructInf().GetSystem().GetName();
}
int CQVXRefOption::GetSubSystemCount() const {
    return OUTPUT.GetSystemStructInf().GetSubSystemCount();
}
// The reference points into the attached request's own tree, so it must not be kept beyond the
// request or past a change to the list of subsystems.
const CQVXOOpOutSystemStruct& CQVXRefOption::GetSubSystemStruct(int i) const {
    return OUTPUT.GetSystemStructInf().GetSubSystem(i);
}

void CQVXRefOption::GetSystemKeywords(CQVXOOpKeywordArray& out) const {
    out = OUTPUT.GetSystemStructInf().GetSystem().GetKeywords();
}

void CQVXRefOption::GetSubSystemKeywords(const std::string& subsystem, CQVXOOpKeywordArray& out) const {
    const CQVXOOpOutSystemStruct* node = OUTPUT.GetSystemStructInf().GetSubSystemObject(subsystem);
    // An unknown subsystem empties out, so a caller reusing one array in a loop does not see the
    // keywords of the previous subsystem.
    out = node ? node->GetKeywords() : CQVXOOpKeywordArray();
}

void CQVXRefOption::GetProcessKeywords(const std::string& subsystem, const std::string& process,
                                       CQVXOOpKeywordArray& out) const {
    // Null when either name is missing; both are matched without regard to case.
    const CQVXOOpOutSystemStruct* node = OUTPUT.GetSystemStructInf().GetProcessObject(subsystem, process);
    out = node ? node->GetKeywords() : CQVXOOpKeywordArray();
}

namespace {

// Whether dir (with its trailing separator) is folder or lies below it.
bool FolderContains(const std::string& folder, const std::string& dir) {
    // An empty entry in a folder list matches nothing; it does not stand for every folder.
    if (folder.empty()) return false;
    std::string f;
    // The separator makes the comparison end at a whole folder name. Folder AB becomes AB plus
    // separator, three characters long; the directory ABC plus separator has C in third place and
    // does not match, while AB itself and folders below it do.
    AddLastSeparator(folder, f);
    return dir.size() >= f.size() &&
           platform::text::EqualsNoCase(std::string_view(dir).substr(0, f.size()), f);
}

bool NodeContains(const CQVXOOpOutSystemStruct& node, const std::string& dir) {
    // One matching folder is enough, and a node without folders contains nothing.
    for (const std::string& f : node.GetFolder())
        if (FolderContains(f, dir)) return true;
    return false;
}

// The first process of the subsystem with a folder holding dir, or -1.
int FindProcessOf(const CQVXOOpOutSystemStruct& sub, const std::string& dir) {
    for (int i = 0; i < sub.GetChildCount(); ++i)
        if (NodeContains(sub.GetChild(i), dir)) return i;
    return -1;
}

// Reduces a file path to its folder with the trailing separator, the form FolderContains expects.
// Without that separator, a file lying directly in a listed folder would give a string one
// character too short to match.
std::string FolderOf(const std::string& path) {
    std::string folder, dir;
    GetPathname(path, folder);
    AddLastSeparator(folder, dir);
    return dir;
}

}  // namespace

// Finds the subsystem and process a source file belongs to by comparing its folder with the
// folders of the structure. For a path that is not empty both results are written, and an empty
// string means no match at that level.
void CQVXRefOption::GetBelongSystem(const std::string& path, std::string& subsystem,
                                    std::string& process) const {
    // Both outputs keep their former values here, unlike the case of no match, which clears them.
    if (path.empty()) return;
    const CQVXOOpOutSystemStructInf& structure = OUTPUT.GetSystemStructInf();
    std::string dir = FolderOf(path);
    // With this kind the subsystem is settled by the link alone, even when the file lies outside
    // its folders; the folder decides just the process.
    if (structure.GetDBLinkKind() == 2) {
        const CQVXOOpOutSystemStruct* sub = structure.GetSubSystemObject(structure.GetDBLink());
        // A link to a subsystem the structure lacks: the link names it, no process.
        subsystem = sub ? sub->GetName() : structure.GetDBLink();
        // Cleared before the search, so the name stays empty if no process folder holds the file.
        process.clear();
        if (sub) {
            int p = FindProcessOf(*sub, dir);
            if (p >= 0) process = sub->GetChild(p).GetName();
        }
        return;
    }
    const CQVXOOpOutSystemStruct& root = structure.GetSystem();
    // The first hit in list order wins, not the deepest folder. If subsystem 0 lists folder A and
    // a process of subsystem 1 lists A's subfolder B, a file in B goes to subsystem 0 with no
    // process. Reordering the subsystems can therefore change the result.
    for (int s = 0; s < root.GetChildCount(); ++s) {
        const CQVXOOpOutSystemStruct& sub = root.GetChild(s);
        // Processes are tried before the subsystem's own folders. A process folder usually lies
        // below its subsystem's folder, so the reverse order would hide the process.
        int p = FindProcessOf(sub, dir);
        if (p >= 0) {
            subsystem = sub.GetName();
            process = sub.GetChild(p).GetName();
            return;
        }
        if (NodeContains(sub, dir)) {
            subsystem = sub.GetName();
            process.clear();
            return;
        }
    }
    // No folder matched, so both names are emptied and nothing from an earlier call is left.
    subsystem.clear();
    process.clear();
}

bool CQVXRefOption::IsCommonProgram(const std::string& name) const {
    const CQVXOOpExtractInf& extract = REQ.GetExtractInf();
    // The common resource list is read according to its kind: 2 means name patterns, as here, and
    // 1 means folders, as in IsModCommonFolder. At most one of the two methods can therefore
    // answer true for a given request.
    if (extract.GetModCommonKind() != 2) return false;
    CQVXStringArray patterns;
    extract.GetModCommonResource(patterns);
    return WildCdChkEx(patterns, name.c_str(), 1) != 0;
}

bool CQVXRefOption::IsCommonCopy(const std::string& name) const {
    const CQVXOOpExtractInf& extract = REQ.GetExtractInf();
    // Copies follow the same rule with a kind and list of their own, so programs can be picked by
    // name while copies are picked by folder.
    if (extract.GetCpyCommonKind() != 2) return false;
    CQVXStringArray patterns;
    extract.GetCpyCommonResource(patterns);
    for (const std::string& p : patterns)
        if (WildCdChk(p.c_str(), name.c_str(), 1)) return true;
    return false;
}

bool CQVXRefOption::IsCommonFolder(const CQVXStringArray& folders, const std::string& path) const {
    // The path is reduced once, then held against each folder. Files in subfolders count as common
    // too, and an empty list gives false.
    std::string dir = FolderOf(path);
    for (const std::string& f : folders)
        if (FolderContains(f, dir)) return true;
    return false;
}

bool CQVXRefOption::IsModCommonFolder(const std::string& path) const {
    const CQVXOOpExtractInf& extract = REQ.GetExtractInf();
    // Kind 1 makes the list one of folders; with another kind its entries must not be compared as
    // folders.
    if (extract.GetModCommonKind() != 1) return false;
    CQVXStringArray folders;
    extract.GetModCommonResource(folders);
    return IsCommonFolder(folders, path);
}

bool CQVXRefOption::IsCpyCommonFolder(const std::string& path) const {
    const CQVXOOpExtractInf& extract = REQ.GetExtractInf();
    // The counterpart of IsCommonCopy: for one request, kind 1 leads here and kind 2 leads there.
    if (extract.GetCpyCommonKind() != 1) return false;
    CQVXStringArray folders;
    extract.GetCpyCommonResource(folders);
    return IsCommonFolder(folders, path);
}

CQVXOOpOutDocInfArray* CQVXRefOption::GetDocInf(uint32_t kind) const {
    // Three kinds have no lookup of their own and share the settings of the kind one lower: 410011
    // is looked up as 410010. Other kinds are looked up unchanged. Callers must allow for a null
    // list.
    switch (kind) {
        case 410011: kind = 410010; break;
        case 410021: kind = 410020; break;
        case 410031: kind = 410030; break;
        default: break;
    }
    return OUTPUT.GetDocInfMap().GetDocInf(kind);
}

int CQVXRefOption::GetOptionCount(uint32_t kind) const {
    const CQVXOOpOutDocInfArray* list = GetDocInf(kind);
    // A kind without a list and a kind with an empty list both count as 0, though Setting0 treats
    // them differently.
    return list ? list->GetSize() : 0;
}

CQVXOOpOutDocInf* CQVXRefOption::GetOption(uint32_t kind, int n) const {
    // A negative index is a caller's error and throws, while an index past the end or a kind
    // without a list gives null. With two settings, 0 and 1 give a setting, 2 gives null and -1
    // throws.
    if (n < 0) throw platform::InvalidArgException();
    const CQVXOOpOutDocInfArray* list = GetDocInf(kind);
    if (!list || n >= list->GetSize()) return nullptr;
    return list->GetAtObject(n);
}

std::string CQVXRefOption::GetTitle(uint32_t kind, int n) const {
    const CQVXOOpOutDocInf* p = GetOption(kind, n);
    // A missing setting gives an empty title, which looks the same as a setting whose title is
    // empty; GetOption tells the two apart.
    return p ? p->GetTitlename() : std::string();
}

std::string CQVXRefOption::GetTemplate(uint32_t kind, int n) const {
    const CQVXOOpOutDocInf* p = GetOption(kind, n);
    return p ? p->GetTemplate() : std::string();
}

CQVXOOpKeyword CQVXRefOption::GetTitleKeyword(uint32_t kind, int n) const {
    const CQVXOOpOutDocInf* p = GetOption(kind, n);
    return p ? p->GetTitleKeyword() : CQVXOOpKeyword();
}

// Fetches the first setting of a kind as the class that holds its details. Null means that the
// kind has no list or that the setting is of another class, and the queries below then give their
// default. A list that exists but is empty throws instead.
template <class T>
const T* CQVXRefOption::Setting0(uint32_t kind) const {
    const CQVXOOpOutDocInfArray* list = GetDocInf(kind);
    if (!list) return nullptr;
    if (list->GetSize() == 0) throw platform::InvalidArgException();
    return dynamic_cast<const T*>(list->GetAtObject(0));
}

// A kind-specific answer: the value of setting 0 of an accepted kind.
#define QVX_SETTING(Class, expr, dflt, ...)                  \
    do {                                                     \
        if (!IsOneOf(kind, {__VA_ARGS__})) return dflt;      \
        const Class* s = Setting0<Class>(kind);              \
        return s ? static_cast<decltype(dflt)>(expr) : dflt; \
    } while (0)

// In this and the following queries the macro forms the whole body and returns on each path. The
// kind is tested before the request is touched, so a kind that is not accepted gives the default
// even with no request attached. Here 220010 gives 0 at once, while 210020 reads setting 0.
int CQVXRefOption::IsCollectSameSection(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfSec, s->GetSectionMerge(), 0, 210020);
}
int CQVXRefOption::IsOutputCallCondition(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfSec, s->GetCallCondition(), 0, 210020);
}
int CQVXRefOption::IsOutputCommonModule(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfMod, s->IsOutputCommon(), 0, 210040, 220020);
}
int CQVXRefOption::IsOutputOnlyMainProg(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfPrgList, s->IsOutputMainProg(), 0, 220010);
}
int CQVXRefOption::IsOutputEditedImage(uint32_t kind) const {
    // The list must name 410011 beside 410010 because the test sees the kind as passed; the
    // mapping in GetDocInf comes later. Asked for 410011, the test passes and the lookup then
    // reads the setting of 410010.
    QVX_SETTING(CQVXOOpOutDocInfLay, s->IsEditedImage(), 0, 310010, 410010, 410011);
}
std::string CQVXRefOption::GetMediaFile(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfLay, s->GetMediaFile(), std::string(), 310010, 410010, 410011);
}
std::string CQVXRefOption::GetOvLayExtension(uint32_t kind) const {
    // Narrower than GetMediaFile above: 310010 is not accepted and gives an empty string.
    QVX_SETTING(CQVXOOpOutDocInfLay, s->GetOvLayExtension(), std::string(), 410010, 410011);
}
CQVXStringArray CQVXRefOption::GetOvLayFolder(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfLay, s->GetOvLayFolder(), CQVXStringArray(), 410010, 410011);
}
int CQVXRefOption::IsOutputFixedLiteral(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfItemExp, s->IsOutputFixedLiteral(), 0, 310020, 410020, 410021);
}

int CQVXRefOption::IsOutputAllFiles(uint32_t kind) const {
    // The outer test picks the class and the macro's own list repeats the kinds. As the macro
    // returns either way, the lines below are reached by other kinds only.
    if (IsOneOf(kind, {510010, 520010}))
        QVX_SETTING(CQVXOOpOutDocInfFile, s->IsOutputAllFiles(), 0, 510010, 520010);
    if (kind == 510020) QVX_SETTING(CQVXOOpOutDocInfRecLay, s->IsOutputAllFiles(), 0, 510020);
    // Also the end for unknown kinds, which this list turns away with 0.
    QVX_SETTING(CQVXOOpOutDocInfFileCross, s->IsOutputAllFiles(), 0, 10230030, 10630030);
}

// Compares the stored value with the one asked for, so at most one of the three queries below is
// true for a kind. A stored 1 makes IsOutsideIntensive true and the other two false.
bool CQVXRefOption::IsIntensive(uint32_t kind, uint32_t value) const {
    if (kind == 510020) QVX_SETTING(CQVXOOpOutDocInfRecLay, s->GetOutputIntensive() == value, false, 510020);
    QVX_SETTING(CQVXOOpOutDocInfFile, s->GetOutputIntensive() == value, false, 510010, 520010);
}
bool CQVXRefOption::IsFileIntensive(uint32_t kind) const {
    return IsIntensive(kind, 0);
}
bool CQVXRefOption::IsOutsideIntensive(uint32_t kind) const {
    return IsIntensive(kind, 1);
}
bool CQVXRefOption::IsNoIntensive(uint32_t kind) const {
    // True only for a stored 2. For a kind that is not accepted this is false like its two
    // neighbours, so it cannot be inferred from both of them being false.
    return IsIntensive(kind, 2);
}

uint16_t CQVXRefOption::GetRecLayPageStep(uint32_t kind) const {
    // The type of the default sets the type the value is cast to, hence uint16_t{0} and not a
    // plain 0.
    QVX_SETTING(CQVXOOpOutDocInfRecLay, s->GetPageStep(), uint16_t{0}, 510020, 810020, 910020);
}
uint16_t CQVXRefOption::GetRecLayStepLen(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfRecLay, s->GetStepLen(), uint16_t{0}, 510020, 810020, 910020);
}
int CQVXRefOption::IsRecLayOmitSameStep(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfRecLay, s->IsOmitSameStep(), 0, 510020, 810020, 910020);
}
int CQVXRefOption::IsRecLayOmitSameStepOccurs(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfRecLay, s->IsOmitSameStepOccurs(), 0, 510020, 810020, 910020);
}
uint32_t CQVXRefOption::GetRecLayDoubleLayoutType(uint32_t kind) const {
    // Falls back to 0x20202 where the other record layout queries fall back to 0, so a result of 0
    // here comes from the setting itself.
    QVX_SETTING(CQVXOOpOutDocInfRecLay, s->GetDoubleLayoutType(), uint32_t{0x20202}, 510020, 810020, 910020);
}

int CQVXRefOption::IsOutputKRBASE(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfClass, s->IsOutputKRBASE(), 0, 610010, 620010);
}
int CQVXRefOption::IsOutComProcedure(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfForm, s->IsOutComProcedure(), 0, 1010010);
}
int CQVXRefOption::IsOutAllControl(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfForm, s->IsOutAllControl(), 0, 1010010);
}
int CQVXRefOption::IsOutHvnOrZent(uint32_t kind) const {
    // Accepts 1020010 as well, which the two form queries above answer with 0.
    QVX_SETTING(CQVXOOpOutDocInfForm, s->IsOutHvnOrZent(), 0, 1010010, 1020010);
}
int CQVXRefOption::IsOutputCommonArea(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfCpyList, s->IsOutputCommonArea(), 0, 920010);
}
uint8_t CQVXRefOption::GetExtractItemType(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfDataItemCross, s->GetExtractItemType(), uint8_t{0}, 10230010, 10630010);
}
uint8_t CQVXRefOption::GetCopyKind(uint32_t kind) const {
    QVX_SETTING(CQVXOOpOutDocInfCopyCross, s->GetCopyKind(), uint8_t{0}, 10230020, 10630020);
}
uint8_t CQVXRefOption::GetCollectType(uint32_t kind) const {
    // Two classes carry a merge type, so the kind decides which one is read. 10230020, whose
    // setting is read in GetCopyKind, is in neither list and gives 0.
    if (IsOneOf(kind, {10230010, 10630010}))
        QVX_SETTING(CQVXOOpOutDocInfDataItemCross, s->GetMergeType(), uint8_t{0}, 10230010, 10630010);
    QVX_SETTING(CQVXOOpOutDocInfFileCross, s->GetMergeType(), uint8_t{0}, 10230030, 10630030);
}

#undef QVX_SETTING

// Remembers the keywords of one setting for later calls of GetDocKeyword. If the setting does not
// exist, the result is false and an earlier saved choice stays in force; a negative n throws.
bool CQVXRefOption::SaveDocKeyword(uint32_t kind, int n) {
    CQVXOOpOutDocInf* p = GetOption(kind, n);
    if (!p) return false;
    // The kind is kept as passed, before any mapping. After saving 410011, asking GetDocKeyword
    // for 410010 gives null although both share one list of settings.
    m_dwDocKind = kind;
    // A pointer and not a copy, so it is usable only as long as the setting it came from exists.
    m_pDocKeyword = p->GetKeywordsObject();
    return true;
}

CQVXOOpKeywordArray* CQVXRefOption::GetDocKeyword(uint32_t kind) const {
    // There is a single slot: saving a second kind makes the first one answer null.
    return kind == m_dwDocKind ? m_pDocKeyword : nullptr;
}
