// The batch log: lines collected during a batch run (header, separators,
// result and message blocks, closing summary) and written once at its end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/file.h"
#include "platform/fs/path.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

constexpr const char* kCrLf = "\r\n";

// The line is built on the first call and kept for the life of the program, so the returned
// reference stays valid wherever it is joined.
const std::string& Dashes() {
    static const std::string line(80, '-');
    return line;
}

// localtime_r fills the caller's own tm, not a buffer shared with other calls. The fields stay in
// their raw form: tm_year counts from 1900 and tm_mon from 0, so whoever prints them adds 1900 and
// 1, as LogDate and WriteBatchLog do.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

// "yyyy/mm/dd hh:mm" of this moment.
std::string LogDate() {
    const std::tm tm = LocalNow();
    return platform::text::Format("%04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                  tm.tm_hour, tm.tm_min);
}

}  // namespace

void CQVFILELINKApp::AddBatchLogHeader() {
    m_LogLines.push_back(kCrLf);
    m_LogLines.push_back(sjis("BALDORE QV-MIRVEL ドキュメント出力実行ログ               実行日 ") +
                         LogDate() + kCrLf);
    m_LogLines.push_back(std::string(80, '=') + kCrLf);
    m_LogLines.push_back(kCrLf);
}

void CQVFILELINKApp::AddBatchLogSeparator() {
    m_LogLines.push_back(kCrLf);
    m_LogLines.push_back(Dashes() + kCrLf);
    m_LogLines.push_back(kCrLf);
}

void CQVFILELINKApp::AddBatchLogFileBlock() {
    // The index is taken before the first push, so it names the block's first entry: with 4
    // entries already in the log it becomes 4.
    m_nFileBlockLine = m_LogLines.size();
    m_LogLines.push_back(sjis("出力ドキュメントファイル : ") + m_strCurrentDocument + kCrLf);
    m_LogLines.push_back(sjis("入力資産ファイル : ") + kCrLf);
    for (const std::string& input : m_UnitInputs) m_LogLines.push_back(input + kCrLf);
    // Clearing the flag tells WriteBatchLogResult that the unit's files are already listed;
    // otherwise it would list the inputs again under an empty document name.
    m_bFileBlockPending = 0;
}

void CQVFILELINKApp::AddBatchLogSettings() {
    m_LogLines.push_back(sjis("出力オプションファイル : ") + m_strOptionFile + kCrLf);
    for (int n = 3; n <= 7; ++n) m_LogLines.push_back(BatchOptionKey(n) + " : " + BatchOption(n) + kCrLf);
}

void CQVFILELINKApp::AddBatchLogDocumentSettings() {
    // Key 17 holds one or more document codes of three characters each, written without
    // separators.
    const std::string& code = BatchOption(17);
    // The delivery format needs both key 18 at "1" and a code of the A group. The test for empty
    // comes before code[0], since a log may be built with no code set.
    const bool delivery = BatchOption(18) == "1" && !code.empty() && code[0] == 'A';
    if (delivery) {
        m_LogLines.push_back(sjis("出力形式：納品形式") + kCrLf);
        if (BatchOption(24) == "ON")
            m_LogLines.push_back(sjis("表紙出力：あり") + kCrLf);
        else if (BatchOption(24) == "OFF")
            m_LogLines.push_back(sjis("表紙出力：なし") + kCrLf);
    } else {
        m_LogLines.push_back(sjis("出力形式：単一形式") + kCrLf);
        m_LogLines.push_back(sjis("表紙出力：なし") + kCrLf);
    }
    m_LogLines.push_back(sjis("出力指示ドキュメント : ") + kCrLf);
    // Written as i + 3 <= size because size() - 3 would wrap round for a value shorter than three.
    // "AA1AB2" is taken at i = 0 and i = 3; one or two characters left at the end are not looked
    // at.
    for (size_t i = 0; i + 3 <= code.size(); i += 3) {
        // ParseDocumentCode sets m_strBatchDocumentName only when it accepts the code, so the name
        // is read straight after it. On a refusal it has already put its own result block into the
        // log.
        if (ParseDocumentCode(code.substr(i, 3), BatchOptionKey(17))) {
            m_LogLines.push_back(m_strBatchDocumentName + kCrLf);
        } else {
            // One message for the whole value, however long it is.
            m_bDocumentCodeRejected = 1;
            break;
        }
    }
    m_LogLines.push_back(platform::text::Format(sjis("対象資産ファイル数 : %d").c_str(),
                                                static_cast<int>(m_InputAssets.size())) +
                         kCrLf);
}

void CQVFILELINKApp::WriteBatchLogResult(const std::string& messageId, const std::string& arg1,
                                         const std::string& arg2, const std::string& arg3,
                                         const std::string& arg4, const std::string& arg5, int argCount,
                                         int abnormal) {
    // A pending flag means AddBatchLogFileBlock has not run for this unit, so the inputs are
    // listed here and the document line stays without a name.
    if (m_bFileBlockPending) {
        m_LogLines.push_back(sjis("出力ドキュメントファイル : ") + kCrLf);
        m_LogLines.push_back(sjis("入力資産ファイル : ") + kCrLf);
        for (const std::string& input : m_UnitInputs) m_LogLines.push_back(input + kCrLf);
        m_LogLines.push_back(kCrLf);
        m_LogLines.push_back(Dashes() + kCrLf);
    } else {
        m_LogLines.push_back(kCrLf);
        m_LogLines.push_back(Dashes() + kCrLf);
    }
    m_LogLines.push_back(sjis(abnormal ? "実行結果：異常終了" : "実行結果：正常終了") + kCrLf);
    m_LogLines.push_back(sjis("*** メッセージ") + kCrLf);

    // The block is pushed as one entry that holds several text lines. An entry of m_LogLines is
    // therefore not always one line of the file, which matters to code that counts or indexes
    // entries.
    auto block = [&](const std::string& text) {
        const std::string type = m_pMessageMap ? m_pMessageMap->GetMessageType(messageId) : std::string();
        const std::string supply = m_pMessageMap ? m_pMessageMap->GetMessageSupply(messageId) : std::string();
        m_LogLines.push_back(sjis("種別：") + type + kCrLf + sjis("内容：") + kCrLf + text + kCrLf +
                             sjis("補足：") + supply + kCrLf);
        m_LogLines.push_back(std::string("***") + kCrLf);
    };
    const std::string catalogue = m_pMessageMap ? m_pMessageMap->GetMessage(messageId) : std::string();
    std::string text;
    // argCount chooses the message form, not the number of non-empty arguments. With 0 the
    // messageId itself is the text, without type or supplement; with 1, 2 or 5 the catalogue text
    // is filled in; other counts leave the text empty and write no message block.
    switch (argCount) {
        case 0:
            m_LogLines.push_back(messageId + kCrLf);
            m_LogLines.push_back(std::string("***") + kCrLf);
            text = messageId;
            break;
        // With an empty argument the catalogue text is used as it stands, without going through
        // the formatting.
        case 1: text = arg1.empty() ? catalogue : QVXFormatCatalogueText(catalogue, {arg1}); break;
        case 2: text = QVXFormatCatalogueText(catalogue, {arg1, arg2}); break;
        case 5: text = QVXFormatCatalogueText(catalogue, {arg1, arg2, arg3, arg4, arg5}); break;
        default: break;
    }
    // Count 0 is left out because its lines were already pushed in the switch.
    if (argCount == 1 || argCount == 2 || argCount == 5) block(text);
    if (abnormal) {
        m_bAbnormalRecorded = 1;
        // Kept for ReportFailureWithoutLog, which prints it when no log file can carry the
        // message. The id stands in when there is no text.
        m_strLastFailure = text.empty() ? messageId : text;
    }

    // A "SEL" run gives the registry its active system back.
    GiveBackActiveSystem();
}

void CQVFILELINKApp::RecordMissingDocument(const std::string& document, const std::string& reasonId) {
    RecordMissingDocumentText(document, m_pMessageMap ? m_pMessageMap->GetMessage(reasonId) : reasonId);
}

void CQVFILELINKApp::RecordMissingDocumentText(const std::string& document, const std::string& reason) {
    // The block tells of a document not written, not of a failure: the run
    // ends with the code of missing documents, not with that of an error.
    const int abnormalBefore = m_bAbnormalRecorded;
    // Passing abnormal as 1 gives the block its abnormal heading and also sets m_strLastFailure.
    // Only the flag is put back afterwards; the failure text stays.
    WriteBatchLogResult("MS_CDX_WAR_0001", document, reason, "", "", "", 2, 1);
    m_bAbnormalRecorded = abnormalBefore;
    const std::string entry = document + sjis("（") + reason + sjis("）");
    // The comparison covers document and reason together, so one document missing for two reasons
    // gives two entries and counts twice in the summary. The result block above is written in any
    // case; only the summary list is kept free of repeats.
    for (const std::string& known : m_MissingDocuments)
        if (platform::text::EqualsNoCase(known, entry)) return;
    m_MissingDocuments.push_back(entry);
}

void CQVFILELINKApp::RecordEmptyDocument(const std::string& document) {
    const char* reasonId = "MS_CDX_DTL_0025";
    const std::string reason = m_pMessageMap ? m_pMessageMap->GetMessage(reasonId) : reasonId;
    // The run stays normal, as abnormal is 0. Since this block already states a result, the flag
    // below keeps AddBatchLogSummary from adding its general normal-end block.
    WriteBatchLogResult("MS_CDX_INF_0004", document, reason, "", "", "", 2, 0);
    m_bReportNormalEnd = 0;
}

// The exit code is settled before any line that depends on it, because the branches and the
// closing line read it. A code that is already set is kept. From 0, a recorded abnormal end gives
// 1 even when documents are missing as well; missing documents alone give 3.
void CQVFILELINKApp::AddBatchLogSummary() {
    m_LogLines.push_back(kCrLf);
    // The exit code agrees with the log: a run that recorded an abnormal end
    // never ends with 0, and one that did not write every document it was
    // asked for ends with 3 (output done, documents missing).
    if (m_nExitCode == 0 && m_bAbnormalRecorded) m_nExitCode = 1;
    if (!m_MissingDocuments.empty()) {
        if (m_nExitCode == 0) m_nExitCode = 3;
        const char* id = "MS_TOP_WAR_0520";
        const std::string type = m_pMessageMap ? m_pMessageMap->GetMessageType(id) : std::string();
        const std::string text = m_pMessageMap ? m_pMessageMap->GetMessage(id) : std::string(id);
        m_LogLines.push_back(Dashes() + kCrLf);
        m_LogLines.push_back(sjis("実行結果：異常終了") + kCrLf);
        m_LogLines.push_back(sjis("*** メッセージ") + kCrLf);
        m_LogLines.push_back(sjis("種別：") + type + kCrLf + sjis("内容：") + kCrLf + text + kCrLf +
                             sjis("補足：") + kCrLf);
        for (const std::string& missing : m_MissingDocuments) m_LogLines.push_back(missing + kCrLf);
        m_LogLines.push_back(platform::text::Format(sjis("計 %d ドキュメント").c_str(),
                                                    static_cast<int>(m_MissingDocuments.size())) +
                             kCrLf);
        m_LogLines.push_back(std::string("***") + kCrLf);
        m_LogLines.push_back(kCrLf);
    } else if (m_nExitCode == 0 && m_bReportNormalEnd) {
        m_LogLines.push_back(Dashes() + kCrLf);
        m_LogLines.push_back(sjis("実行結果：正常終了") + kCrLf);
        m_LogLines.push_back(sjis("*** メッセージ") + kCrLf);
        m_LogLines.push_back(sjis("種別：情報") + kCrLf);
        m_LogLines.push_back(sjis("内容：") + kCrLf);
        const std::string& code = BatchOptionValues[optDocumentCode];
        // Overwritten documents are named only for codes of the A group; other runs get the plain
        // completion text.
        if (code.empty() || code[0] != 'A' || m_OverwrittenDocuments.empty()) {
            m_LogLines.push_back(sjis("ドキュメント出力処理が正常終了しました。") + kCrLf);
            m_LogLines.push_back(sjis("補足：") + kCrLf);
        } else {
            m_LogLines.push_back(sjis("出力ドキュメントファイルを上書きしました。") + kCrLf);
            m_LogLines.push_back(sjis("補足：") + kCrLf);
            for (const std::string& document : m_OverwrittenDocuments)
                if (!document.empty()) m_LogLines.push_back(document);
        }
        m_LogLines.push_back(std::string("***") + kCrLf);
        m_LogLines.push_back(kCrLf);
    }
    // With "ALL" the count is that of every input asset, otherwise only that of the changed ones.
    const size_t inputs =
        BatchOptionValues[optInputKind] == "ALL" ? m_InputAssets.size() : m_ChangedInputs.size();
    m_LogLines.push_back(
        platform::text::Format(sjis("入力資産ファイル数 : %d").c_str(), static_cast<int>(inputs)) + kCrLf);
    m_LogLines.push_back(
        platform::text::Format(sjis("出力ドキュメントファイル数 : %d").c_str(), m_nOutputDocumentCount) +
        kCrLf);
    if (m_nDiagnosedInputs > 0)
        m_LogLines.push_back(platform::text::Format(sjis("診断メッセージのある資産ファイル数 : %d").c_str(),
                                                    m_nDiagnosedInputs) +
                             kCrLf);
    // Code 3 also closes as abnormal, although the other documents were written.
    const char* end = m_nExitCode == 0 ? "-------------------------- ドキュメント出力(正常終了) --------- "
                                       : "-------------------------- ドキュメント出力(異常終了) --------- ";
    m_LogLines.push_back(sjis(end) + LogDate() + kCrLf);
    m_LogLines.push_back(kCrLf);
}

// Puts the failure on stderr when the log cannot tell of it; codes 0 and -1 print nothing. The
// text is the last recorded failure, else the option file message for code 5, else a line with the
// bare exit code.
void CQVFILELINKApp::ReportFailureWithoutLog(const std::string& why) {
    if (m_nExitCode == 0 || m_nExitCode == -1) return;
    std::string text = m_strLastFailure;
    if (text.empty() && m_nExitCode == 5)
        text = sjis("オプションファイル「") + m_strOptionFile + sjis("」を開けませんでした。");
    if (text.empty())
        text = platform::text::Format(sjis("終了コード %d で異常終了しました。").c_str(), m_nExitCode);
    // One line: the message's own line ends become blanks.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "qvfilelink: %s: %s (%s)\n", platform::text::Console(m_strOptionFile).c_str(),
                 platform::text::Console(text).c_str(), platform::text::Console(why).c_str());
}

// Returns 1 when the log was written or no folder is named, and 0 when there are no lines or the
// write failed. A 0 therefore does not by itself mean an error; the run's result is in
// m_nExitCode.
int CQVFILELINKApp::WriteBatchLog() {
    // A result reported means the documents are on the disk; a failed sync
    // is the run's failure.
    SyncRunOutput();
    if (m_LogLines.empty()) {
        ReportFailureWithoutLog(sjis("バッチログは出力されません"));
        return 0;
    }
    // Called before the folder is looked at, so that the exit code is settled even when no file
    // gets written.
    AddBatchLogSummary();
    std::string folder = BatchOptionValues[optResultFolder];
    if (folder.empty()) {
        ReportFailureWithoutLog(
            sjis("実行結果ファイル出力フォルダの指定がないため、バッチログは出力されません"));
        return 1;
    }
    // The flag is 0 when CheckOptions stopped before it reached the result folder. The log then
    // goes to the temporary folder instead of a folder nobody has checked.
    if (!m_bResultFolderChecked) folder = platform::fs::TempFolder();

    const std::tm tm = LocalNow();
    // For 5 March 2024, 09:07:02 this gives BATCH_20240305090702.LOG. CheckOptions tests the path
    // length with a pattern of the same 24 characters, so a change of the name must be made there
    // too.
    const std::string name =
        platform::text::Format("BATCH_%04d%02d%02d%02d%02d%02d.LOG", tm.tm_year + 1900, tm.tm_mon + 1,
                               tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string bytes;
    // Nothing is put between the entries, as they bring their own line ends.
    for (const std::string& line : m_LogLines) bytes += line;
    try {
        platform::fs::AtomicWriteFile(platform::fs::Join(folder, name), bytes);
    } catch (const platform::FileException& e) {
        // Set before the report, which prints nothing while the code is 0.
        m_nExitCode = 10;
        ReportFailureWithoutLog(sjis("バッチログ「") + platform::fs::Join(folder, name) +
                                sjis("」を書けません：") +
                                (e.m_lOsError ? std::strerror(static_cast<int>(e.m_lOsError)) : "?"));
        return 0;
    }
    // With the lines gone, a second call takes the empty-log branch and writes no second file.
    m_LogLines.clear();
    return 1;
}
