// Shared support of the engine's tests.
#include "support_engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docdata/base/CQVXUtyDocCover.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "engine/control/qvextract_entry.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInf.h"
#include "request/CQVXOOpOutDocInfCopyCross.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfMap.h"

namespace reg = platform::registry;
namespace stdfs = std::filesystem;

namespace enginetest {

namespace {

// Creates the key if it does not exist and sets one text value under it. An empty value deletes
// the entry instead, and the outcome of that deletion is ignored, so clearing an entry that was
// never set also counts as success. The stored size includes the terminating NUL.
bool SetString(reg::HKEY root, const std::string& key, const char* name, const std::string& value) {
    reg::HKEY h = nullptr;
    if (reg::RegCreateKeyEx(root, key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS,
                            nullptr, &h, nullptr) != reg::ERROR_SUCCESS)
        return false;
    bool ok = true;
    if (value.empty())
        reg::RegDeleteValue(h, name);
    else
        ok = reg::RegSetValueEx(h, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                                static_cast<reg::DWORD>(value.size() + 1)) == reg::ERROR_SUCCESS;
    // The key is closed on both paths, whether the value was set, refused or deleted.
    reg::RegCloseKey(h);
    return ok;
}

std::string ProfileKey() {
    return QVX_HOME_PROFILE_KEY;
}

// The work of the extractors that the current scope's maker makes.
TestExtractor::Work g_work;

// The maker is a plain function pointer and cannot capture anything, so the work reaches it
// through g_work. Each extractor receives its own copy of the function.
CQVXExtractCtrl* MakeTestExtractor() {
    return new TestExtractor(g_work);
}

}  // namespace

std::string J(const char* utf8) {
    return platform::text::FromUtf8(utf8);
}

Environment::Environment(bool templates) {
    // These checks use EXPECT because a gtest ASSERT cannot be used in a constructor. A failed
    // registry write is reported and the setup goes on.
    EXPECT_TRUE(SetString(reg::HKEY_LOCAL_MACHINE, QVX_PRODUCT_KEY, "Product_Directory", m_product.str()));
    EXPECT_TRUE(SetString(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", "Product_Directory",
                          qvtest::BuildLibDir()));
    EXPECT_TRUE(SetString(reg::HKEY_CURRENT_USER, ProfileKey(), "hTopDlg", "0"));
    if (templates) {
        stdfs::create_directories(m_product.path() / "Template");
        for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"}) {
            stdfs::path from = stdfs::path(QV_TEMPLATE_DIR) / name;
            // A template that does not exist in the source folder is skipped without a message, so
            // a test that needs it has to notice its absence.
            if (stdfs::exists(from)) stdfs::copy_file(from, m_product.path() / "Template" / name);
        }
    }
    // Both setters return the previous pause. The values are kept because the pauses are static
    // settings of the engine that outlast this object, and the destructor puts them back.
    m_nEndPause = CQVXOutMainCtrl::SetEndPause(0);
    m_nWordPause = CQVXOutputCtrl::SetWordRestartPause(0);
}

Environment::~Environment() {
    CQVXOutMainCtrl::SetEndPause(m_nEndPause);
    CQVXOutputCtrl::SetWordRestartPause(m_nWordPause);
}

void Environment::RequestReport(const std::string& value) {
    EXPECT_TRUE(SetString(reg::HKEY_CURRENT_USER, ProfileKey(), "OutputDocInfoReport", value));
}

// A missing key and a missing value both give an empty string, so a caller cannot tell them apart
// from an empty entry.
std::string Environment::ProfileValue(const char* name) const {
    return [&] {
        reg::HKEY h = nullptr;
        if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, ProfileKey().c_str(), 0, reg::KEY_READ, &h) !=
            reg::ERROR_SUCCESS)
            return std::string();
        char buffer[1024] = {};
        // The size offered is one less than the zeroed buffer, 1023 of 1024 bytes, so the text
        // stays NUL-terminated even if the stored data has no terminator.
        reg::DWORD size = sizeof buffer - 1, type = 0;
        std::string out;
        if (reg::RegQueryValueEx(h, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer), &size) ==
            reg::ERROR_SUCCESS)
            out = buffer;
        reg::RegCloseKey(h);
        return out;
    }();
}

Request::Request() {
    // Only the db folder is created. The work and storage folders are merely named in the request,
    // and callers that need them beforehand create them.
    stdfs::create_directories(m_root.path() / "db");
    // The database is an empty file, the case in which a TestExtractor runs the test's own work in
    // place of reading an analysis database.
    qvtest::WriteFile(Database(), "");
    CQVXOOpCommonInf* common = m_option.GetCommonInfObject();
    common->SetWorkFolder(WorkFolder());
    common->SetToolName("QV-MIRVEL");
    common->SetVersion("V10L10");
    common->SetDBType(1);
    CQVXOOpExtractInf* extract = m_option.GetExtractInfObject();
    extract->SetDBFileName(Database());
    extract->SetSupportLang(1);
    extract->SetOuputStyle(1);
    CQVXOOpOutputInf* output = m_option.GetOutputInfObject();
    // This is a local copy, unlike the common and extract settings above, which are changed
    // through pointers. It has to be handed back with SetCommonInf, or the storage settings would
    // be lost; the system structure below follows the same pattern.
    CQVXOOpOutCommonInf outCommon = output->GetCommonInf();
    outCommon.SetStorage(Storage());
    outCommon.SetStorageStyle(1);
    output->SetCommonInf(outCommon);
    CQVXOOpOutSystemStructInf structure = output->GetSystemStructInf();
    structure.SetDBLinkKind(1);
    structure.GetSystemObject()->SetName("PAYROLL");
    output->SetSystemStructInf(structure);
    SetTypes(4, 4, 3);
}

void Request::SetStyle(uint8_t style) {
    m_option.GetExtractInfObject()->SetOuputStyle(style);
}

void Request::SetSupportLang(uint8_t lang) {
    m_option.GetExtractInfObject()->SetSupportLang(lang);
}

// Each group of settings is copied, changed in its output type only and set back, so whatever else
// the group already holds is kept.
void Request::SetTypes(uint8_t spc, uint8_t lst, uint8_t crs) {
    CQVXOOpOutputInf* output = m_option.GetOutputInfObject();
    CQVXOOpOutSpcInf s = output->GetSpcInf();
    s.SetOutputType(spc);
    output->SetSpcInf(s);
    CQVXOOpOutListInf l = output->GetListInf();
    l.SetOutputType(lst);
    output->SetListInf(l);
    CQVXOOpOutCrossInf c = output->GetCrossInf();
    c.SetOutputType(crs);
    output->SetCrossInf(c);
}

void Request::SetWorkFolder(const std::string& folder) {
    m_option.GetCommonInfObject()->SetWorkFolder(folder);
}

void Request::SetDatabase(const std::string& path) {
    m_option.GetExtractInfObject()->SetDBFileName(path);
}

void Request::AddCategory(uint32_t group) {
    // An empty number array enters the group without naming a document in it.
    m_option.GetDocTableMapObject()->AddDocumentKind(group, CQVXOOpDocArray());
}

void Request::AddDocument(uint32_t group, uint32_t number, const std::string& title,
                          const std::string& templatePath) {
    m_option.GetDocTableMapObject()->AddDocumentKind(group, number);
    CQVXOOpOutDocInf setting;
    CQVXOOpKeyword titleKeyword("DOCUMENT-NAME", "", "", title.c_str());
    setting.SetTitleKeyword(titleKeyword);
    setting.SetTemplate(templatePath);
    // The map is taken from the current request, extended and set back, so settings added by
    // earlier calls remain. A request can collect several documents through repeated calls.
    CQVXOOpOutDocInfMap map = m_option.GetOutputInf().GetDocInfMap();
    map.SetDocInf(number, &setting);
    m_option.GetOutputInfObject()->SetDocInfMap(map);
}

std::unique_ptr<CQVXDocData> ModuleList(const std::string& mainProgram, const std::string& program) {
    auto list = std::make_unique<CQVXListDocMod>();
    list->SetDocumentNum(220020);
    list->SetMainProgram(mainProgram);
    list->SetTargetName(mainProgram);
    // Starts the row that the setters after it fill. The main program and target name were set
    // before it because they describe the list as a whole.
    list->AddData();
    list->SetBaseName(program);
    list->SetFileName("/src/" + program + ".cob");
    list->SetProgType(1);
    return list;
}

// Each name becomes one row: AddData starts it, and the two setters after it fill it. For
// {"SUB01", "SUB02"} row 1 holds SUB02 and /src/SUB02.cob, and an empty vector gives a list
// without rows.
std::unique_ptr<CQVXDocData> ProgramList(const std::vector<std::string>& programs) {
    auto list = std::make_unique<CQVXListDocProg>();
    // This is the document's own number. The store tests also hand the list in under other
    // numbers, and the store goes by the number passed to it.
    list->SetDocumentNum(220010);
    for (const std::string& p : programs) {
        list->AddData();
        list->SetBaseName(p);
        list->SetFileName("/src/" + p + ".cob");
    }
    return list;
}

std::unique_ptr<CQVXDocData> Cover() {
    auto cover = std::make_unique<CQVXUtyDocCover>();
    cover->SetDocumentNum(110010);
    cover->SetInf(CQVXUtyDocCover::kindSystem, "PAYROLL");
    return cover;
}

// The work is stored before the maker is installed, so the maker cannot run with an empty
// function. g_work is a single slot, so keep one scope alive at a time.
ExtractorScope::ExtractorScope(TestExtractor::Work work) {
    g_work = std::move(work);
    m_previous = CQVXOutMainCtrl::SetExtractCtrlMaker(&MakeTestExtractor);
}

ExtractorScope::~ExtractorScope() {
    // The previous maker goes back first, and only then is the work dropped. Clearing it also
    // releases what the function captured, which may refer to locals of the test.
    CQVXOutMainCtrl::SetExtractCtrlMaker(m_previous);
    g_work = nullptr;
}

unsigned int RunEngine(CQVXOOpOption& request, int* extracted, int* output) {
    // These locals take the counts when the caller passes no pointer, so the engine gets a valid
    // address in every slot.
    int a = 0, b = 0;
    // The order is fixed: request, extracted count, output count. The entry is called directly and
    // not on a new thread, so the array and the locals stay valid until it returns.
    void* args[3] = {&request, extracted ? extracted : &a, output ? output : &b};
    return QVXOutCtrlThread(args);
}

Record RecordOf(const CQVXOOpOption& request) {
    const CQVXErrorInf& e = request.GetErrorInf();
    // The braces fill Record by position, so this order must match the order of its members.
    return {e.GetErrorPhase(), static_cast<char>(e.GetErrorProcess()), e.GetErrorCode(),
            e.GetErrorDetailCode(), e.GetErrorDocument()};
}

std::ostream& operator<<(std::ostream& out, const Record& r) {
    // A process of 0 is shown as the character '0', because a NUL would be invisible in a test
    // message. Code and detail are in hexadecimal, and the stream returns to decimal for the
    // document: phase 1, process 0, code 16, detail 2, document 220010 prints as (1, '0', 0x10,
    // 0x2, 220010).
    return out << "(" << r.phase << ", '" << (r.process ? r.process : '0') << "', 0x" << std::hex << r.code
               << ", 0x" << r.detail << std::dec << ", " << r.document << ")";
}

std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> out;
    // Names as the system sees them.
    const std::string native = platform::fs::NativePath(folder);
    // A folder that does not exist gives an empty list, the same as an empty folder.
    if (!stdfs::exists(native)) return out;
    for (const auto& entry : stdfs::recursive_directory_iterator(native))
        out.push_back(platform::fs::SystemPath(stdfs::relative(entry.path(), native).string()));
    // Directory iteration has no defined order, so the names are sorted to let tests compare whole
    // lists. A folder comes before its contents because its name is a prefix of theirs.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> WorkLeftovers(const std::string& workFolder) {
    std::vector<std::string> out;
    // The search covers the whole relative path, so a file inside a ~QVX folder is listed too,
    // whatever its own name is.
    for (const std::string& name : Tree(workFolder))
        if (name.find("~QV") != std::string::npos || name.find("~WMF") != std::string::npos)
            out.push_back(name);
    return out;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so a CR before the LF is still there and is removed here.
        // "a\r\nb\r\n" gives two lines, "a" and "b"; the final line end adds no empty one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string BuildTree(const std::string& root, const std::string& name) {
    const stdfs::path tree = stdfs::path(root) / name;
    stdfs::create_directories(root);
    // The fixture is copied so that compiling writes beside the copies and leaves the test data
    // unchanged.
    stdfs::copy(std::string(QV_ENGINE_TEST_DATA) + "/" + name, tree, stdfs::copy_options::recursive);
    // These options are shared by all sources. The library and file definition folders are
    // absolute or relative just as root is, and point into the copied tree.
    const std::string options = "SAI=Yes\nLIB=\"" + (tree / "copy").string() + "\"\nLIB=\"" +
                                (tree / "cmncopy").string() + "\"\nCOB_LIB_SUFFIX=cpy\nFILELIB=\"" +
                                (tree / "filedef").string() + "\"\nFFD_SUFFIX=ffd\n";
    qvtest::WriteFile(root + "/opt.cbi", options);
    std::vector<std::string> sais;
    for (const auto& e : stdfs::recursive_directory_iterator(tree / "src")) {
        if (e.path().extension() != ".cob") continue;
        std::string optionFile = root + "/opt.cbi";
        const stdfs::path own = stdfs::path(e.path()).replace_extension(".cbi");
        if (stdfs::exists(own)) {
            // A source with options of its own gets a separate file holding the shared lines
            // followed by its own. For example, src/MAIN01.cob with MAIN01.cbi beside it is
            // compiled with root/opt-MAIN01.cbi.
            optionFile = root + "/opt-" + e.path().stem().string() + ".cbi";
            qvtest::WriteFile(optionFile, options + qvtest::ReadFile(own.string()));
        }
        platform::process::RunResult r =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", optionFile, e.path().string()});
        // A failed compile is reported with the source path and the compiler's messages, and the
        // loop continues, so one run shows every source that fails.
        EXPECT_TRUE(r.started && r.exitCode == 0) << e.path() << "\n" << r.out << r.err;
        sais.push_back(stdfs::path(e.path()).replace_extension(".sai").string());
    }
    // Sorting makes the order of the files given to the database independent of the order in which
    // the directory was walked.
    std::sort(sais.begin(), sais.end());
    stdfs::create_directories(root + "/db");
    const std::string database = root + "/db/" + name + ".dbm";
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    // The list holds pointers into the strings of sais, so sais must not change until the database
    // has been created. The null pointer added last marks the end.
    for (const std::string& s : sais) list.push_back(s.c_str());
    list.push_back(nullptr);
    // Here a non-zero result means success.
    EXPECT_NE(api.KTACreateDB(0, database.c_str(), list.data()), 0);
    return database;
}

std::string CrossReference(const std::string& database, uint32_t number, const CQVXStringArray& cond1,
                           const CQVXStringArray& cond2) {
    Request request;
    request.SetDatabase(database);
    request.SetStyle(2);
    request.SetSupportLang(3);
    request.SetTypes(0, 0, 3);
    // The group is the number without its last five digits: 10230020 / 100000 is 102. The number
    // itself also serves as the title.
    request.AddDocument(number / 100000, number, std::to_string(number));
    CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
    // The kind of cross reference decides the class of its setting, which takes the place of the
    // plain one that AddDocument entered. Numbers outside these three pairs keep the plain
    // setting.
    if (number == 10230020 || number == 10630020) {
        CQVXOOpOutDocInfCopyCross setting;
        setting.SetCopyKind(0x3c);
        map.SetDocInf(number, &setting);
    } else if (number == 10230010 || number == 10630010) {
        CQVXOOpOutDocInfDataItemCross setting;
        setting.SetExtractItemType(0xff);
        map.SetDocInf(number, &setting);
    } else if (number == 10230030 || number == 10630030) {
        CQVXOOpOutDocInfFileCross setting;
        setting.SetOutputAllFiles(1);
        map.SetDocInf(number, &setting);
    }
    request->GetOutputInfObject()->SetDocInfMap(map);
    // Fetched again as a copy, so the conditions and output choices below take effect only when
    // SetCrossInf hands it back.
    CQVXOOpOutCrossInf cross = request->GetOutputInf().GetCrossInf();
    cross.SetCondition(1, cond1);
    cross.SetCondition(2, cond2);
    // Every place on a row of its own, with file, copy and line.
    cross.SetOutputStyle(1);
    for (int v : {1, 2}) {
        cross.SetOutFileNameOp(v, 1);
        cross.SetOutCopyNameOp(v, 2);
        cross.SetOutLineNumOp(v, 1);
    }
    request->GetOutputInfObject()->SetCrossInf(cross);
    CQVXOOpOutCommonInf common = request->GetOutputInf().GetCommonInf();
    // The storage now names a single file instead of the folder set by Request, so the folder is
    // created separately before the run.
    common.SetStorage(request.Storage() + "/cross.csv");
    request->GetOutputInfObject()->SetCommonInf(common);
    stdfs::create_directories(request.Storage());
    // A failed job is reported with its number and error record, but the function still goes on.
    // If no file was written, the returned text is empty.
    EXPECT_EQ(RunEngine(request.Option()), 0u) << number << " " << RecordOf(request.Option());
    std::ifstream in(request.Storage() + "/cross.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The bytes are read unchanged and converted as a whole, so tests can compare the result with
    // UTF-8 literals.
    return platform::text::ToUtf8(text.str());
}

}  // namespace enginetest
