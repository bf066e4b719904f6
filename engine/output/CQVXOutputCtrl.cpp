// The output controller: the categories in order, one writer per category,
// the objects of the category reloaded and written, writer failures mapped.
#include "engine/output/CQVXOutputCtrl.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "docdata/base/CQVXDocData.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/output/QVXExcelWriter.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/common/CQVXDocuments.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/archive/runtime_class.h"
#include "platform/com/com.h"
#include "platform/fs/files.h"
#include "platform/inifile/inifile.h"
#include "platform/sync/named_event.h"
#include "request/CQVXOOpDocArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"

namespace {

// Owned here, shared by every output controller of the process.
std::atomic<int> g_nWordRestartPauseMs{1500};

// Ties a document number to the runtime class that can load it. The number divided by 100000 gives
// its category number, so 1020010 belongs to 10.
struct DocumentClass {
    uint32_t number;
    const char* className;
};

// CreateDataObject searches this table by number, so the order of the rows is free but each number
// may appear once only. Several numbers can share a class: 810010 and 910010 both load as
// CQVXSpcDocDataAreaDef. A number without a row loads as a plain CQVXDocData.
constexpr DocumentClass kDocumentClasses[] = {
    {110010, "CQVXUtyDocCover"},
    {110020, "CQVXUtyDocCover"},
    {210010, "CQVXSpcDocModDef"},
    {210020, "CQVXSpcDocSecStr"},
    {210030, "CQVXSpcDocInterfaceDef"},
    {210040, "CQVXSpcDocModStr"},
    {220010, "CQVXListDocProg"},
    {220020, "CQVXListDocMod"},
    {310010, "CQVXSpcDocLayDisp"},
    {310020, "CQVXSpcDocItemDefDisp"},
    {310030, "CQVXSpcDocItemGrpDefDisp"},
    {320010, "CQVXListDocDisp"},
    {410010, "CQVXSpcDocLayForms"},
    {410011, "CQVXSpcDocLayQuillets"},
    {410020, "CQVXSpcDocItemDefForms"},
    {410021, "CQVXSpcDocItemDefQuillets"},
    {410030, "CQVXSpcDocItemGrpDefForms"},
    {410031, "CQVXSpcDocItemGrpDefQuillets"},
    {420010, "CQVXListDocForms"},
    {510010, "CQVXSpcDocFileAreaDef"},
    {510020, "CQVXSpcDocFileRecordLayout"},
    {520010, "CQVXListDocFile"},
    {610010, "CQVXSpcDocClassDef"},
    {610020, "CQVXSpcDocMethodInterfaceDef"},
    {620010, "CQVXListDocClass"},
    {710010, "CQVXSpcDocModDef"},
    {710020, "CQVXSpcDocSecStr"},
    {710030, "CQVXSpcDocInterfaceDef"},
    {720010, "CQVXListDocProg"},
    {810010, "CQVXSpcDocDataAreaDef"},
    {910010, "CQVXSpcDocDataAreaDef"},
    {810020, "CQVXSpcDocDataRecordLayout"},
    {910020, "CQVXSpcDocDataRecordLayout"},
    {820010, "CQVXListDocCopy"},
    {920010, "CQVXListDocCopy"},
    {920020, "CQVXListDocSubSchema"},
    {1010010, "CQVXSpcDocHvnFormDef"},
    {1020010, "CQVXListDocHvnForm"},
    {10230010, "CQVXCrossDocDataToProg"},
    {10230020, "CQVXCrossDocCopyToProg"},
    {10230030, "CQVXCrossDocFileToProg"},
    {10230040, "CQVXCrossDocSubProgToProg"},
    {10230050, "CQVXCrossDocSubSchemaToProg"},
    {10230060, "CQVXCrossDocClassToProg"},
    {10630010, "CQVXCrossDocDataToClassMethod"},
    {10630020, "CQVXCrossDocCopyToClassMethod"},
    {10630030, "CQVXCrossDocFileToClass"},
    {10630040, "CQVXCrossDocSubProgToClassMethod"},
    {10630050, "CQVXCrossDocClassToClass"},
    {10930010, "CQVXCrossDocProgToCopy"},
    {10930020, "CQVXCrossDocClassMethodToCopy"},
};

// The sections of JPEGSIZE.INI and the picture-size slot of each kind.
struct PictureSection {
    const char* section;
    int slot;  // in the order of the kinds 16, 64, 80, 32, 33, 48, 96, 112
};
// PrepareHtml uses the slot as an index into the writer's m_PictureSize. The eight rows fill slots
// 0 to 7 once each, though not in ascending order.
constexpr PictureSection kPictureSections[] = {
    {"ModDef", 0}, {"ClassDef", 1}, {"Hvn", 2},        {"Form", 5},
    {"Disp", 3},   {"Scroll", 4},   {"DataLayout", 6}, {"FileLayout", 7},
};

// Type 5 is handled like type 1 except that PrepareExcel demands Excel version 12 or later for it.
// Types 2 and 6 relate in the same way for Word.
bool IsExcelType(int type) {
    return type == 1 || type == 5;
}
bool IsWordType(int type) {
    return type == 2 || type == 6;
}

}  // namespace

CQVXOutputCtrl::CQVXOutputCtrl() {
    SetPhase(phaseOutput);
    SetCurrentDocumentNum(0);
    DocInfoReportInit();
}

// The pointers to the options and the store are only borrowed, so they are dropped, not deleted.
// The report is finished last, and its exceptions are swallowed because one that escaped a
// destructor would terminate the process.
CQVXOutputCtrl::~CQVXOutputCtrl() {
    m_bOleInit = 0;
    m_pRefOption = nullptr;
    m_pObjectFileCtrl = nullptr;
    m_pPrtCtrl.reset();
    m_pHtmlIndex.reset();
    try {
        DocInfoReportFinish();
    } catch (...) {
        // The report is a courtesy to the caller; it never fails the job.
    }
}

// A negative pause counts as 0. The exchange sets the new value and fetches the old one in one
// atomic step, so a caller can restore exactly what it replaced.
int CQVXOutputCtrl::SetWordRestartPause(int milliseconds) {
    return g_nWordRestartPauseMs.exchange(milliseconds < 0 ? 0 : milliseconds);
}

// Runs the whole output phase: signals the start, loads the print control data if the output style
// needs it, writes the categories in order and saves the print control data at the end. The first
// failure returns 0, and the file is then not rewritten. The two count pointers are ignored.
int CQVXOutputCtrl::DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int*, int*) {
    m_pRefOption = refOption;
    m_pObjectFileCtrl = store;
    if (!refOption || !store) {
        SetCurrentDocumentNum(0);
        SetErrorInfo('h', 0x80000, 0x80002);
        return 0;
    }
    // Tells the caller that output has begun; released on return.
    platform::sync::NamedEvent started;
    // Failing to create the event does not stop the job; the caller merely gets no signal.
    if (started.Create(QVXEngineString(IDS_QVX_EVENT_OUTPUT), false) != platform::sync::CreateResult::failed)
        started.Set();
    // OLE, once initialised on this thread, is given up when the phase ends.
    struct OleScope {
        // A reference to m_bOleInit, not a copy: QVXOleInit sets the member later, and the
        // destructor must see that value on every way out of DoIt. The writers live inside
        // OutputDocProc, so they are gone before OLE is given up.
        int& initialised;
        ~OleScope() {
            if (initialised) platform::com::OleUninitialize();
            initialised = 0;
        }
    } ole{m_bOleInit};

    // Only output style 1 works with print control data and an HTML index; otherwise both pointers
    // stay null and the save at the end is skipped.
    if (refOption->GetOutputStyle() == 1) {
        m_pPrtCtrl = std::make_unique<CQVXDocuments>();
        const std::string name = GetPrintControlFileName();
        // A missing file is normal and leaves the data empty. A file that exists but cannot be
        // read ends the job before anything is written, so its contents are not replaced by an
        // incomplete set.
        if (IsFileExist(name)) {
            bool read = false;
            try {
                read = m_pPrtCtrl->ReadWriteData(name, false);
            } catch (const platform::ArchiveException&) {
            } catch (const platform::FileException&) {
            }
            if (!read) {
                m_pPrtCtrl.reset();
                SetErrorInfo('h', 0x70000, 0x70003);
                return 0;
            }
        }
        m_pHtmlIndex = std::make_unique<CQVXDocuments>();
    }

    struct Step {
        uint16_t category;
        int kind;
        uint8_t (CQVXRefOption::*type)() const;
    };
    // Category and kind are numbered differently: category 1, the design documents, is kind 2, and
    // category 2, the lists, is kind 1. OutputDocProc maps the kind back to the category, so the
    // two places must agree.
    const Step steps[] = {{1, 2, &CQVXRefOption::GetOutputTypeSpc},
                          {2, 1, &CQVXRefOption::GetOutputTypeLst},
                          {3, 3, &CQVXRefOption::GetOutputTypeCrs}};
    for (const Step& step : steps) {
        if (CheckCancel()) return 0;
        // A category without registered documents is skipped before its output type is looked at,
        // so an unset type there is no error.
        if (store->IsRegistCategory(step.category) != 1) continue;
        if (!QVXOleInit((refOption->*step.type)())) return 0;
        if (!OutputDocProc(step.kind)) return 0;
    }

    if (m_pPrtCtrl) {
        const std::string name = GetPrintControlFileName();
        std::string folder;
        GetPathname(name, folder);
        bool written = false;
        try {
            // The folder has to exist before the file can be written, and the short-circuit leaves
            // the write out when it cannot be created.
            written = CreateFolder(folder) && m_pPrtCtrl->ReadWriteData(name, true);
        } catch (const platform::ArchiveException&) {
        } catch (const platform::FileException&) {
        }
        m_pPrtCtrl.reset();
        if (!written) {
            SetErrorInfo('h', 0x70000, 0x70003);
            return 0;
        }
    }
    m_pHtmlIndex.reset();
    return 1;
}

// Initialises OLE at most once per run and only for the Excel and Word types. For CSV and HTML it
// returns 1 without doing anything. A successful call must be balanced by one OleUninitialize,
// which the scope object in DoIt makes when m_bOleInit is set.
int CQVXOutputCtrl::QVXOleInit(int outputType) {
    if (m_bOleInit || !(IsExcelType(outputType) || IsWordType(outputType))) return 1;
    if (platform::com::FAILED(platform::com::OleInitialize())) {
        SetErrorInfo('h', 0x70000, 0x70004);
        return 0;
    }
    m_bOleInit = 1;
    return 1;
}

// Starts Excel, checks its version and applies the options and default settings. On success the
// caller owns the writer and must end with QuitOffice; on failure Excel has already been told to
// quit if it was started.
int CQVXOutputCtrl::PrepareExcel(std::unique_ptr<CQVXOutputProc>& writer, int outputType, int title, int line,
                                 int border) {
    auto excel = std::make_unique<QVXExcelWriter>();
    if (!excel->ExecExcel()) {
        SetErrorInfo('h', 0x50000, 0x50002);
        return 0;
    }
    m_bExcelStarted = true;
    if (outputType == 5 && excel->GetExcelVersion() < 12) {
        SetErrorInfo('h', 0x50000, 0x50006);
        excel->QuitExcel();
        m_bExcelStarted = false;
        return 0;
    }
    excel->SetOption(title, line, border);
    // From here on the writer belongs to the caller's pointer, so the failure path below quits
    // through QuitOffice, which also clears the started flag.
    writer = std::move(excel);
    if (!SetExcelDefaultSetting(writer.get())) {
        SetErrorInfo('h', 0x50000, 0x50005);
        QuitOffice(writer.get());
        return 0;
    }
    return 1;
}

// Prepares Word in one or two starts, depending on the setting mode. In mode 1 a first Word reads
// the template and quits, and after the pause a second one is started for the output. In mode 2
// only the output instance is started. Both ways end by loading the settings through
// GetWordDefaultSettingRegistry.
int CQVXOutputCtrl::PrepareWord(std::unique_ptr<CQVXOutputProc>& writer, int outputType, int title) {
    const int mode = GetWordDefaltSettingMode();
    if (mode == 0) {
        // Without a Word template there is no table look to write with.
        SetErrorInfo('h', 0x60000, 0x60005);
        return 0;
    }
    // Starts one Word and records its own error on failure, so callers just return 0. Output type
    // 6 needs version 12: with version 11 the instance is told to quit again and 0x60008 is
    // recorded.
    auto start = [&](std::unique_ptr<CQVXOutputWordProc>& word) {
        word = std::make_unique<CQVXOutputWordProc>();
        if (!word->ExecWord()) {
            SetErrorInfo('h', 0x60000, 0x60002);
            return false;
        }
        if (outputType == 6 && word->GetWordVersion() < 12) {
            SetErrorInfo('h', 0x60000, 0x60008);
            word->QuitWord();
            return false;
        }
        word->SetOption(title, 0, 0);
        return true;
    };
    std::unique_ptr<CQVXOutputWordProc> word;
    if (mode == 1) {
        if (!start(word)) return 0;
        // The result is kept until Word has quit, so the template instance is ended whether or not
        // the read succeeded.
        const int read = GetWordDefaultSettingTemplate(word.get());
        word->QuitWord();
        word.reset();
        if (!read) {
            SetErrorInfo('h', 0x60000, 0x60005);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(g_nWordRestartPauseMs.load()));
    }
    if (!start(word)) return 0;
    m_bWordStarted = true;
    if (!GetWordDefaultSettingRegistry(word.get())) {
        SetErrorInfo('h', 0x60000, 0x60005);
        // The caller's writer is still empty at this point, so QuitOffice could not find this
        // instance; Word is quit directly and the flag cleared by hand.
        word->QuitWord();
        m_bWordStarted = false;
        return 0;
    }
    writer = std::move(word);
    return 1;
}

int CQVXOutputCtrl::PrepareHtml(std::unique_ptr<CQVXOutputProc>& writer, int kind, int title, int line,
                                int border, int crossStyle, int lineNumber, int maxLines, int maxColumns) {
    auto html = std::make_unique<CQVXOutputHtmlProc>();
    if (kind == 1)
        html->SetOption(title, line, border);
    else if (kind == 2)
        html->SetOption(title, 0, 1);
    else
        html->SetCrossOption(static_cast<uint8_t>(crossStyle), static_cast<uint8_t>(lineNumber), maxLines,
                             maxColumns);
    html->SetHtmlOption(m_pRefOption);

    std::string folder, product;
    if (!GetProductDirectory(folder)) {
        // Without the product folder there is no page frame to write with.
        SetErrorInfo('h', 0x70000, 0x70005);
        return 0;
    }
    AddLastSeparator(folder, product, true);
    // The INI names are resolved without regard to case, so a file installed as jpegsize.ini is
    // found on a case-sensitive file system too.
    const std::string sizes = platform::fs::ResolveCaseInsensitive(product + "JPEGSIZE.INI");
    if (IsFileExist(sizes)) {
        for (const PictureSection& s : kPictureSections) {
            // A section or key that is absent gives 0. Without the file the loop does not run, and
            // the sizes stay as the writer's constructor left them.
            html->m_PictureSize[s.slot].x =
                platform::inifile::GetPrivateProfileInt(s.section, "X", 0, sizes.c_str());
            html->m_PictureSize[s.slot].y =
                platform::inifile::GetPrivateProfileInt(s.section, "Y", 0, sizes.c_str());
        }
    }
    const std::string comment = platform::fs::ResolveCaseInsensitive(product + "COMMENT.INI");
    if (IsFileExist(comment) &&
        platform::inifile::GetPrivateProfileInt("FlexComment", "PreTag", 0, comment.c_str()) == 1)
        html->m_nPreComment = 1;
    writer = std::move(html);
    if (!SetHtmlDefaultSetting(writer.get())) {
        SetErrorInfo('h', 0x70000, 0x70005);
        return 0;
    }
    return 1;
}

// Quits the office application behind the writer, if one was started. A null writer is allowed,
// since dynamic_cast then gives null, and clearing both flags makes a second call do nothing.
void CQVXOutputCtrl::QuitOffice(CQVXOutputProc* writer) {
    if (m_bExcelStarted)
        if (auto* excel = dynamic_cast<CQVXOutputExcelProc*>(writer)) excel->QuitExcel();
    if (m_bWordStarted)
        if (auto* word = dynamic_cast<CQVXOutputWordProc*>(writer)) word->QuitWord();
    m_bExcelStarted = m_bWordStarted = false;
}

// Writes one category from start to finish: gathers the options of its kind, prepares the matching
// writer, lets OutputProc write the documents, turns a writer failure into an error record and
// quits the office application. An unknown kind returns 0 without recording an error.
int CQVXOutputCtrl::OutputDocProc(int kind) {
    if (!m_pRefOption || !m_pObjectFileCtrl) return 0;
    CQVXRefOption& view = *m_pRefOption;
    // These defaults matter for the kinds that do not set them: lists or design documents written
    // as CSV pass cross style 1, line number 1 and limits of -1.
    int title = 0, line = 0, border = 0, crossStyle = 1, lineNumber = 1, maxLines = -1, maxColumns = -1;
    int outputType = 0;
    switch (kind) {
        case 1:
            title = view.IsTitleTextureLst();
            line = view.IsLineTextureLst();
            border = view.IsBorderLst();
            outputType = view.GetOutputTypeLst();
            break;
        case 2:
            title = view.IsTitleTextureSpc();
            outputType = view.GetOutputTypeSpc();
            break;
        case 3:
            crossStyle = view.GetOutputStyleCrs();
            lineNumber = view.GetOutLineNumOpCrs(2);
            maxLines = view.GetMaxLineCrs();
            maxColumns = view.GetMaxColumnCrs();
            outputType = view.GetOutputTypeCrs();
            break;
        default: return 0;
    }

    std::unique_ptr<CQVXOutputProc> writer;
    m_bExcelStarted = m_bWordStarted = false;
    switch (outputType) {
        case 1:
        case 5:
            if (!PrepareExcel(writer, outputType, title, line, border)) return 0;
            break;
        case 2:
        case 6:
            if (!PrepareWord(writer, outputType, title)) return 0;
            break;
        case 3: {
            auto csv = std::make_unique<CQVXOutputCsvProc>();
            csv->SetOption(static_cast<uint8_t>(crossStyle), static_cast<uint8_t>(lineNumber), maxLines,
                           maxColumns);
            writer = std::move(csv);
            break;
        }
        case 4:
            if (!PrepareHtml(writer, kind, title, line, border, crossStyle, lineNumber, maxLines, maxColumns))
                return 0;
            break;
        default:
            // A category that holds documents but names no output type.
            SetErrorInfo('h', 0x80000, 0x80001);
            return 0;
    }

    const int category = kind == 2 ? 1 : kind == 1 ? 2 : 3;
    int result = 0;
    try {
        result = OutputProc(category, writer.get(), outputType);
    } catch (...) {
        // An exception would jump past the normal QuitOffice call below, so the application is
        // quit here before the exception goes on to the caller.
        QuitOffice(writer.get());
        throw;
    }
    // An error recorded deeper down is more precise and is kept. Otherwise the writer is asked:
    // code 0 gives the general 0x70005, a failed image conversion in HTML gives its own detail,
    // and the rest goes through SetOutputProcError. The writer is questioned before it is told to
    // quit.
    if (!result && !m_ErrorInf.IsSetError()) {
        const int code = writer->GetErrorCode();
        auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer.get());
        if (code == 0)
            SetErrorInfo('h', 0x70000, 0x70005);
        else if (code == CQVXOutputProc::errImage && outputType == 4 && html &&
                 html->m_nImageConvertDetail != 0)
            SetConvImageError(html->m_nImageConvertDetail);
        else
            SetOutputProcError(code, outputType, writer->GetErrorFile(), writer->GetErrorOsError());
    }
    QuitOffice(writer.get());
    return result;
}

// Reloads the stored objects of a category one at a time, so only one document is in memory here
// at once. Objects whose IsOutput refuses the options are passed over without failing. The first
// failed load or write returns 0 and the remaining documents are not written.
int CQVXOutputCtrl::OutputProc(int category, CQVXOutputProc* writer, int outputType) {
    if (!m_pObjectFileCtrl || !m_pRefOption || !writer || CheckCancel()) return 0;
    CQVXOOpDocArray numbers;
    if (m_pObjectFileCtrl->GetObjectKinds(static_cast<uint16_t>(category), numbers) != 1) return 0;
    for (uint32_t number : numbers) {
        SetCurrentDocumentNum(number);
        const int count = m_pObjectFileCtrl->GetObjectDataCount(number);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CQVXDocData> object = CreateDataObject(number);
            if (!object) break;
            // On a failure the failing document stays the current one, so
            // that the error record names it.
            if (m_pObjectFileCtrl->GetObjectData(number, i, object.get()) != 1) return 0;
            if (object->IsOutput(m_pRefOption) && !Output(number, object.get(), writer, outputType)) return 0;
        }
    }
    // Reached only when everything succeeded; 0 means that no document is current.
    SetCurrentDocumentNum(0);
    return 1;
}

// Finds the class name by number and creates the object through the runtime class registry: 210010
// gives a CQVXSpcDocModDef. An unlisted number, an unregistered class or a failed creation falls
// back to a base CQVXDocData, so the result is not null.
std::unique_ptr<CQVXDocData> CQVXOutputCtrl::CreateDataObject(uint32_t documentNum) {
    for (const DocumentClass& entry : kDocumentClasses) {
        if (entry.number != documentNum) continue;
        const platform::archive::RuntimeClass* cls =
            platform::archive::RuntimeClass::FromName(entry.className);
        // The check against CQVXDocData must come first, because the static_cast below does not
        // verify the type itself.
        if (cls && cls->IsDerivedFrom(&CQVXDocData::GetThisClass())) {
            std::unique_ptr<platform::archive::Object> object = cls->CreateObject();
            if (object) return std::unique_ptr<CQVXDocData>(static_cast<CQVXDocData*>(object.release()));
        }
        break;
    }
    return std::make_unique<CQVXDocData>();
}

// Translates a writer's error code into the detail of the job's error record. The detail starts as
// the output type, which remains when no case applies. Codes 12 to 14 also depend on the type:
// code 12 gives 0x50004 for type 5 and 0x60004 for type 2.
void CQVXOutputCtrl::SetOutputProcError(int writerError, int outputType, const std::string& file,
                                        int osError) {
    int detail = outputType;
    switch (writerError) {
        case 1: detail = 0x30006; break;
        case 2: detail = 0x30002; break;
        case 3: detail = 0x30007; break;
        case 4: detail = 0x30003; break;
        case 5: detail = 0x30008; break;
        case 6: detail = 0x30009; break;
        case 7: detail = 0x3000A; break;
        case 8: detail = 0x60002; break;
        case 9: detail = 0x50002; break;
        case 10: detail = 0x60003; break;
        case 11: detail = 0x50003; break;
        case 12:
            if (IsExcelType(outputType)) detail = 0x50004;
            if (IsWordType(outputType)) detail = 0x60004;
            break;
        case 13:
            if (IsExcelType(outputType)) detail = 0x50005;
            if (IsWordType(outputType)) detail = 0x60005;
            break;
        case 14:
            if (outputType == 4) detail = 0x70040;
            if (IsWordType(outputType)) detail = 0x60006;
            break;
        case 15: detail = 0x60007; break;
        default: break;
    }
    // A file that could not be written for want of room or of the right to
    // write says so, whatever the step that failed.
    if (osError == ENOSPC || osError == EDQUOT || osError == EFBIG) detail = 0x30005;
    if (osError == EACCES || osError == EPERM || osError == EROFS) detail = 0x30009;
    SetErrorInfo('h', 0x70000, detail);
    // The system error is attached only along with a file name; without one it still takes part in
    // choosing the detail above.
    if (!file.empty()) m_ErrorInf.SetErrorFile(file, osError);
}

// Image conversion failures have the main code 0xA0000 to themselves, with the converter's code
// passed on unchanged as the detail.
void CQVXOutputCtrl::SetConvImageError(int code) {
    SetErrorInfo('h', 0xA0000, code);
}
