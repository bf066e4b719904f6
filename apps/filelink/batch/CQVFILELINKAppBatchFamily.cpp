// The output runs of a batch unit, one per document family: the record
// filled from the option values in place of the wizard pages, the family's
// sheet built without being shown, the documents chosen by their codes, the
// request assembled by the last page and handed over.
#include <cstring>
#include <ctime>
#include <memory>

#include "CQVXDbpAccess.h"
#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXDocumentLastPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXListSheet.h"
#include "apps/filelink/wizards/QVXExamineStrings.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/workers/QVXExtractComments.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace {

namespace reg = platform::registry;

// Any code other than a missing file or a sharing conflict falls through to MS_COM_ERR_0305, so a
// caller can log the result without testing it first.
const char* SmfOpenFailure(uint32_t code) {
    return code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0203"
           : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                              : "MS_COM_ERR_0305";
}

// The document name without its family and category part: the text after
// the first ")".
std::string ShortDocumentName(const std::string& name) {
    // Only the first ")" counts: "X)Y(1)" gives "Y(1)", with the later parentheses kept. A name
    // without ")" comes back whole, and one that ends in its first ")" gives an empty text.
    const size_t at = name.find(')');
    return at == std::string::npos ? name : name.substr(at + 1);
}

// Closes the record's system file when a run ends without its sheet.
void ReleaseRecordSystem(CQVXOutInfomation& info) {
    // The pointer is tested, so a call with no system file open only clears m_pSysManage. That
    // pointer came from ReadSmf of the access object deleted here, so the two are dropped together
    // and nothing reads the system through a closed file.
    if (info.m_pSmfAccess) {
        info.m_pSmfAccess->CloseSmf();
        delete info.m_pSmfAccess;
        info.m_pSmfAccess = nullptr;
    }
    info.m_pSysManage = nullptr;
}

}  // namespace

// The preparation the three runs share; false after its record.
static bool PrepareBatchFamilyRun(CQVFILELINKApp& app, int family) {
    CQVXOutInfomation& info = app.m_OutInfo;
    // Gives false so that a failure can be logged and returned in one statement. The three runs
    // return 0 on that false and add no record of their own.
    auto record = [&](const char* id) {
        app.WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
        return false;
    };
    {
        // This first access lives only in its own block and is closed on the way out, before the
        // record's lasting access opens the same file further down. It only notes which database
        // is selected and its creation flags.
        CQVXSmfAccess access;
        if (access.OpenSmf(app.m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeRead, 1) != 0)
            return record(SmfOpenFailure(access.GetErrorCode()));
        CQVXSysManage* sys = access.ReadSmf(app.m_strBaseInfoFile.c_str());
        if (!sys) {
            access.CloseSmf();
            return record("MS_COM_ERR_0306");
        }
        CQVXDatabase* db = sys->GetSelectDb();
        // This name is the key for GetDb below. With no selected database it is empty, and if
        // GetDb then finds no entry the run ends with MS_WRK_ERR_0204.
        info.m_strAutoDatabase = db ? db->GetDatabase() : std::string();
        info.m_nDbCreate = db ? db->GetCreate() : 0;
        access.CloseSmf();
    }
    CQVXDbpAccess dbp;
    std::vector<std::string> definitions;
    // The state becomes 1 when the database has no definition file, 2 when definitions were read
    // and creation flag 4 is set, and 3 when they were read without that flag. Both 2 and 3
    // contain bit 2, so the later tests with "& 2" ask whether definitions were read at all. A
    // read error other than "not found" ends the run.
    if (dbp.ReadDbp(app.m_strBatchDbPath.c_str(), definitions))
        info.m_nDbDefState = (info.m_nDbCreate & 4) ? 2 : 3;
    else if (dbp.GetErrorCode() == QVX_DBP_ERR_NOT_FOUND)
        info.m_nDbDefState = 1;
    else
        return record("MS_DBM_ERR_0417");
    // An investigation run is refused for state 2. The other two families set m_nDocFamily and
    // m_nProcType in their own run, after this preparation; for family 3 it happens here.
    if (family == 3) {
        if (info.m_nDbDefState == 2) return record("MS_WRK_ERR_0201");
        info.m_bDevMgrSources = 0;
        info.m_nDocFamily = 3;
        info.m_nProcType = 3;
    }

    CQVXRegAccess reg;
    CQVXSystemList* systems = reg.ReadSystemList();
    // From here the record holds an open system file on the heap. It has to outlive this function,
    // because the family run works on m_pSysManage. After a success BuildBatchDatabase closes and
    // deletes it when the run returns; the failures below must release it themselves.
    info.m_pSmfAccess = new CQVXSmfAccess;
    if (info.m_pSmfAccess->OpenSmf(app.m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeRead, 1) != 0) {
        // The error code is taken before the object that holds it is deleted. The file did not
        // open, so there is no CloseSmf on this path.
        const uint32_t code = info.m_pSmfAccess->GetErrorCode();
        delete info.m_pSmfAccess;
        info.m_pSmfAccess = nullptr;
        return record(SmfOpenFailure(code));
    }
    // The entry read is the one the registry's system list points to, and the run's own base
    // information file serves only when there is no such list.
    info.m_pSysManage = info.m_pSmfAccess->ReadSmf(systems ? systems->GetBaseinfoPath().c_str()
                                                           : app.m_strBaseInfoFile.c_str());
    if (!info.m_pSysManage) {
        ReleaseRecordSystem(info);
        return record("MS_COM_ERR_0306");
    }
    CQVXSysManage* sys = info.m_pSysManage;
    CQVXDatabase* db = sys->GetDb(info.m_strAutoDatabase);
    if (!db) {
        ReleaseRecordSystem(info);
        return record("MS_WRK_ERR_0204");
    }
    // The interface's chosen sources take over the creation flags and the subfolder setting of the
    // database entry. Both pointers are tested, as a run may have no interface or no chosen
    // sources.
    if (app.m_pEntInterface && app.m_pEntInterface->GetSelSources()) {
        app.m_pEntInterface->GetSelSources()->SetCreate(db->GetCreate());
        app.m_pEntInterface->GetSelSources()->SetSubFolder(db->GetSubFolder());
    }
    // These values come from the entry GetDb found and replace the creation flags noted in the
    // first read. m_nDbDefState is not worked out again and keeps the state derived from that
    // first read.
    info.m_strDatabase = db->GetDatabase();
    info.m_nDbCreate = db->GetCreate();
    info.m_nDbCreateType = db->GetCreateType();
    CQVXOutputOption* outOption = sys->GetOutOption();
    CQVXOutOpCommon* outCommon = outOption ? outOption->GetOutOpCommon() : nullptr;
    // The record's copy decides the lists of a delivery set, as in the
    // main program's own run.
    if (family != 3 && outCommon && outCommon->GetOutOpOfficeType())
        info.m_nOfficeType = app.m_nOfficeType = outCommon->GetOutOpOfficeType()->GetOfficeType();
    // Emptied first so that no identifier of an earlier unit stays in the record. Each one is then
    // copied into an object of the record's own, so a change to the record's map does not touch
    // the system's options.
    info.m_IdentiferMap.clear();
    if (outCommon)
        for (const auto& [key, ident] : *outCommon->GetAllIdentifer())
            if (ident) info.m_IdentiferMap[key] = std::make_unique<CQVXIdentiferOutOp>(*ident);

    if (CQVXOutOpLanguage* language = outCommon ? outCommon->GetOutOpLanguage() : nullptr) {
        info.m_bCobolFlag = language->GetCobolFlag();
        info.m_bOcobolFlag = language->GetOcobolFlag();
        info.m_nTargetResource = language->GetTargetFlag();
    }
    // The language is a set of bits: 1 for the COBOL flag, 2 for the OCOBOL flag, 3 for both. If
    // neither flag is 1, the field keeps the value it had.
    if (info.m_bCobolFlag == 1 && info.m_bOcobolFlag == 1)
        info.m_nLanguage = 3;
    else if (info.m_bCobolFlag == 1)
        info.m_nLanguage = 1;
    else if (info.m_bOcobolFlag == 1)
        info.m_nLanguage = 2;
    // This must follow the two flags above, because it builds on their result. Both flags set with
    // state 3 give 3 | 4 = 7, while state 2 replaces the value by 4 whatever the flags said.
    // Product type 4 skips the step.
    if ((info.m_nDbDefState & 2) && app.m_nProductType != 4) {
        if (info.m_nDbDefState == 2)
            info.m_nLanguage = 4;
        else
            info.m_nLanguage |= 4;
    }

    CQVXSysOption* option = sys->GetSysOption();
    CQVXSysOpCommonSource* common = option ? option->GetSysOpCommonSource() : nullptr;
    CQVXSysOpComSourceSet* modules = common ? common->GetComModuleSource() : nullptr;
    CQVXSysOpComSourceSet* areas = common ? common->GetComAreaSource() : nullptr;
    const bool moduleSet = modules && modules->GetSetFlag() == 1;
    const bool areaSet = areas && areas->GetSetFlag() == 1;
    // 1 stands for common modules, 2 for common areas and 3 for both. The order matters: with both
    // set the field goes through 1 and 2 and ends at 3. With neither set it is left as it was.
    if (moduleSet) info.m_nCommonSource = 1;
    if (areaSet) info.m_nCommonSource = 2;
    if (moduleSet && areaSet) info.m_nCommonSource = 3;
    // Options 83 to 86 are taken only if the system has its common modules set, and 87 to 89 only
    // if it has its common areas set. Otherwise the record's fields are not touched, even when the
    // option file gives values.
    if (family != 3) {
        if (moduleSet) {
            info.m_strBatchComModule = app.BatchOption(83);
            info.m_strBatchComModuleFolder = app.BatchOption(84);
            info.m_strBatchComModuleWildCard = app.BatchOption(85);
            info.m_strBatchComModuleTarget = app.BatchOption(86);
        }
        if (areaSet) {
            info.m_strBatchComArea = app.BatchOption(87);
            info.m_strBatchComAreaFolder = app.BatchOption(88);
            info.m_strBatchComAreaWildCard = app.BatchOption(89);
        }
    }
    return true;
}

// A text value of the main program's registry section: empty when it is
// missing, not a text or longer than 256 bytes.
static std::string ReadHomeText(const char* name) {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, 0x2001F, &key) !=
        reg::ERROR_SUCCESS)
        return {};
    char buffer[256] = {};
    reg::DWORD size = sizeof buffer;
    reg::DWORD type = 0;
    const reg::LONG read =
        reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer), &size);
    // The key is closed before the outcome of the query is looked at, so the return for a rejected
    // value and the normal one both leave it closed.
    reg::RegCloseKey(key);
    // The order of these tests matters. A failed query is turned away before size is used as an
    // index, and size 0 before buffer[size - 1] could reach in front of the buffer. The size
    // counts the closing null: "abc" arrives with size 4, and buffer[3] must be that null.
    if (read != reg::ERROR_SUCCESS || (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ) || size == 0 ||
        buffer[size - 1] != '\0')
        return {};
    // The text ends at its first null, so a value with a null in its middle is cut there.
    return std::string(buffer, strnlen(buffer, size));
}

// The comment and Japanese-name options of design and list runs; false
// ends the run (after its record, where one is due).
static bool TakeCommentOptions(CQVFILELINKApp& app, int commentKey, int japaneseKey) {
    CQVXOutInfomation& info = app.m_OutInfo;
    CQVXDocumentLastPage lastPage;
    CQVXSysOption* option = info.m_pSysManage ? info.m_pSysManage->GetSysOption() : nullptr;
    // The switches are compared exactly with "ON" and "OFF". Any other value, an empty one
    // included, leaves m_bCommentOutput as the record already had it.
    if (app.BatchOption(commentKey) == "ON") {
        info.m_bCommentOutput = 1;
        // The analysis comes first because it is given the folder of option 14, the same folder
        // that is entered below as the record's comment folder. If it does not succeed, the fields
        // below are not touched.
        const int analysed = app.RunCommentAnalysis();
        // 2: the stopped dependency collection is logged already.
        if (analysed == 1 || analysed == 2) return false;
        // What remains here is 9, which RunCommentAnalysis gives for its other failures. Those
        // with an id of their own are logged there already, and this adds the general record after
        // them.
        if (analysed != 0) {
            app.WriteBatchLogResult("MS_TOP_ERR_0510", "", "", "", "", "", 1, 1);
            return false;
        }
        info.m_strCommentRuleFile.clear();
        info.m_strCommentFolder.clear();
        info.m_strHFRuleFile.clear();
        std::string rule = ReadHomeText("AppliedCommentRuleFile");
        std::string header;
        int lineFlag = 0;
        if (CQVXSysOpCommentOpt* comment = option ? option->GetSysOpCommentOpt() : nullptr) {
            // The rule file named in the registry goes before the one in the system's options. The
            // header rule and the line comment flag come from the system's options alone, and stay
            // empty and 0 without them.
            if (rule.empty()) rule = comment->GetBodyRuleFile();
            header = comment->GetHFRuleFile();
            lineFlag = comment->GetLineCommentFlag();
        }
        // A rule file that does not exist is passed over without a record. The rule and folder
        // fields then stay empty, but m_bCommentOutput keeps the 1 set at the top of this branch.
        if (!rule.empty() && IsFileExist(rule)) {
            info.m_strCommentRuleFile = rule;
            info.m_bCommentOutput = 1;
            info.m_strCommentFolder = app.BatchOption(14);
        }
        if (!header.empty() && IsFileExist(header)) {
            info.m_strHFRuleFile = header;
            info.m_bCommentOutput = 1;
        }
        info.m_nLineCommentFlag = lineFlag;
        lastPage.MakeCommentInf();
    } else if (app.BatchOption(commentKey) == "OFF") {
        info.m_bCommentOutput = 0;
    }
    if (app.BatchOption(japaneseKey) == "ON") {
        // 2 asks for Japanese names and 1, set for "OFF", does without them. It falls back to 0
        // for definition state 2 and when the registered dictionary file is missing. With no
        // dictionary registered at all it stays 2, with an empty file name and type 0.
        info.m_nJapaneseName = 2;
        info.m_strDicFile.clear();
        info.m_nDicType = 0;
        if (info.m_nDbDefState == 2) {
            info.m_strDicFile.clear();
            info.m_nJapaneseName = 0;
        } else {
            // The system's dictionary type 2 chooses the ORL registry value, and the same test
            // later sets m_nDicType, so the file and its type match. Any other type, or no system,
            // takes the plain dictionary with type 1.
            const bool orl = info.m_pSysManage && info.m_pSysManage->GetApplyDicType() == 2;
            const std::string dictionary =
                ReadHomeText(orl ? "AppliedItemDictionaryFileORL" : "AppliedItemDictionaryFile");
            if (!dictionary.empty()) {
                if (IsFileExist(dictionary)) {
                    info.m_strDicFile = dictionary;
                    info.m_nDicType = orl ? 2 : 1;
                    lastPage.MakeConvertJPInf();
                } else {
                    info.m_strDicFile.clear();
                    info.m_nJapaneseName = 0;
                }
            }
        }
    } else if (app.BatchOption(japaneseKey) == "OFF") {
        info.m_nJapaneseName = 1;
    }
    return true;
}

// The subject options shared by design and list runs (programs or copy libraries).
static void TakeSubjectOptions(CQVFILELINKApp& app, int subjectKey, int programKey, int classKey,
                               int copyKey) {
    CQVXOutInfomation& info = app.m_OutInfo;
    if (app.BatchOption(subjectKey) == "1") {
        info.m_nMainType = 1;
        const bool program = app.BatchOption(programKey) == "ON";
        const bool cls = app.BatchOption(classKey) == "ON";
        // With neither kind switched on only a message is given. The run goes on and m_nAssetKind
        // keeps its value, which is 0 in a design run because that run clears it before this call.
        if (!program && !cls && app.m_pMessageMap) app.m_pMessageMap->ShowMessageWindow("MS_WRK_0001");
        // Programs are bit 1 and classes bit 2, so both together give 3. The list run relies on
        // this when it tests m_nAssetKind & 1 for programs.
        if (program && cls)
            info.m_nAssetKind = 3;
        else if (program)
            info.m_nAssetKind = 1;
        else if (cls)
            info.m_nAssetKind = 2;
    } else if (app.BatchOption(subjectKey) == "2") {
        info.m_nMainType = 2;
        const std::string& copy = app.BatchOption(copyKey);
        // Option values "1", "2" and "3" become the kinds 4, 0x30 and 8. Any other value leaves
        // the kind unchanged, although m_nMainType is already 2.
        if (copy == "1") info.m_nAssetKind = 4;
        if (copy == "2") info.m_nAssetKind = 0x30;
        if (copy == "3") info.m_nAssetKind = 8;
    }
}

// The builders of the last page in the order of its finish, the hand-over,
// and the end of the run. A design run gives the chosen documents that the
// extraction report does not name and whether the report was read; a list
// or investigation run takes the files its unit wrote, or what the report
// says of the document (unrequested: the reason the request names no
// document).
static int FinishBatchFamilyRun(CQVFILELINKApp& app, int family,
                                std::vector<std::string>* unextracted = nullptr,
                                bool* designReported = nullptr,
                                const std::string& unrequested = std::string()) {
    CQVXOutInfomation& info = app.m_OutInfo;
    CQVXDocumentLastPage lastPage;
    // m_pSysManage is used without a test, so PrepareBatchFamilyRun must have succeeded before
    // this function is called.
    CQVXDataMap* map = info.m_pSysManage->GetDataMap();
    lastPage.MakeCommonInf();
    lastPage.MakeOutSystemStructInf(map);
    lastPage.MakeDocTableMap(map);
    lastPage.MakeExtractInf();
    lastPage.MakeOutCommonInf(map);
    lastPage.MakeOutDocInfMap(map);
    // The shared parts come first, then the one part that belongs to the family. Only after that
    // is the result passed on to m_OutputOption, so a builder added later belongs above that call.
    if (family == 1) lastPage.MakeOutSpcInf();
    if (family == 2) lastPage.MakeOutListInf();
    if (family == 3) lastPage.MakeOutCrossInf();
    app.m_OutputOption.SetOutputInf(lastPage.GetOutputInf());

    // What the extraction found nothing for is told by the generator's
    // reports, never by a file found missing afterwards.
    app.m_FromTop.RequestDocInfoReport();
    // The time is taken before the output starts. TakeUnitDocuments passes it on to
    // FindUnitDocuments, which uses it to keep out a file left under the same name by an earlier
    // run. Taken after the output, it could shut out the unit's own documents.
    const int64_t start = static_cast<int64_t>(std::time(nullptr));
    app.StartDocumentOutput();
    bool reported = true, nothingToShow = false;
    if (family == 1) {
        app.AddBatchOutputSummary(unextracted, designReported);
    } else {
        std::vector<std::string> extractLines, outputLines;
        reported = app.ReadDocInfoReports(extractLines, outputLines) != 0;
        // The document counts as having nothing to show only if the reports could be read and the
        // extraction lines name something missing. Without the reports this stays false, and
        // TakeUnitDocuments reports the document as missing rather than empty.
        nothingToShow = reported && !app.CollectMissingDocuments(extractLines).empty();
    }
    // Both lists hang on the record, which the next unit uses again, so they are emptied before
    // returning.
    info.m_OutputCatList->clear();
    info.m_CategoryList->clear();
    const int ok = app.m_bLastOutputOk != 0 ? 1 : 0;
    // A design run is left out, since AddBatchOutputSummary has dealt with its documents above.
    // When no file was written, a reason in unrequested goes before a failed generation, and that
    // goes before an empty result.
    if (family != 1) app.TakeUnitDocuments(start, ok != 0, unrequested, nothingToShow, reported);
    return ok;
}

// The document and category names of a design or list code: its full name
// as the log shows it, and the names the system's definitions use.
namespace {
struct RequestedDocument {
    std::string fullName;
    std::string category;
    std::string shortName;
    // Set only when the document was found in the category list and put into the request. A code
    // still at false after the run is reported with the reason from UnofferedReason.
    bool inRequest = false;
};
}  // namespace

// Sets defaults in the record, lays options 18 to 33 over them, and turns the codes of option 17
// into a request grouped by category. After the run it goes through the codes again to name the
// documents that did not come about. On the early returns the record's system file stays open;
// BuildBatchDatabase closes it.
int CQVFILELINKApp::RunBatchDesignOutput() {
    CQVXOutInfomation& info = m_OutInfo;
    if (!PrepareBatchFamilyRun(*this, 1)) return 0;
    info.m_bDeliveryAllAssets = 1;
    CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
    CQVXDocumentSelectPage selectPage;
    info.m_nDocFamily = 1;
    info.m_nProcType = 1;
    info.m_nOutputForm = 1;
    info.m_nOutputMethod = 1;
    info.m_nAssetKind = 0;
    info.m_nMainType = 0;
    selectPage.m_pDataMap = info.m_pSysManage->GetDataMap();
    selectPage.SelectDocTypeLink();
    info.m_nBuiltOutputForm = 255;
    info.m_nBuiltAssetKind = 255;

    // Only "ON" and "OFF" change the member. Anything else keeps what the record holds, so a
    // setting missing from the option file does not reset it.
    auto onOff = [&](int n, auto& member) {
        if (BatchOption(n) == "ON") member = 1;
        if (BatchOption(n) == "OFF") member = 0;
    };
    // Form 2 takes its method from option 19: "1" gives method 2 over all assets, "2" gives method
    // 4 without that flag. With another value the defaults above stay, which are method 1 and all
    // assets.
    if (BatchOption(18) == "2") {
        info.m_nOutputForm = 2;
        if (BatchOption(19) == "1") info.m_nOutputMethod = 2, info.m_bDeliveryAllAssets = 1;
        if (BatchOption(19) == "2") info.m_nOutputMethod = 4, info.m_bDeliveryAllAssets = 0;
    }
    TakeSubjectOptions(*this, 20, 21, 22, 23);
    if (BatchOption(18) == "1")
        onOff(24, info.m_bCover);
    else if (BatchOption(18) == "2")
        info.m_bCover = 0;
    onOff(25, info.m_bTitleShading);
    onOff(26, info.m_bLineShading);
    onOff(27, info.m_bRuledLine);
    onOff(28, info.m_nFileNameOut);
    if (BatchOption(29) == "1") info.m_nCopyNameOut = 1;
    if (BatchOption(29) == "2") info.m_nCopyNameOut = 2;
    if (BatchOption(30) == "ON") {
        info.m_bExternalMainProgram = 1;
        ReadExternalMainPrograms();
    } else if (BatchOption(30) == "OFF") {
        info.m_bExternalMainProgram = 0;
    }
    // The category lists are filled only further down, so this return does not clear them, unlike
    // the same one in RunBatchListOutput.
    if (!TakeCommentOptions(*this, 31, 32)) return 0;
    info.m_strOutputPath = m_strCurrentDocument;
    info.m_strStorageFolder = info.m_strOutputPath;
    if (BatchOption(33) == "1") info.m_nOutputType = m_nOfficeType != 0 ? 6 : 2;
    if (BatchOption(33) == "2") info.m_nOutputType = 4;

    info.m_CategoryList->clear();
    selectPage.MakeCategoryList();
    info.m_OutputCatList->clear();
    const std::string& codes = BatchOption(17);
    std::vector<RequestedDocument> requested;
    std::unique_ptr<CQVXSetOutPutCat> building = std::make_unique<CQVXSetOutPutCat>();
    // The codes stand one after another, three characters each. With eight characters the loop
    // takes positions 0 and 3 and stops at 6, because 6 + 3 is more than 8; the last two
    // characters are not looked at.
    for (size_t i = 0; i + 3 <= codes.size(); i += 3) {
        // The names of the parsed code are read below from m_strBatchDocumentName and
        // m_strBatchCategoryName, and the next pass works with new ones. They must be copied
        // within the same pass. One rejected code ends the run before any output, even if earlier
        // codes were accepted.
        if (!ParseDocumentCode(codes.substr(i, 3), BatchOptionKey(17))) {
            info.m_CategoryList->clear();
            return 0;
        }
        // Entered before the search, so that a code whose category or document is not found still
        // has an entry to report after the run.
        requested.push_back({m_strBatchDocumentName, m_strBatchCategoryName,
                             ShortDocumentName(m_strBatchDocumentName), false});
        CQVXSetDocumentCat* category = nullptr;
        for (const auto& cat : *info.m_CategoryList)
            if (cat->m_strName == m_strBatchCategoryName) {
                category = cat.get();
                break;
            }
        if (!category) continue;
        // Neighbouring codes of one category share a group, and a change of category closes it.
        // Categories X, X, Y give two groups, the first with up to two documents; X, Y, X give
        // three. The empty name marks a group that has not been started.
        if (!building->m_strName.empty() && building->m_strName != category->m_strName) {
            info.m_OutputCatList->push_back(std::move(building));
            building = std::make_unique<CQVXSetOutPutCat>();
        }
        building->m_strName = category->m_strName;
        building->m_nNumber = category->m_nNumber;
        const std::string wanted = ShortDocumentName(m_strBatchDocumentName);
        for (const auto& doc : category->m_Documents)
            if (doc->m_strName == wanted) {
                building->m_Documents.push_back(
                    std::make_unique<CQVXSetOutPutDoc>(doc->m_strName, doc->m_nNumber));
                requested.back().inRequest = true;
                break;
            }
    }
    // The loop pushes a group only when the next category begins, so the last one is added here.
    // If no code led to a known category, this is an empty group.
    info.m_OutputCatList->push_back(std::move(building));
    std::vector<std::string> unextracted;
    bool reported = true;
    const int result = FinishBatchFamilyRun(*this, 1, &unextracted, &reported);
    // Every code that did not lead to a written document is named, after the
    // unit's file block.
    for (const RequestedDocument& doc : requested) {
        if (!doc.inRequest) {
            RecordMissingDocument(doc.fullName, UnofferedReason(1, doc.category, doc.shortName));
            continue;
        }
        // When the output itself failed, only the documents that never entered the request are
        // named here.
        if (!result) continue;
        // Without the report nothing tells what had nothing to show, nor
        // what was written.
        if (!reported) {
            // The summary may already have named this document as missing; the test keeps it from
            // being listed twice.
            if (!NamedMissing(doc.fullName)) RecordMissingDocument(doc.fullName, "MS_CDX_DTL_0028");
            continue;
        }
        // The text is built in the form of the extraction's entries: the category, a full-width
        // colon, and the name without its family part. The comparison ignores case, and the first
        // match ends the search, so a code gets one record at most.
        const std::string text = doc.category + platform::text::sjis("：") + doc.shortName;
        for (const std::string& missing : unextracted)
            if (platform::text::EqualsNoCase(missing, text)) {
                RecordEmptyDocument(doc.fullName);
                break;
            }
    }
    return result;
}

// Works like the design run, but for a single document and with options 34 to 54. The output
// method is needed twice, first to collect the chosen sources and later for the request, and it is
// overwritten in between.
int CQVFILELINKApp::RunBatchListOutput() {
    CQVXOutInfomation& info = m_OutInfo;
    if (!PrepareBatchFamilyRun(*this, 2)) return 0;
    if (BatchOption(34) == "0") info.m_nOutputForm = 2;
    // Option 35 is read here already because takeSelectedSources collects sources only under
    // method 4.
    if (BatchOption(35) == "1") info.m_nOutputMethod = 2;
    if (BatchOption(35) == "2") info.m_nOutputMethod = 4;
    // The sources chosen in the development manager, for a run over them.
    auto takeSelectedSources = [&](int kinds) {
        // Each call starts from an empty list, so the second call below replaces what the first
        // one gathered. Under a method other than 4 the list ends up empty.
        info.m_SelectedSources.clear();
        if (info.m_nOutputMethod != 4) return;
        CQVXDatabase* chosen = m_pEntInterface ? m_pEntInterface->GetSelectedSources(kinds) : nullptr;
        if (chosen)
            for (const auto& source : *chosen->GetAllDbSource())
                if (source) info.m_SelectedSources.push_back(source->GetSource());
        if (info.m_SelectedSources.empty() && m_pMessageMap) m_pMessageMap->ShowMessageWindow("MS_WRK_0105");
    };
    if (info.m_nDbDefState == 2) {
        // For definition state 2 the subject is preset from the product type: 0x30 under main type
        // 2 for product 4, otherwise programs under main type 1. Options 36 to 39 can still
        // replace this just below.
        info.m_nMainType = m_nProductType == 4 ? 2 : 1;
        info.m_nAssetKind = m_nProductType == 4 ? 0x30 : 1;
        takeSelectedSources(m_nProductType == 4 ? info.m_nAssetKind : 0x40);
    }
    TakeSubjectOptions(*this, 36, 37, 38, 39);
    int kinds = info.m_nAssetKind;
    // Kind 0x40 is added only for picking the sources. With state 3 and programs and classes
    // chosen, kinds becomes 3 | 0x40 = 0x43, while m_nAssetKind stays 3.
    if ((info.m_nDbDefState & 2) && info.m_nMainType == 1 && (info.m_nAssetKind & 1)) kinds |= 0x40;
    takeSelectedSources(kinds);

    CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0);
    CQVXDocumentSelectPage selectPage;
    info.m_nDocFamily = 2;
    info.m_nProcType = 2;
    // Method 2 holds while the category list is made, whatever option 35 says. The option is
    // applied again after the request is complete; without that second step a run with method 4
    // would go out as method 2.
    info.m_nOutputMethod = 2;
    info.m_bCover = 0;
    info.m_bDeliveryAllAssets = 1;
    selectPage.m_pDataMap = info.m_pSysManage->GetDataMap();
    selectPage.SelectDocTypeLink();
    info.m_nBuiltOutputForm = 255;
    info.m_nBuiltAssetKind = 255;
    info.m_CategoryList->clear();
    selectPage.MakeCategoryList();
    info.m_OutputCatList->clear();

    // The whole of option 17 is taken as one code here, where the design run cuts it into pieces
    // of three characters.
    if (!ParseDocumentCode(BatchOption(17), BatchOptionKey(17))) {
        info.m_CategoryList->clear();
        return 0;
    }
    auto record = std::make_unique<CQVXSetOutPutCat>();
    const std::string wanted = ShortDocumentName(m_strBatchDocumentName);
    for (const auto& cat : *info.m_CategoryList) {
        if (cat->m_strName != m_strBatchCategoryName) continue;
        record->m_strName = cat->m_strName;
        record->m_nNumber = cat->m_nNumber;
        for (const auto& doc : cat->m_Documents)
            if (doc->m_strName == wanted) {
                record->m_Documents.push_back(
                    std::make_unique<CQVXSetOutPutDoc>(doc->m_strName, doc->m_nNumber));
                break;
            }
        break;
    }
    // The reason is worked out now but logged only if no file turns up after the run. An empty
    // text means that the document is in the request.
    const std::string unrequested =
        record->m_Documents.empty() ? UnofferedReason(2, m_strBatchCategoryName, wanted) : std::string();
    info.m_OutputCatList->push_back(std::move(record));
    if (BatchOption(35) == "1") info.m_nOutputMethod = 2;
    if (BatchOption(35) == "2") info.m_nOutputMethod = 4;

    auto onOff = [&](int n, auto& member) {
        if (BatchOption(n) == "ON") member = 1;
        if (BatchOption(n) == "OFF") member = 0;
    };
    onOff(40, info.m_bTitleShading);
    onOff(41, info.m_bLineShading);
    onOff(42, info.m_bRuledLine);
    onOff(43, info.m_nFileNameOut);
    if (BatchOption(44) == "1") info.m_nCopyNameOut = 1;
    if (BatchOption(44) == "2") info.m_nCopyNameOut = 2;
    if (BatchOption(45) == "1") info.m_bMainProgramOnly = 1;
    if (BatchOption(45) == "2") info.m_bMainProgramOnly = 0;
    if (BatchOption(46) == "ON") {
        info.m_bExternalMainProgram = 1;
        ReadExternalMainPrograms();
    } else if (BatchOption(46) == "OFF") {
        info.m_bExternalMainProgram = 0;
    }
    onOff(47, info.m_bCommonModule);
    onOff(48, info.m_bFileListDisplayFiles);
    if (BatchOption(49) == "1") info.m_nFileListAggregate = 0;
    if (BatchOption(49) == "2") info.m_nFileListAggregate = 1;
    if (BatchOption(49) == "3") info.m_nFileListAggregate = 2;
    onOff(50, info.m_bCommonArea);
    onOff(51, info.m_bOutputKRBASE);
    // By now both lists are filled, so they are emptied before leaving and nothing of this unit
    // stays in the record.
    if (!TakeCommentOptions(*this, 52, 53)) {
        info.m_OutputCatList->clear();
        info.m_CategoryList->clear();
        return 0;
    }
    info.m_strOutputPath = m_strCurrentDocument;
    info.m_strStorageFolder = info.m_strOutputPath;
    // Type 5 or 1 follows the same test on m_nOfficeType that gives a list document the ending
    // .XLSX or .XLS in MakeUnitDocumentName. Keep the two in step, so that the file's content fits
    // its name.
    if (BatchOption(54) == "0") info.m_nOutputType = m_nOfficeType != 0 ? 5 : 1;
    return FinishBatchFamilyRun(*this, 2, nullptr, nullptr, unrequested);
}

// Finds the document by its position in the category list instead of by name. It then sets fixed
// defaults, the defaults for the kind of cross reference and last the options 57 to 82, so a later
// step overrides an earlier one.
int CQVFILELINKApp::RunBatchExamineOutput() {
    CQVXOutInfomation& info = m_OutInfo;
    if (!PrepareBatchFamilyRun(*this, 3)) return 0;
    CQVXExamineSheet sheet(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
    CQVXDocumentSelectPage selectPage;
    info.m_nOutputMethod = 0;
    info.m_nAssetKind = 0;
    selectPage.m_pDataMap = info.m_pSysManage->GetDataMap();
    selectPage.SelectDocTypeLink();
    info.m_nBuiltOutputForm = 255;
    info.m_nBuiltAssetKind = 255;
    info.m_CategoryList->clear();
    if (selectPage.MakeCategoryList() < 0) {
        WriteBatchLogResult("MS_WRK_ERR_0202", "", "", "", "", "", 1, 1);
        return 0;
    }
    // The code is not parsed in this method. m_nBatchCategoryIndex and m_nBatchDocumentIndex must
    // have been set before the run, and both count from 0.
    const int categoryIndex = m_nBatchCategoryIndex;
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(info.m_CategoryList->size())) {
        WriteBatchLogResult("MS_WRK_ERR_0202", "", "", "", "", "", 1, 1);
        info.m_CategoryList->clear();
        return 0;
    }
    CQVXSetDocumentCat& category = *(*info.m_CategoryList)[categoryIndex];
    const std::string categoryName = category.m_strName;
    // A category with fewer documents than the code counts on does not
    // define the one asked for.
    std::string unrequested = "MS_CDX_DTL_0023";
    // With five documents the indexes 0 to 4 are accepted. Index 5 checks nothing and keeps the
    // reason above, which TakeUnitDocuments logs if no file appears; the run itself goes on.
    if (m_nBatchDocumentIndex >= 0 && m_nBatchDocumentIndex < static_cast<int>(category.m_Documents.size())) {
        category.m_Documents[m_nBatchDocumentIndex]->m_bChecked = 1;
        unrequested.clear();
    }
    if (info.m_nDocFamily == 3) info.m_nOutputType = 3;
    info.m_strOutputPath = ChangeToCurrentFolder(info);
    // The 255 written before the category list was made gives way to the form and kind the record
    // holds now that the list exists.
    info.m_nBuiltOutputForm = info.m_nOutputForm;
    info.m_nBuiltAssetKind = info.m_nAssetKind;
    info.m_OutputCatList->clear();
    selectPage.AddOutputCategory(categoryName);

    info.m_nTargetFileNameOut = 1;
    info.m_nTargetCopyNameOut = 1;
    info.m_nCounterFileNameOut = 1;
    info.m_nCounterCopyNameOut = 1;
    info.m_nCrossLineNumber = 1;
    info.m_nCrossCopyExpand = 2;
    info.m_bCsvLineLimit = 0;
    info.m_bCsvColumnLimit = 0;
    info.m_bCsvHeader = 0;
    info.m_strCrossDocument.clear();

    std::string documentName;
    int documentNumber = 0;
    // The name and number must be fetched after AddOutputCategory has put the category into the
    // list emptied just before it. The name decides the kinds on both sides of the cross
    // reference, and the number is tested further down for two special documents.
    GetLastOutputDocument(info, documentName, documentNumber);
    const std::string counterKind = QVXCounterKind(documentName);
    QVXSetCrossKindDefaults(info, QVXTargetKind(documentName));

    const std::string& code = BatchOption(17);
    // Compares the whole code without regard to case. The first letter can still only be a capital
    // "C", because BuildBatchDatabase tests it exactly before starting this run.
    auto is = [&](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (platform::text::EqualsNoCase(code, c)) return true;
        return false;
    };
    auto on = [&](int n) { return BatchOption(n) == "ON"; };
    const bool groupT = is({"CA2", "CA4", "CA6", "CB2", "CB4", "CB5", "CC1", "CC2"});
    if (groupT) info.m_nTargetFileNameOut = BatchOption(59) == "OFF" ? 0 : 1;
    if (is({"CA1", "CB1"})) {
        info.m_nDataItemRefer = on(61) ? 2 : 0;
        info.m_nDataItemSet = on(62) ? 1 : 0;
        info.m_nDataItemAggregate = on(63) ? 2 : 1;
    }
    if (is({"CA2", "CB2"})) {
        info.m_nCopyKindCobol = on(64) ? 4 : 0;
        info.m_nCopyKindFile = on(65) ? 0x20 : 0;
        info.m_nCopyKindScreen = on(66) ? 8 : 0;
        info.m_nCopyKindForm = on(67) ? 0x10 : 0;
    }
    if (is({"CA3", "CB3"})) {
        info.m_bFileDisplayFiles = on(68) ? 1 : 0;
        info.m_nFileAggregate = on(69) ? 2 : 1;
    }
    // Option 59 gives only an interim value. With option 58 on, 1 stays 1 and 0 becomes 2; with it
    // off, or for a code outside the group, the result is 3 and option 59 has no effect.
    if (groupT && on(58))
        info.m_nTargetFileNameOut = info.m_nTargetFileNameOut == 1 ? 1 : 2;
    else
        info.m_nTargetFileNameOut = 3;
    CQVXOperateString quoted;
    // Emptied first, so that the conditions of an earlier unit are not left in the list when
    // option 57 is split into it.
    info.m_TargetConditions.clear();
    quoted.StringToArray(BatchOption(57), &info.m_TargetConditions);
    const bool classCounter = is({"CA6", "CB5"});
    if (!classCounter) {
        info.m_nCounterFileNameOut = BatchOption(72) == "OFF" ? 0 : 1;
        // Works like option 58 above. With option 72 at "OFF" and 71 on, the file name value goes
        // from 0 to 2 and the copy name value is 2. With 71 off they are 3 and 1, whatever option
        // 72 says.
        if (on(71)) {
            info.m_nCounterFileNameOut = info.m_nCounterFileNameOut == 1 ? 1 : 2;
            info.m_nCounterCopyNameOut = 2;
        } else {
            info.m_nCounterFileNameOut = 3;
            info.m_nCounterCopyNameOut = 1;
        }
    } else {
        info.m_nCounterFileNameOut = 3;
    }
    info.m_CounterConditions.clear();
    quoted.StringToArray(BatchOption(70), &info.m_CounterConditions);
    if (counterKind == QVXFileLinkString(IDS_FLK_CROSS_COPY) || documentNumber == 10630050 ||
        documentNumber == 10230060)
        info.m_nCrossLineNumber = 3;
    // This overrides the 3 set just above for the codes not listed here, so that step lasts only
    // for CA6, CB5, CC1 and CC2. The order of the two must stay.
    if (!is({"CA6", "CB5", "CC1", "CC2"})) {
        info.m_nCrossLineNumber = on(75) ? 0 : 3;
        info.m_nCrossCopyExpand = BatchOption(76) == "1" ? 1 : 2;
    }
    info.m_nCrossLayout = BatchOption(74) == "1" ? 1 : BatchOption(74) == "2" ? 2 : 3;
    if (BatchOption(77) == "0") info.m_nOutputType = 3;
    info.m_bCsvLineLimit = on(78) ? 1 : 0;
    // The limit is read only when its switch is on; otherwise the old number stays in the record
    // beside a flag of 0. A text that does not begin with a number gives 0 from atoi. The column
    // limit below follows the same rule.
    if (on(78)) info.m_nCsvMaxLines = std::atoi(BatchOption(79).c_str());
    info.m_bCsvColumnLimit = on(80) ? 1 : 0;
    if (on(80)) info.m_nCsvMaxColumns = std::atoi(BatchOption(81).c_str());
    info.m_bCsvHeader = on(82) ? 1 : 0;

    // Replaces the path that ChangeToCurrentFolder gave further up. The output must go to the name
    // chosen for this unit, since that is the name TakeUnitDocuments looks for afterwards.
    info.m_strOutputPath = m_strCurrentDocument;
    info.m_strStorageFolder = info.m_strOutputPath;
    return FinishBatchFamilyRun(*this, 3, nullptr, nullptr, unrequested);
}

std::string CQVFILELINKApp::UnofferedReason(int family, const std::string& category,
                                            const std::string& document) const {
    CQVXSysManage* sys = m_OutInfo.m_pSysManage;
    CQVXDataMap* map = sys ? sys->GetDataMap() : nullptr;
    // A document counts as defined only if it is linked under the category in the family's tree
    // and also has a definition of its own. With no system or no map the answer is no, and the
    // reason becomes MS_CDX_DTL_0023.
    auto defines = [&](unsigned f) {
        CQVXDataLink* root = map ? map->GetDocTypeLink(static_cast<unsigned char>(f)) : nullptr;
        CQVXDataLink* node = root ? root->GetLow(category) : nullptr;
        return node && node->GetLow(document) && map->GetDocument(document);
    };
    // The lists of a design group are the list family's of that name.
    const bool defined = defines(static_cast<unsigned>(family)) || (family == 1 && defines(2));
    return defined ? "MS_CDX_DTL_0024" : "MS_CDX_DTL_0023";
}

// Gives 0 when the comments were extracted, 2 when the dependency collection was stopped, and 9
// for the rest. TakeCommentOptions depends on the difference: it adds its general record after 9
// but not after 2.
int CQVFILELINKApp::RunCommentAnalysis() {
    auto record = [&](const char* id, int value) {
        WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
        return value;
    };
    const std::string folder = BatchOption(14);
    // Only the registry's rule file is used here, and it may be empty. The fallback to the rule
    // file in the system's options belongs to TakeCommentOptions and comes after this analysis.
    const std::string rule = ReadHomeText("AppliedCommentRuleFile");
    CQVXSysManage* sys = m_OutInfo.m_pSysManage;
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    CQVXSysOpCommentOpt* comment = option ? option->GetSysOpCommentOpt() : nullptr;
    const int tabWidth = comment ? comment->GetTabSize() : 4;
    const QVXExtractResult extracted =
        QVXExtractComments(sys ? sys->GetSelectDb() : nullptr, rule, folder, tabWidth);
    switch (extracted.step) {
        case QVXExtractStep::done: return 0;
        case QVXExtractStep::noDatabase: return record("MS_TOP_ERR_0350", 9);
        case QVXExtractStep::databaseMissing: return record("MS_ADM_ERR_0224", 9);
        case QVXExtractStep::dependStopped: return record("MS_ADM_ERR_0223", 2);
        case QVXExtractStep::dependFailed: return record("MS_ADM_ERR_0222", 9);
        case QVXExtractStep::analysisStopped:
        case QVXExtractStep::analysisFailed: return record("MS_ADM_ERR_0226", 9);
    }
    // Reached only by a step value that has no case above. It counts as a failure but leaves no
    // record here, so the caller's general one is what the log shows.
    return 9;
}
