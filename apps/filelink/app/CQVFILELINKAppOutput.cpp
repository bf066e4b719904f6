// The hand-over of the output request to document generation and the
// mapping of a failed generation to catalogue messages, logs and exit states.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/fs/native_name.h"
#include "platform/fs/sync.h"
#include "platform/text/sjis.h"

namespace {

// The generator's failure codes that this program tells apart.
enum : uint32_t {
    kGenNone = 0,
    kGenSetup1 = 1,
    kGenSetup2 = 2,
    kGenRegistry = 4,
    kGenSetup5 = 5,
    kGenErrorRecord = 9,
};

// A range of codes and the number of the message of its first code; with
// sequential the following codes take the following numbers, otherwise all
// take the same one.
struct CodeRange {
    int from;
    int to;
    int message;
    bool sequential;
};

// Error codes by process letter: code -> code message number.
const CodeRange kCodesH[] = {
    {0x10000, 0x10000, 431, false}, {0x20000, 0x20000, 432, false}, {0x30000, 0x30000, 433, false},
    {0x40000, 0x40000, 434, false}, {0x50000, 0x50000, 435, false}, {0x60000, 0x60000, 436, false},
    {0x70000, 0x70000, 437, false}, {0x80000, 0x80000, 438, false}, {0xA0000, 0xA0000, 440, false},
};
const CodeRange kCodesI[] = {
    {8, 8, 432, false},     {16, 16, 437, false},   {24, 24, 437, false},
    {128, 128, 433, false}, {192, 192, 441, false},
};
const CodeRange kCodesJ[] = {
    {100, 100, 437, false}, {500, 500, 437, false}, {200, 200, 432, false},
    {300, 300, 433, false}, {400, 400, 442, false},
};
const CodeRange kCodesK[] = {
    {0x20000, 0x20000, 432, false},
    {0x30000, 0x30000, 433, false},
    {0xB0000, 0xB0000, 443, false},
};
const CodeRange kCodesL[] = {{0x20000, 0x20000, 432, false}, {0xC0000, 0xC0000, 444, false}};

// Detail codes by process letter: detail -> detail message number.
const CodeRange kDetailsH[] = {
    {100, 112, 555, true},         {0x10001, 0x10001, 501, true}, {0x20001, 0x20001, 502, true},
    {0x30001, 0x30001, 503, true}, {0x30002, 0x3000A, 504, true}, {0x40001, 0x40003, 513, true},
    {0x50001, 0x50005, 516, true}, {0x50006, 0x50006, 585, true}, {0x60001, 0x60007, 521, true},
    {0x60008, 0x60008, 585, true}, {0x70001, 0x70001, 528, true}, {0x70003, 0x70005, 530, true},
    {0x70010, 0x70015, 533, true}, {0x70020, 0x70027, 539, true}, {0x70030, 0x70030, 547, true},
    {0x70040, 0x70043, 548, true}, {0x80001, 0x80003, 552, true},
};
const CodeRange kDetailsI[] = {
    {1, 1, 502, false},     {11, 14, 528, false},   {21, 27, 528, false},   {101, 102, 559, false},
    {103, 104, 560, false}, {105, 105, 559, false}, {106, 107, 561, false}, {201, 206, 568, false},
};
const CodeRange kDetailsJ[] = {
    {101, 102, 528, false}, {201, 201, 502, false}, {301, 301, 569, false}, {302, 302, 556, false},
    {303, 303, 506, false}, {304, 304, 504, false}, {305, 305, 570, false}, {401, 401, 571, false},
    {402, 402, 572, false}, {403, 403, 573, false}, {501, 501, 528, false},
};
const CodeRange kDetailsK[] = {
    {0x3000B, 0x3000B, 579, false},
    {0x70050, 0x70050, 574, false},
    {0x70051, 0x70054, 575, true},
};
const CodeRange kDetailsL[] = {
    {0x20001, 0x20001, 502, false},
    {0x70060, 0x70060, 580, false},
    {0x70061, 0x70064, 581, true},
};

template <size_t N>
int Lookup(const CodeRange (&table)[N], int value) {
    for (const CodeRange& r : table)
        if (value >= r.from && value <= r.to) return r.sequential ? r.message + (value - r.from) : r.message;
    return 0;
}

// The file of a failed write or read and why it failed (the system's error
// number, else the reader's words), for the detail of the message:
// "（ファイル：PATH、原因：...）"; without a file the reader's words alone,
// "（原因：...）", or "".
// Why a file could not be written, in the words of the system's error
// number; empty without one.
std::string OsErrorCause(int osError) {
    const char* cause = nullptr;
    switch (osError) {
        case EACCES:
        case EPERM: cause = "書き込みの権限がありません（読み取り専用のファイルかフォルダ）"; break;
        case EROFS: cause = "読み取り専用のファイルシステムです"; break;
        case ENOSPC: cause = "ディスクに空きがありません"; break;
        case EDQUOT: cause = "ディスクの使用量の上限に達しました"; break;
        case EFBIG: cause = "ファイルの大きさの上限を超えました"; break;
        case ELOOP: cause = "シンボリックリンクです（出力先にはしません）"; break;
        case EISDIR: cause = "フォルダです"; break;
        case EINVAL: cause = "通常のファイルではありません"; break;
        default: break;
    }
    if (cause) return platform::text::sjis(cause);
    return osError ? std::string(std::strerror(osError)) : std::string();
}

std::string FileAndCause(const std::string& file, int osError, const std::string& reason) {
    if (file.empty())
        return reason.empty() ? std::string()
                              : platform::text::sjis("（原因：") + reason + platform::text::sjis("）");
    std::string text = platform::text::sjis("（ファイル：") + file;
    if (osError)
        text += platform::text::sjis("、原因：") + OsErrorCause(osError);
    else if (!reason.empty())
        text += platform::text::sjis("、原因：") + reason;
    return text + platform::text::sjis("）");
}

std::string WorkErrorId(int number) {
    return platform::text::Format("MS_WRK_ERR_%04d", number);
}

// The message numbers of a record's code and detail for one process letter;
// 0 when the table does not list them. False for letters without tables.
bool ProcessTables(uint8_t process, int code, int detail, int& codeNumber, int& detailNumber) {
    switch (process) {
        case 'h':
            codeNumber = Lookup(kCodesH, code);
            detailNumber = Lookup(kDetailsH, detail);
            return true;
        case 'i':
            codeNumber = Lookup(kCodesI, code);
            detailNumber = Lookup(kDetailsI, detail);
            return true;
        case 'j':
            codeNumber = Lookup(kCodesJ, code);
            detailNumber = Lookup(kDetailsJ, detail);
            return true;
        case 'k':
            codeNumber = Lookup(kCodesK, code);
            detailNumber = Lookup(kDetailsK, detail);
            return true;
        case 'l':
            codeNumber = Lookup(kCodesL, code);
            detailNumber = Lookup(kDetailsL, detail);
            return true;
        default: return false;
    }
}

std::string NumberText(int value) {
    return value ? std::to_string(value) : std::string();
}

}  // namespace

int CQVFILELINKApp::StartDocumentOutput() {
    // A batch unit's outcome is this hand-over's alone, not that of an
    // earlier unit.
    if (IsBatchRun()) m_bLastOutputOk = 1;
    m_nOutputStart = static_cast<int64_t>(std::time(nullptr));
    uint32_t errorCode = 0;
    int result = 0;
    bool synced = true;
    {
        // The documents are synced together once they are all written: a
        // batch run's at its end, an interactive run's here, before its
        // result is reported.
        std::optional<platform::fs::RunSync> documents;
        if (!IsBatchRun()) documents.emplace();
        result = m_pDocGenerator->StartOutput(&m_OutputOption, m_bFromMain ? 1 : 0, m_bBatch ? 1 : 0,
                                              m_bQuiet ? 1 : 0, errorCode);
        if (!IsBatchRun() && (result == 1 || result == 2)) synced = SyncRunOutput();
    }
    if (!BatchOptionValues[optDocumentCode].empty() && BatchOptionValues[optDocumentCode][0] == 'A') {
        WriteDocumentFileList(0);
        CompareDocumentFileLists();
    }
    // A name too long for the file system was written shortened, one with
    // characters it cannot hold with those replaced: the log names both.
    if (IsBatchRun()) {
        for (const auto& [original, written] : m_OutputOption.GetShortenedNames()) {
            const bool unnamable = platform::fs::NativePath(original).empty();
            WriteBatchLogResult(
                platform::text::sjis(unnamable
                                         ? "ファイル名にファイルシステムで使えない文字があるため、置き換えた"
                                           "名前で出力しました。\r\n元の名前："
                                         : "ファイル名が長すぎるため（255バイトまで）、短縮した名前で出力しま"
                                           "した。\r\n元の名前：") +
                    original + platform::text::sjis("\r\n出力した名前：") + written,
                "", "", "", "", "", 0, 0);
            m_bReportNormalEnd = 0;
        }
    }
    m_OutputOption.ClearShortenedNames();
    // A tree too deep for one chart was drawn in continued charts.
    if (IsBatchRun()) {
        for (const auto& tree : m_OutputOption.GetContinuedTrees()) {
            WriteBatchLogResult(
                platform::text::Format(
                    platform::text::sjis(
                        "構造図の階層が深いため（%d階層）、%d階層より深い分岐を続きの図に分けて出力し"
                        "ました。\r\n対象：")
                        .c_str(),
                    tree.depth, tree.chartLevels) +
                    tree.name,
                "", "", "", "", "", 0, 0);
            m_bReportNormalEnd = 0;
        }
    }
    m_OutputOption.ClearContinuedTrees();
    // A definition that could not be read: its documents are missing, with
    // what is wrong with it; the others were written.
    for (const auto& [path, reason] : m_OutputOption.GetUnreadInputs())
        RecordNotWrittenDocument(platform::text::sjis("定義体 ") + path, reason);
    m_OutputOption.ClearUnreadInputs();
    // A document whose name something else holds was not written through it.
    for (const auto& [path, osError] : m_OutputOption.GetUnwrittenDocuments())
        RecordNotWrittenDocument(path, OsErrorCause(osError));
    m_OutputOption.ClearUnwrittenDocuments();
    if (!synced) return 0;
    const bool succeeded = result == 1 || result == 2;
    if (!succeeded) ReportOutputError(errorCode, &m_OutputOption);
    return succeeded ? 1 : 0;
}

void CQVFILELINKApp::RecordNotWrittenDocument(const std::string& document, const std::string& reason) {
    if (IsBatchRun()) {
        RecordMissingDocumentText(document, reason);
    } else if (IsFromMainRun()) {
        m_FromTop.AddMessage(
            platform::text::Format(
                m_pMessageMap ? m_pMessageMap->GetMessage("MS_CDX_WAR_0001").c_str() : "%s (%s)",
                document.c_str(), reason.c_str()) +
                "\n",
            0);
        if (m_nExitCode == 0) m_nExitCode = 3;
    } else {
        m_WizardNotWritten.push_back(document + platform::text::sjis("（") + reason +
                                     platform::text::sjis("）"));
    }
}

bool CQVFILELINKApp::IsWrittenDocument(const std::string& path, int64_t since) {
    struct stat st {};
    return ::lstat(platform::fs::NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<int64_t>(st.st_mtime) >= since;
}

void CQVFILELINKApp::RecordReportedDocumentNotWritten(const std::string& document) {
    // One the output named already (something else holds its name) is
    // named once, with that cause.
    if (NamedMissing(document)) return;
    const char* reasonId = "MS_CDX_DTL_0027";
    RecordNotWrittenDocument(document, m_pMessageMap ? m_pMessageMap->GetMessage(reasonId) : reasonId);
}

void CQVFILELINKApp::TakeReportedDocuments(const std::vector<std::string>& outputLines) {
    // A writer that said it wrote a file and left none, or left it under
    // another name, or left an older one where it stood, wrote nothing.
    for (const std::string& path : outputLines)
        if (!path.empty() && !IsWrittenDocument(path, m_nOutputStart)) RecordReportedDocumentNotWritten(path);
}

bool CQVFILELINKApp::SyncRunOutput() {
    if (platform::fs::SyncRunOutput()) return true;
    ReportSimpleOutputError("MS_COM_ERR_0302");
    return false;
}

int CQVFILELINKApp::StartWizardOutput() {
    m_WizardNotWritten.clear();
    m_FromTop.RequestDocInfoReport();
    const int succeeded = StartDocumentOutput();
    // Read in any case: the values are cleared and the report files go.
    std::vector<std::string> extractLines, outputLines;
    const bool reported = ReadDocInfoReports(extractLines, outputLines) != 0;
    if (!succeeded) {
        m_nWizardExitCode = 9;
        return 0;
    }
    TakeReportedDocuments(outputLines);
    if (!reported) {
        // Nothing tells which documents were written: the run cannot pass
        // for complete.
        m_nWizardExitCode = 3;
        ShowMessage("MS_TOP_WAR_0525");
    } else if (m_pMessageMap) {
        // Documents the inputs have nothing for, as the extraction reports
        // them: told, and the run ends normally.
        const std::string reason = m_pMessageMap->GetMessage("MS_CDX_DTL_0025");
        std::string text;
        for (const std::string& document : CollectMissingDocuments(extractLines)) {
            if (!text.empty()) text += "\r\n";
            text += QVXFormatCatalogueText(m_pMessageMap->GetMessage("MS_CDX_INF_0004"), {document, reason});
        }
        if (!text.empty()) m_pMessageMap->ShowMessageWindow("MS_CDX_INF_0004", text);
    }
    if (m_WizardNotWritten.empty()) return 1;
    // Documents that had content and were not written.
    m_nWizardExitCode = 3;
    if (m_pMessageMap) {
        std::string text = m_pMessageMap->GetMessage("MS_TOP_WAR_0520") + "\r\n";
        for (const std::string& document : m_WizardNotWritten) text += document + "\r\n";
        text += platform::text::Format(platform::text::sjis("計 %d ドキュメント").c_str(),
                                       static_cast<int>(m_WizardNotWritten.size()));
        m_pMessageMap->ShowMessageWindow("MS_TOP_WAR_0520", text);
    }
    return 1;
}

void CQVFILELINKApp::ReportSimpleOutputError(const std::string& id) {
    if (IsBatchRun()) {
        m_nExitCode = 1;
        WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
        return;
    }
    ShowMessage(id);
    if (IsFromMainRun()) {
        m_nExitCode = 9;
        m_FromTop.AddMessage(id, 1);
    }
}

// Only a failed hand-over comes here, so every code is a failure: code 0
// (a failure without a reason) is reported as an output error, never as
// success.
int CQVFILELINKApp::ReportOutputError(uint32_t errorCode, CQVXOOpOption* request) {
    if (IsBatchRun()) m_bLastOutputOk = 1;
    if (!m_pMessageMap) {
        // Nothing can be shown, but the run must not pass for a success.
        if (IsBatchRun()) {
            m_nExitCode = 1;
            m_bLastOutputOk = 0;
        } else if (IsFromMainRun()) {
            m_nExitCode = 9;
        }
        return 0;
    }

    switch (errorCode) {
        case kGenSetup1:
        case kGenSetup2:
        case kGenSetup5: ReportSimpleOutputError("MS_COM_ERR_0302"); break;
        case kGenRegistry:
            ReportSimpleOutputError("MS_COM_ERR_0201");
            if (IsBatchRun()) m_bFileBlockPending = 0;
            break;
        case kGenErrorRecord:
            if (request) {
                const CQVXErrorInf record = request->GetErrorInf();
                if (record.GetErrorCode() == 0x90000 && record.GetErrorDetailCode() == 0x70002) {
                    // The run was stopped.
                    const std::string id = "MS_WRK_ERR_0529";
                    if (IsBatchRun()) {
                        m_nExitCode = 1;
                        m_bFileBlockPending = 0;
                        WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
                    } else {
                        ShowMessage(id);
                        if (IsFromMainRun()) {
                            m_nExitCode = 2;
                            m_FromTop.AddMessage(id, 1);
                        }
                    }
                    break;
                }

                const uint8_t phase = record.GetErrorPhase();
                const std::string phaseText = phase >= 1 && phase <= 5
                                                  ? m_pMessageMap->GetMessage(WorkErrorId(410 + phase))
                                                  : std::string();
                const uint8_t process = record.GetErrorProcess();
                const std::string processText =
                    process >= 'e' && process <= 'l'
                        ? m_pMessageMap->GetMessage(WorkErrorId(421 + (process - 'e')))
                        : std::string();
                std::string codeText, detailText;
                std::string detailId = "MS_WRK_ERR_0401";
                int codeNumber = 0, detailNumber = 0;
                if (ProcessTables(process, record.GetErrorCode(), record.GetErrorDetailCode(), codeNumber,
                                  detailNumber)) {
                    if (codeNumber) codeText = m_pMessageMap->GetMessage(WorkErrorId(codeNumber));
                    if (detailNumber) {
                        detailId = WorkErrorId(detailNumber);
                        detailText = m_pMessageMap->GetMessage(detailId);
                    }
                } else {
                    codeText = NumberText(record.GetErrorCode());
                    detailText = NumberText(record.GetErrorDetailCode());
                }
                detailText +=
                    FileAndCause(record.GetErrorFile(), record.GetErrorOsError(), record.GetErrorReason());

                std::string documentText;
                if (const uint32_t document = record.GetErrorDocument()) {
                    if (const CQVXOOpOutDocInfArray* settings =
                            request->GetOutputInf().GetDocInfMap().GetDocInf(document)) {
                        for (int i = 0; i < settings->GetSize(); ++i) {
                            const CQVXOOpOutDocInf* setting = settings->GetAtObject(i);
                            if (!setting) continue;
                            if (i > 0) documentText += ",";
                            documentText += setting->GetTitlename();
                        }
                    }
                }

                const std::vector<std::string> inserts = {phaseText, processText, codeText, detailText,
                                                          documentText};
                const std::string text =
                    QVXFormatCatalogueText(m_pMessageMap->GetMessage("MS_WRK_ERR_0401"), inserts);
                if (IsBatchRun()) {
                    m_nExitCode = platform::text::EqualsNoCase(detailId, "MS_WRK_ERR_0557") ? 7 : 1;
                    WriteBatchLogResult("MS_WRK_ERR_0401", phaseText, processText, codeText, detailText,
                                        documentText, 5, 1);
                } else {
                    m_pMessageMap->ShowMessageWindow(detailId, text);
                    if (IsFromMainRun()) {
                        m_nExitCode = 9;
                        m_FromTop.AddMessage(text + "\n", 0);
                    }
                }
                break;
            }
            ReportSimpleOutputError("MS_WRK_ERR_0208");
            break;
        case kGenNone:
        default: ReportSimpleOutputError("MS_WRK_ERR_0208"); break;
    }
    if (IsBatchRun()) m_bLastOutputOk = 0;
    return 1;
}
