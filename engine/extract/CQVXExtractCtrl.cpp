// The extraction controller: the run of the categories, the document
// factories, error recording, list-row dispatch and storing of objects.
#include "engine/extract/CQVXExtractCtrl.h"

#include <new>

#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/base/CQVXDocData.h"
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"
#include "docdata/crossref/CQVXCrossDocClassToClass.h"
#include "docdata/crossref/CQVXCrossDocClassToProg.h"
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocDataToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocDataToProg.h"
#include "docdata/crossref/CQVXCrossDocFileToClass.h"
#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocSubProgToProg.h"
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"
#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/QVXExtractShared.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/apiload/CQVXDicAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/fs/files.h"
#include "platform/sync/named_event.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

// Null area entries are skipped, and the first area holding an item settles the answer.
// CreateSpecDocuments uses it to drop a 910010 copy library whose areas are all without items.
bool HasDataItems(const CQVXSpcDocDataAreaDef& doc) {
    for (const auto& area : doc.AreaList)
        if (area && !area->ItemList.empty()) return true;
    return false;
}

// GetBaseFilename hands its result back through the out string. The name becomes the target name
// of the 810010 and 910010 documents and their record layouts.
std::string BaseName(const char* path) {
    std::string out;
    GetBaseFilename(Text(path), out);
    return out;
}

}  // namespace

// Both values go to the base class, so an error raised before DoIt carries the extract phase and
// document number 0.
CQVXExtractCtrl::CQVXExtractCtrl() {
    SetPhase(phaseExtract);
    SetCurrentDocumentNum(0);
}

// Covers an object that goes away without Close having run. Close and the catch block of DoIt
// release the rules too, so ReleaseCommentRules has to tolerate being called again.
CQVXExtractCtrl::~CQVXExtractCtrl() {
    ReleaseCommentRules();
}

// Bit 1 of the language mask must be set. Output style 3 also asks for main type 1 and file type
// bit 1. With language 3, style 3, main type 1 and file type 2 the answer is false here and true
// in IsObjectOriented.
bool CQVXExtractCtrl::IsCobol() const {
    return (m_bySupportLang & 1) && (m_byOutputStyle != 3 || (m_byMainType == 1 && (m_byFileType & 1)));
}

// Wider than IsCobol by one case: style 3 with main type 2 and file type bit 8. DoIt asks this
// form for the screen and form categories 3 and 4 and the narrow form elsewhere, so the two are
// not interchangeable.
bool CQVXExtractCtrl::IsCobolWithDefinitions() const {
    return IsCobol() ||
           ((m_bySupportLang & 1) && m_byOutputStyle == 3 && m_byMainType == 2 && (m_byFileType & 8));
}

// The counterpart of IsCobol on bit 2 of both masks. The two do not exclude each other: language 3
// with a style other than 3 makes both true, and DoIt then runs both passes.
bool CQVXExtractCtrl::IsObjectOriented() const {
    return (m_bySupportLang & 2) && (m_byOutputStyle != 3 || (m_byMainType == 1 && (m_byFileType & 2)));
}

// Adds the same main type 2, file type 8 case as IsCobolWithDefinitions, tested against language
// bit 2.
bool CQVXExtractCtrl::IsObjectOrientedWithDefinitions() const {
    return IsObjectOriented() ||
           ((m_bySupportLang & 2) && m_byOutputStyle == 3 && m_byMainType == 2 && (m_byFileType & 8));
}

// Drops lists that were begun but not stored. DoIt calls it at its start and in its catch block,
// and Close calls it at the end, so no row of one run can reach the next.
void CQVXExtractCtrl::ReleaseLists() {
    m_pListDocProg.reset();
    m_pListDocMod.reset();
    m_pListDocFile.reset();
    m_pListDocClass.reset();
    m_pListDocCopy.reset();
    m_pListDocCommonArea.reset();
    m_pListDocSubSchema.reset();
}

// The normal end of a run. It can only turn result from 1 to 0, never back, so an earlier failure
// stays a failure even when everything closes well.
void CQVXExtractCtrl::Close(int& result) {
    if (m_pCobolAPI) {
        // The close error is recorded while the API object still exists, because SetError with
        // process 0 asks that object for its last error. Resetting first would lose the cause.
        if (m_pCobolAPI->IsDBOpen() && !m_pCobolAPI->KTACloseDB()) {
            SetError(0, 0x70000, 0x70001, 0);
            result = 0;
        }
        m_pCobolAPI.reset();
    }
    // Decided by the option alone, not by whether PrepareConversion ran. When the database did not
    // open, ReleaseConversion is still called without a preceding PrepareConversion in this run.
    if (m_bConvertJP && !ReleaseConversion()) result = 0;
    ReleaseCommentRules();
    ReleaseLists();
}

// Runs the registered categories in a fixed order and returns 1 on success, 0 on failure or
// cancel. A category starts only while result is still 1, so the first failure ends the work. The
// two counters and both objects are kept as plain pointers and must outlive the call.
int CQVXExtractCtrl::DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) {
    m_pnCount1 = count1;
    m_pnCount2 = count2;
    m_pRefOption = refOption;
    m_pObjectFileCtrl = store;
    if (!refOption || !store) {
        // Bypasses SetError on purpose of order: m_bSetError is cleared only further down, and a
        // flag left from an earlier run would make SetError drop this error.
        SetErrorInfo('h', 0x80000, 0x80002);
        return 0;
    }
    // Tells the caller that extraction has begun; released on return.
    platform::sync::NamedEvent started;
    // A failure to create the event is not an error of the run; extraction goes on without the
    // signal.
    if (started.Create(QVXEngineString(IDS_QVX_EVENT_EXTRACT), false) != platform::sync::CreateResult::failed)
        started.Set();

    // The state of an earlier run is cleared before anything can fail. SetError keeps only the
    // first error, so a flag left at 1 would hide the errors of this run.
    SetCurrentDocument(0, phaseExtract);
    m_bSetError = 0;
    m_pCobolAPI.reset();
    ReleaseLists();

    CQVXRefOption& view = *refOption;
    // The language and style tests such as IsCobol read these members and not the option object,
    // so they must be filled before the first category is looked at.
    m_bySupportLang = view.GetSupportLang();
    m_byOutputStyle = view.GetOutputStyle();
    m_byMainType = view.GetMainType();
    m_byFileType = view.GetFileType();
    m_MainProgram.clear();
    view.GetMainProgram(m_MainProgram);

    // An empty name gives no size without touching the file system, and then takes the same error
    // path as a missing file.
    const std::string database = view.GetDBFileName();
    std::optional<uint64_t> size = database.empty() ? std::nullopt : platform::fs::FileSize(database);
    // Something must exist under the name and it must be a file; a folder is refused here as well.
    if (!size || !platform::fs::IsFile(database)) {
        SetError('h', 0x70000, 0x30001, 0);
        return 0;
    }
    // A database file of zero bytes is accepted as "no database" and takes its own path, unless
    // category 10 is registered. A missing file, by contrast, has already failed above.
    if (*size == 0 && !view.IsRegistCategory(10)) return ExtractWithoutDatabase(refOption, store);
    // Category 10 runs before the database is opened and decides through databaseWanted whether it
    // is needed at all. If it is set to 0, only the cover of category 1 can still follow, and a
    // run without a cover counts as successful.
    if (view.IsRegistCategory(10)) {
        int databaseWanted = 1;
        if (!ExtractHvnDocuments(databaseWanted)) return 0;
        if (!databaseWanted) return view.IsRegistCategory(1) ? ExtractCover() : 1;
    }

    int result = 1;
    try {
        m_pCobolAPI = std::make_unique<CQVXCobolAPI>();
        // Load picks the library by database type. If it fails the API object is dropped by hand,
        // because this return does not pass through Close.
        if (!m_pCobolAPI->Load(view.GetDBType())) {
            SetError('h', 0x70000, 0x70014, 0);
            m_pCobolAPI.reset();
            return 0;
        }
        // Process 0 makes SetError take the code from the API, not from the arguments given here.
        // There is no return: the settings below are still read and the run ends through Close,
        // which needs m_bConvertJP.
        if (!m_pCobolAPI->KTAOpenDB(database.c_str())) {
            SetError(0, 0x70000, 0x70001, 0);
            result = 0;
        }

        // Comments: the rules are loaded when a category first needs them.
        m_nCaiCode = m_nCaiDetail = m_nRuleCode = m_nRuleDetail = 0;
        // Index 1 selects the element rules and index 0 the keyword rules, here and in the two
        // IsUseComment calls below. Swapping them would load one rule file for the other kind.
        m_strElementRuleFile = view.GetCommentRuleFilename(1);
        m_strKeywordRuleFile = view.GetCommentRuleFilename(0);
        m_bElementComment = view.IsUseComment(1);
        m_bKeywordComment = view.IsUseComment(0);
        m_bLineComment = view.IsUseLineComment();
        m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
        m_strCommentFolder = view.GetCommentFolder();

        m_bConvertJP = view.IsConvertJP();
        // Marks a failure of the preparing steps, kept apart from result until it is folded in
        // below.
        bool failed = false;
        // Conversion is prepared only on an open database, and before the cover, so that all
        // categories below run with it in place.
        if (m_pCobolAPI->IsDBOpen() && m_bConvertJP && !PrepareConversion()) failed = true;

        if (!failed && result && view.IsRegistCategory(1)) result = ExtractCover();

        // For style 1 the list of main programs has to be complete before category 2 starts. It is
        // either collected from the database or taken from the options, and ExpandMainPrograms
        // then works on it in both cases.
        if (!failed && m_byOutputStyle == 1) {
            m_NohinMainList.clear();
            int ok = 1;
            if (view.IsNohinAllOut())
                ok = CollectDeliveryMainPrograms();
            else
                m_NohinMainList = view.GetNohinMainList();
            if (ok) ok = ExpandMainPrograms();
            if (!ok) failed = true;
        }
        // From here on result alone tells Close and the caller that the preparation failed.
        if (failed) result = 0;

        // The list object is created before the extraction, gathers its rows while the programs
        // are processed, and is stored last. An empty or unregistered list is left out without an
        // error.
        if (!failed && result && view.IsRegistCategory(2)) {
            m_pListDocProg = std::make_unique<CQVXListDocProg>();
            m_pListDocProg->SetDocumentNum(220010);
            if (IsCobol()) result = ExtractProgramDocuments();
            if (result && !m_pListDocProg->IsEmpty() && view.IsRegistDocument(2, 220010))
                result = AddObject(220010, m_pListDocProg.get());
            m_pListDocProg.reset();
        }

        // One array serves both categories. Within a category the names for language code 1
        // (COBOL) and 4 (object-oriented) are gathered first and extracted together; an empty
        // array means nothing to do and leaves result at 1.
        if (!failed && result && (view.IsRegistCategory(3) || view.IsRegistCategory(4))) {
            CQVXStringArray resources;
            if (view.IsRegistCategory(3)) {
                if (IsCobolWithDefinitions()) result = CollectScreenDefinitions(1, resources);
                if (result && IsObjectOrientedWithDefinitions())
                    result = CollectScreenDefinitions(4, resources);
                if (result && !resources.empty()) result = ExtractFormDocuments(resources);
            }
            if (result && view.IsRegistCategory(4)) {
                // Without this the screens gathered for category 3 would be extracted a second
                // time with the forms.
                resources.clear();
                if (IsCobolWithDefinitions()) result = CollectFormDefinitions(1, resources);
                if (result && IsObjectOrientedWithDefinitions())
                    result = CollectFormDefinitions(4, resources);
                if (result && !resources.empty()) result = ExtractFormDocuments(resources);
            }
        }

        // Both language passes add to the same list, which is why it is stored only after the
        // second. If the first fails, neither the second pass nor the storing happens.
        if (!failed && result && view.IsRegistCategory(5)) {
            m_pListDocFile = std::make_unique<CQVXListDocFile>();
            m_pListDocFile->SetDocumentNum(520010);
            if (IsCobol()) result = ExtractFileDocuments(1);
            if (result && IsObjectOriented()) result = ExtractFileDocuments(4);
            if (result && !m_pListDocFile->IsEmpty() && view.IsRegistDocument(5, 520010))
                result = AddObject(520010, m_pListDocFile.get());
            m_pListDocFile.reset();
        }

        // Classes exist only in object-oriented sources. For other sources the list stays empty,
        // nothing is stored and result remains 1.
        if (!failed && result && view.IsRegistCategory(6)) {
            m_pListDocClass = std::make_unique<CQVXListDocClass>();
            m_pListDocClass->SetDocumentNum(620010);
            if (IsObjectOriented()) result = ExtractClassDocuments();
            if (result && !m_pListDocClass->IsEmpty() && view.IsRegistDocument(6, 620010))
                result = AddObject(620010, m_pListDocClass.get());
            m_pListDocClass.reset();
        }

        // Shares m_pListDocProg with category 2 under another number. That works because category
        // 2 has already stored and released its list; the two blocks must not overlap.
        if (!failed && result && view.IsRegistCategory(7)) {
            m_pListDocProg = std::make_unique<CQVXListDocProg>();
            m_pListDocProg->SetDocumentNum(720010);
            // The variant that takes all common modules runs for COBOL sources only, in a single
            // pass; the other one follows the calls, once for each language.
            if (view.IsModCommonOutputAll()) {
                if (IsCobol()) result = ExtractAllCommonModules();
            } else {
                if (IsCobol()) result = ExtractCalledCommonModules(1);
                // The object-oriented sources by their own language code.
                if (result && IsObjectOriented()) result = ExtractCalledCommonModules(4);
            }
            if (result && !m_pListDocProg->IsEmpty() && view.IsRegistDocument(7, 720010))
                result = AddObject(720010, m_pListDocProg.get());
            m_pListDocProg.reset();
        }

        // Categories 8 and 9 share one pass, so it must run once even when both are registered.
        if (!failed && result && (view.IsRegistCategory(8) || view.IsRegistCategory(9)))
            result = ExtractCommonAreaDocuments();
        // The cross-references come last, each category by its own flag, and each is skipped once
        // an earlier one has failed.
        if (!failed && result && view.IsRegistCategory(102)) result = ExtractProgramCrossReferences();
        if (!failed && result && view.IsRegistCategory(106)) result = ExtractClassCrossReferences();
        if (!failed && result && view.IsRegistCategory(109)) result = ExtractCopyCrossReferences();
    } catch (...) {
        // Cleans up in place of Close and passes the exception on, so the caller still sees its
        // type. No error is recorded here.
        ReleaseLists();
        if (m_pCobolAPI) {
            // The inner try keeps an exception from the closing call from replacing the one being
            // handled. The database is closed before the API object goes.
            try {
                if (m_pCobolAPI->IsDBOpen()) m_pCobolAPI->KTACloseDB();
            } catch (...) {
            }
            m_pCobolAPI.reset();
        }
        if (m_bConvertJP) ReleaseConversion();
        ReleaseCommentRules();
        throw;
    }
    // Must come before the check of result, since a failed close also makes the run fail.
    Close(result);
    // Gives a failure without a recorded cause a general one. If a cause exists, SetError leaves
    // it alone, and a cancelled run gets no error here.
    if (!result && !CheckCancel()) SetError('h', 0x70000, 0x70001, 0);
    return result;
}

// The first error wins: later calls return at once, so callers up the chain may report again
// without hiding the original cause. process tells where the codes come from. For 'h' the code is
// fixed at 0x70000 and only detail is used, so ('h', 0x70000, 0x70015, 0) is stored as 0x70000 and
// 0x70015.
void CQVXExtractCtrl::SetError(uint8_t process, int code, int detail, uint16_t oleCode) {
    if (m_bSetError) return;
    uint8_t letter = 'h';
    int c = 0x70000, d = detail;
    switch (process) {
        // Reads the API's own error. A nonzero oType takes precedence and gives letter 'g';
        // otherwise the aType pair is stored under 'e'. The struct starts zeroed, so without an
        // API object the result is 'e' with both codes 0.
        case 0: {
            tagKTAERRORINFO error{};
            if (m_pCobolAPI) m_pCobolAPI->GetLastAPIError(&error);
            if (error.oType != 0) {
                letter = 'g';
                c = error.oType;
                d = error.oCode;
            } else {
                letter = 'e';
                c = error.aType;
                d = error.aCode;
            }
            break;
        }
        // The argument codes are ignored; the values come from members that DoIt sets to 0 at the
        // start of the run.
        case 'i':
            letter = 'i';
            c = m_nCaiCode;
            d = m_nCaiDetail;
            break;
        case 'j':
            letter = 'j';
            // Rule errors may have left no code. Each half is replaced separately: code 0 with
            // detail 7 is stored as 500 and 7.
            c = m_nRuleCode ? m_nRuleCode : 500;
            d = m_nRuleDetail ? m_nRuleDetail : 501;
            break;
        case 'k':
            // The one process whose code argument is used as given.
            letter = 'k';
            c = code;
            d = detail;
            break;
        default: break;
    }
    // The error is tied to the document that is current at this moment, so callers must report
    // before they restore the previous number.
    m_ErrorInf.SetErrorInfo(phaseExtract, letter, c, d, m_dwCurrentDocument, oleCode);
    m_bSetError = 1;
}

// Returns 0 in both cases, so a recursive caller can leave with its result directly. If an error
// is already recorded, nothing is touched; otherwise this file name and reason would be attached
// to a different error.
int CQVXExtractCtrl::StopAtDepthLimit(const tagKTAMODULENAMEINFO* module) {
    if (m_bSetError) return 0;
    SetError('h', 0x70000, 0x70001, 0);
    m_ErrorInf.SetErrorFile(module && module->pszName ? module->pszName : "", 0);
    // The message says that nesting went beyond kMaxCopyDepth levels, through a loop of
    // inheritance or COPY or through a damaged database.
    m_ErrorInf.SetErrorReason(
        platform::text::sjis("入れ子の深さが上限の") + std::to_string(kMaxCopyDepth) +
        platform::text::sjis("段を超えています（継承かCOPYが輪になっているか、データベースが壊れています）"));
    return 0;
}

// Keeps the number used by SetError, the number in the base class and the phase in step. Setting
// one of them alone would make errors and progress disagree.
void CQVXExtractCtrl::SetCurrentDocument(uint32_t documentNum, uint8_t phase) {
    m_dwCurrentDocument = documentNum;
    SetCurrentDocumentNum(documentNum);
    SetPhase(phase);
}

// The object stays with the caller, which frees it soon after, so the store must not hold on to
// the pointer. A missing store counts as a failure, just like a store that refuses the object.
int CQVXExtractCtrl::AddObject(uint32_t documentNum, CQVXDocData* object) {
    const int result = m_pObjectFileCtrl ? m_pObjectFileCtrl->AddObjectData(documentNum, object) : 0;
    if (!result) SetError('h', 0x70000, 0x70015, 0);
    return result;
}

// The document number decides what e1 to e3 point to. Nothing checks the types, so a caller must
// pass exactly the structures cast in the matching case.
int CQVXExtractCtrl::AddListRow(uint32_t documentNum, void* e1, void* e2, void* e3) {
    const uint32_t saved = m_dwCurrentDocument;
    SetCurrentDocument(documentNum, phaseExtract);
    // Valid only for the cases that use it. For 520010 and 920020 e1 is a tagKTASRCDATAINFO and is
    // cast again there.
    auto* module = static_cast<tagKTAMODULENAMEINFO*>(e1);
    int result = 1;
    switch (documentNum) {
        // Both numbers share one row function, as categories 2 and 7 share one list member.
        case 220010:
        case 720010: result = AddProgramListRow(module, static_cast<tagKTAPROGRAMINFO*>(e2)); break;
        case 220020:
            result = AddModuleListRow(module, static_cast<tagKTAPROGRAMINFO*>(e2),
                                      static_cast<tagKTAPROGRAMINFO*>(e3));
            break;
        case 520010:
            result = AddFileListRow(static_cast<tagKTASRCDATAINFO*>(e1), static_cast<tagKTAFILEINFO*>(e2),
                                    static_cast<tagKTAMODULENAMEINFO*>(e3));
            break;
        case 620010: result = AddClassListRow(module, static_cast<tagKTACLASSINFO*>(e2)); break;
        case 820010: result = AddCommonAreaListRow(module, static_cast<tagKTACOPYINFO*>(e2)); break;
        case 920010: result = AddCopyListRow(module, static_cast<tagKTACOPYINFO*>(e2)); break;
        case 920020:
            result =
                AddSubSchemaListRow(static_cast<tagKTASRCDATAINFO*>(e1), static_cast<tagKTACOPYINFO*>(e2),
                                    static_cast<tagKTAMODULENAMEINFO*>(e3));
            break;
        // An unknown number adds no row and counts as success.
        default: break;
    }
    // Reported before the old number is restored, so the error names the list and not the document
    // being worked on.
    if (!result) SetError(0, 0x70000, 0x70001, 0);
    SetCurrentDocument(saved, phaseExtract);
    return result;
}

// Stores the module list gathered so far under the current main program, target and file name,
// then drops it. Having nothing to store, or a list that is not registered, is a success.
int CQVXExtractCtrl::StoreModuleList() {
    int result = 1;
    if (m_pListDocMod && !m_pListDocMod->IsEmpty() && m_pRefOption &&
        m_pRefOption->IsRegistDocument(2, 220020)) {
        m_pListDocMod->SetMainProgram(m_strMainProgram);
        m_pListDocMod->SetTargetName(m_strTargetName);
        m_pListDocMod->SetCurrFilename(m_strCurrFilename);
        m_pListDocMod->SetDocumentNum(220020);
        result = AddObject(220020, m_pListDocMod.get());
    }
    // Dropped whether it was stored or not, so the rows cannot turn up under the next main
    // program.
    m_pListDocMod.reset();
    return result;
}

// Nested programs get no documents of their own and are reported as success. A null program is not
// filtered here.
int CQVXExtractCtrl::CreateProgramSpecDocuments(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                                int category) {
    if (program && program->byLevel == KTA_PROG_NESTED) return 1;
    const uint32_t group = category == 2 ? 2 : 7;
    const uint32_t first = category == 2 ? 210010 : 710010;
    // Steps through three numbers: category 2 gives 210010, 210020 and 210030, any other category
    // 710010, 710020 and 710030. The first failure stops the series. 210040 lies outside it and
    // has to be requested separately.
    for (uint32_t number = first; number <= first + 20; number += 10)
        if (!CreateSpecDocuments(group, number, module, program, nullptr)) return 0;
    return 1;
}

// Builds the documents for one number: create the registered ones, let an extractor fill them,
// then number and store them. Numbers 510010, 810010 and 910010 yield a pair from a single
// extraction. For these the category argument is not consulted.
int CQVXExtractCtrl::CreateSpecDocuments(uint32_t category, uint32_t documentNum, void* e1, void* e2,
                                         void* e3) {
    const uint32_t saved = m_dwCurrentDocument;
    CQVXCommentAnalyzer* const savedAnalyzer = m_pElementAnalyzer;
    SetCurrentDocument(documentNum, phaseExtract);
    // Each return below goes through here. A plain return would leave the wrong document number
    // current and an analyzer of this document in place for the caller's next one.
    auto finish = [&](int result) {
        SetCurrentDocument(saved, phaseExtract);
        m_pElementAnalyzer = savedAnalyzer;
        return result;
    };
    CQVXRefOption& view = *m_pRefOption;
    CQVXCobolAPI* api = m_pCobolAPI.get();
    std::unique_ptr<CQVXDocData> first, second;
    uint32_t secondNum = 0;
    int result = 1;

    switch (documentNum) {
        // Area and record layout are registered separately, so either pointer may be null when the
        // extractor receives it. The layout has no case of its own: asking for 510020 directly
        // produces nothing.
        case 510010: {
            auto* file = static_cast<tagKTAFILEINFO*>(e2);
            std::unique_ptr<CQVXSpcDocFileAreaDef> area;
            std::unique_ptr<CQVXSpcDocFileRecordLayout> layout;
            if (view.IsRegistDocument(5, 510010)) area = std::make_unique<CQVXSpcDocFileAreaDef>();
            if (view.IsRegistDocument(5, 510020)) layout = std::make_unique<CQVXSpcDocFileRecordLayout>();
            for (CQVXDocData* doc :
                 {static_cast<CQVXDocData*>(area.get()), static_cast<CQVXDocData*>(layout.get())})
                if (doc) {
                    doc->SetTargetName(Text(file ? file->pszName : nullptr));
                    doc->SetExtInfo(m_strExtInfo);
                }
            result = ExtractFileAreaDef(api, area.get(), layout.get(), static_cast<tagKTASRCDATAINFO*>(e1),
                                        file, static_cast<tagKTAMODULENAMEINFO*>(e3));
            first = std::move(area);
            second = std::move(layout);
            secondNum = 510020;
            break;
        }
        case 810010:
        case 910010: {
            // The group follows from the number: 810010 / 100000 = 8 and 910010 / 100000 = 9. The
            // paired layout is ten higher, 810020 or 910020.
            const uint32_t group = documentNum / 100000;
            auto* copy = static_cast<tagKTACOPYINFO*>(e2);
            std::unique_ptr<CQVXSpcDocDataAreaDef> area;
            std::unique_ptr<CQVXSpcDocDataRecordLayout> layout;
            secondNum = documentNum + 10;
            if (view.IsRegistDocument(group, documentNum)) area = std::make_unique<CQVXSpcDocDataAreaDef>();
            if (view.IsRegistDocument(group, secondNum))
                layout = std::make_unique<CQVXSpcDocDataRecordLayout>();
            for (CQVXDocData* doc :
                 {static_cast<CQVXDocData*>(area.get()), static_cast<CQVXDocData*>(layout.get())})
                if (doc) doc->SetTargetName(BaseName(copy ? copy->pszTextName : nullptr));
            // With neither document registered the extraction is skipped and the call succeeds.
            if (area || layout)
                result =
                    ExtractDataAreaDef(api, area.get(), layout.get(), static_cast<tagKTASRCDATAINFO*>(e1),
                                       copy, static_cast<tagKTAMODULENAMEINFO*>(e3));
            // A copy library that defines no data item has no documents.
            if (result && documentNum == 910010 && area && !HasDataItems(*area)) return finish(result);
            first = std::move(area);
            second = std::move(layout);
            break;
        }
        default: {
            // An unregistered document is a success, which lets CreateProgramSpecDocuments run
            // through its numbers without asking first.
            if (!view.IsRegistDocument(category, documentNum)) return finish(1);
            auto* module = static_cast<tagKTAMODULENAMEINFO*>(e1);
            auto* program = static_cast<tagKTAPROGRAMINFO*>(e2);
            auto* cls = static_cast<tagKTACLASSINFO*>(e2);
            const std::string programName = Text(program ? program->pszName : nullptr);
            switch (documentNum) {
                case 210010:
                case 710010: {
                    auto doc = std::make_unique<CQVXSpcDocModDef>();
                    doc->SetTargetName(programName);
                    // Only the 21xxxx documents carry a main program; the 71xxxx ones of the same
                    // type are left without it.
                    if (documentNum == 210010) doc->SetMainProgram(m_strMainProgram);
                    result = ExtractModDef(api, doc.get(), module, program);
                    first = std::move(doc);
                    break;
                }
                case 210020:
                case 710020: {
                    auto doc = std::make_unique<CQVXSpcDocSecStr>();
                    doc->SetTargetName(programName);
                    if (documentNum == 210020) doc->SetMainProgram(m_strMainProgram);
                    result = ExtractSecStr(api, doc.get(), module, program);
                    first = std::move(doc);
                    break;
                }
                case 210030:
                case 710030: {
                    auto doc = std::make_unique<CQVXSpcDocInterfaceDef>();
                    doc->SetTargetName(programName);
                    if (documentNum == 210030) doc->SetMainProgram(m_strMainProgram);
                    result = ExtractInterfaceDef(api, doc.get(), module, program);
                    first = std::move(doc);
                    break;
                }
                case 210040: {
                    auto doc = std::make_unique<CQVXSpcDocModStr>();
                    doc->SetTargetName(programName);
                    doc->SetMainProgram(m_strMainProgram);
                    result = ExtractModStr(api, doc.get(), module, program);
                    first = std::move(doc);
                    break;
                }
                case 610010: {
                    auto doc = std::make_unique<CQVXSpcDocClassDef>();
                    doc->SetTargetName(Text(cls ? cls->pszName : nullptr));
                    result = ExtractClassDef(api, doc.get(), module, cls);
                    first = std::move(doc);
                    break;
                }
                case 610020: {
                    auto doc = std::make_unique<CQVXSpcDocMethodInterfaceDef>();
                    doc->SetTargetName(Text(cls ? cls->pszName : nullptr));
                    result = ExtractMethodInterfaceDef(api, doc.get(), module, cls);
                    first = std::move(doc);
                    break;
                }
                // Has to return and not break, because no document was created and first is used
                // right after the switch.
                default: return finish(1);
            }
            first->SetCurrFilename(Text(module ? module->pszName : nullptr));
            break;
        }
    }
    if (first) first->SetDocumentNum(documentNum);
    if (second) second->SetDocumentNum(secondNum);

    // If extraction failed, neither document is stored, so a half-filled one never reaches the
    // store.
    if (!result) {
        SetError(0, 0x70000, 0x70001, 0);
    } else {
        if (first) result = AddObject(documentNum, first.get());
        // The second document is stored only after the first went in. AddObject has then already
        // recorded its own error on failure, and the SetError below changes nothing.
        if (result && second) result = AddObject(secondNum, second.get());
        if (!result) SetError(0, 0x70000, 0x70001, 0);
    }
    return finish(result);
}

// Builds one cross-reference document, with the current number saved and restored as in
// CreateSpecDocuments. An unregistered or unknown number returns 1 without doing anything.
int CQVXExtractCtrl::CreateCrossDocuments(uint32_t category, uint32_t documentNum) {
    const uint32_t saved = m_dwCurrentDocument;
    SetCurrentDocument(documentNum, phaseExtract);
    int result = 1;
    if (m_pRefOption && m_pRefOption->IsRegistDocument(category, documentNum)) {
        const CQVXStringArray cond1 = m_pRefOption->GetConditionCrs(1);
        const CQVXStringArray cond2 = m_pRefOption->GetConditionCrs(2);
        // Shared by all the cases: it takes a new document and the member function that fills it.
        // The document belongs to this lambda and is freed on return, after AddObject. An
        // extractor and its document type must match, which the compiler checks.
        auto run = [&](auto doc, auto slot) {
            doc->SetDocumentNum(documentNum);
            int r = (this->*slot)(m_pCobolAPI.get(), doc.get(), cond1, cond2);
            if (r) r = AddObject(documentNum, doc.get());
            if (!r) SetError(0, 0x70000, 0x70001, 0);
            return r;
        };
        // The leading three digits are the categories DoIt tests: 10230010 belongs to 102,
        // 10630010 to 106 and 10930010 to 109.
        switch (documentNum) {
            case 10230010:
                result =
                    run(std::make_unique<CQVXCrossDocDataToProg>(), &CQVXExtractCtrl::ExtractCrossDataToProg);
                break;
            case 10630010:
                result = run(std::make_unique<CQVXCrossDocDataToClassMethod>(),
                             &CQVXExtractCtrl::ExtractCrossDataToClassMethod);
                break;
            case 10230020:
                result =
                    run(std::make_unique<CQVXCrossDocCopyToProg>(), &CQVXExtractCtrl::ExtractCrossCopyToProg);
                break;
            case 10630020:
                result = run(std::make_unique<CQVXCrossDocCopyToClassMethod>(),
                             &CQVXExtractCtrl::ExtractCrossCopyToClassMethod);
                break;
            case 10230030:
                result =
                    run(std::make_unique<CQVXCrossDocFileToProg>(), &CQVXExtractCtrl::ExtractCrossFileToProg);
                break;
            case 10630030:
                result = run(std::make_unique<CQVXCrossDocFileToClass>(),
                             &CQVXExtractCtrl::ExtractCrossFileToClass);
                break;
            case 10230040:
                result = run(std::make_unique<CQVXCrossDocSubProgToProg>(),
                             &CQVXExtractCtrl::ExtractCrossSubProgToProg);
                break;
            case 10630040:
                result = run(std::make_unique<CQVXCrossDocSubProgToClassMethod>(),
                             &CQVXExtractCtrl::ExtractCrossSubProgToClassMethod);
                break;
            case 10230050:
                result = run(std::make_unique<CQVXCrossDocSubSchemaToProg>(),
                             &CQVXExtractCtrl::ExtractCrossSubSchemaToProg);
                break;
            case 10230060:
                result = run(std::make_unique<CQVXCrossDocClassToProg>(),
                             &CQVXExtractCtrl::ExtractCrossClassToProg);
                break;
            case 10630050:
                result = run(std::make_unique<CQVXCrossDocClassToClass>(),
                             &CQVXExtractCtrl::ExtractCrossClassToClass);
                break;
            case 10930010:
                result =
                    run(std::make_unique<CQVXCrossDocProgToCopy>(), &CQVXExtractCtrl::ExtractCrossProgToCopy);
                break;
            case 10930020:
                result = run(std::make_unique<CQVXCrossDocClassMethodToCopy>(),
                             &CQVXExtractCtrl::ExtractCrossClassMethodToCopy);
                break;
            default: break;
        }
    }
    SetCurrentDocument(saved, phaseExtract);
    return result;
}

// The comparison ignores case. The resource list is fetched anew on each call, and without options
// no name is a target.
int CQVXExtractCtrl::IsTargetResource(const std::string& name) {
    if (!m_pRefOption) return 0;
    CQVXStringArray resources;
    m_pRefOption->GetResource(resources);
    return resources.FindNoCase(name) >= 0 ? 1 : 0;
}

// Examines the given program, or the program behind the call when none is given. A call by
// identifier or one without a program cannot be judged and counts as not common.
int CQVXExtractCtrl::IsCommonModuleUnit(tagKTACALLNAMEINFO* call, tagKTAPROGRAMINFO* program) {
    tagKTAPROGRAMINFO* examined = program;
    if (!examined) {
        if (!call || call->byCallKind == KTA_CALL_IDENTIFIER || !call->pProgram) return 0;
        examined = call->pProgram;
    }
    // Only an outermost program can be a common module; nested ones are turned away before the API
    // is asked.
    if (examined->byLevel != KTA_PROG_OUTERMOST || !m_pCobolAPI) return 0;
    tagKTAMODULENAMEINFO* module = nullptr;
    if (!m_pCobolAPI->KTAGetModuleOfSourceUnit(examined, 2, &module) || !module) return 0;
    // One match is enough: the folder of the source, the program name or, if present, its second
    // name. This must be worked out before the module is given back, since it reads the module's
    // path.
    int common = IsModCommonFolder(Text(module->pszName)) || IsCommonProgram(Text(examined->pszName)) ||
                 (examined->pszSecondName && IsCommonProgram(examined->pszSecondName));
    // The module information came from the API and has to be returned to it; both outcomes of the
    // test pass through here.
    m_pCobolAPI->KTADeleteInterface(1, module);
    return common ? 1 : 0;
}

// Only copies of the COBOL kind qualify, by folder or by text name. In the return the || binds
// before the ?:, so either match gives 1.
int CQVXExtractCtrl::IsCommonCopyLibrary(tagKTACOPYINFO* copy) {
    if (!copy || copy->byKind != KTA_COPY_COBOL) return 0;
    return IsCpyCommonFolder(Text(copy->pszPath)) || IsCommonCopy(Text(copy->pszTextName)) ? 1 : 0;
}

// Without options the kind is 0.
uint8_t CQVXExtractCtrl::GetCopyKind(uint32_t documentNum) {
    return m_pRefOption ? m_pRefOption->GetCopyKind(documentNum) : 0;
}

// Like the three functions below, it passes the question to the options and turns the answer into
// 1 or 0. Without options the answer is 0, so nothing counts as common.
int CQVXExtractCtrl::IsModCommonFolder(const std::string& path) {
    return m_pRefOption && m_pRefOption->IsModCommonFolder(path) ? 1 : 0;
}

int CQVXExtractCtrl::IsCpyCommonFolder(const std::string& path) {
    return m_pRefOption && m_pRefOption->IsCpyCommonFolder(path) ? 1 : 0;
}

int CQVXExtractCtrl::IsCommonProgram(const std::string& name) {
    return m_pRefOption && m_pRefOption->IsCommonProgram(name) ? 1 : 0;
}

int CQVXExtractCtrl::IsCommonCopy(const std::string& name) {
    return m_pRefOption && m_pRefOption->IsCommonCopy(name) ? 1 : 0;
}
