// The program category end to end: an analysis database that kcobolc and
// the analysis library build from the fixture sources and the payroll
// sample, its stored objects as qvdump shows them, and whole jobs in the
// three output styles written as Word, Excel, HTML and CSV.
#include <algorithm>
#include <filesystem>

#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// Sources below root/src and root/payroll, compiled by kcobolc into .sai
// files beside them, and the database root/db/SYSTEM.dbm made from them.
struct Sources {
    // Build sorts this by full path, so the payroll sources come before those under src.
    std::vector<std::string> sources;
    std::string database;
};

// Problems are recorded with EXPECT and do not stop the function. After a failed compile it still
// goes on to the database call and returns both paths, so the first reported failure is the one to
// look at.
Sources Build(const std::string& root) {
    Sources out;
    stdfs::create_directories(root + "/src");
    for (const char* name : {"MAIN01", "SUB01", "SUB02"}) {
        out.sources.push_back(root + "/src/" + name + ".cob");
        // copy_file throws when the target already exists, so root has to be a folder that no
        // earlier Build has filled.
        stdfs::copy_file(std::string(QV_ENGINE_TEST_DATA) + "/programs/" + name + ".cob", out.sources.back());
    }
    const stdfs::path payroll = stdfs::path(qvtest::SourceDir()) / "samples/payroll";
    stdfs::create_directories(root + "/payroll");
    stdfs::copy(payroll / "src", root + "/payroll/src");
    stdfs::copy(payroll / "copy", root + "/payroll/copy");
    for (const auto& e : stdfs::directory_iterator(root + "/payroll/src"))
        out.sources.push_back(e.path().string());
    // directory_iterator gives the files in no fixed order; sorting makes the compile order and
    // the list for the database the same on every run.
    std::sort(out.sources.begin(), out.sources.end());
    // One option file serves every source. Its LIB entry names the copied copy folder, so the
    // payroll programs are compiled against the tree under root and not against the sample folder.
    qvtest::WriteFile(root + "/opt.cbi", "SAI=Yes\nLIB=\"" + root + "/payroll/copy\"\nCOB_LIB_SUFFIX=cbl\n");
    std::vector<std::string> sais;
    for (const std::string& s : out.sources) {
        platform::process::RunResult r =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", root + "/opt.cbi", s});
        EXPECT_TRUE(r.started && r.exitCode == 0) << s << "\n" << r.out << r.err;
        // Only the last extension is replaced: root/src/MAIN01.cob gives root/src/MAIN01.sai.
        sais.push_back(stdfs::path(s).replace_extension(".sai").string());
    }
    stdfs::create_directories(root + "/db");
    out.database = root + "/db/SYSTEM.dbm";
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    for (const std::string& s : sais) list.push_back(s.c_str());
    // No count is passed with the array, so a null pointer marks its end. The other entries point
    // into the strings of sais, which must stay unchanged until the call returns.
    list.push_back(nullptr);
    // Here zero means failure, while Load above reports success with exactly 1.
    EXPECT_NE(api.KTACreateDB(0, out.database.c_str(), list.data()), 0);
    return out;
}

// The cover and the program category; Word and Excel documents take the
// shipped templates.
void RequestProgramCategory(Request& request, const Environment* office = nullptr, bool lists = true) {
    // Without an Environment the template names stay empty, which is enough for a test that
    // extracts but writes no documents.
    const std::string word = office ? office->TemplatePath("WORD_DEFAULT.DOT") : "";
    const std::string excel = office ? office->TemplatePath("EXCEL_DEFAULT.XLT") : "";
    request.AddDocument(1, 110010, "cover", word);
    const std::pair<uint32_t, const char*> documents[] = {{210010, "moddef"},    {210020, "sections"},
                                                          {210030, "interface"}, {210040, "structure"},
                                                          {220010, "programs"},  {220020, "modules"}};
    // With lists false the two numbers from 220010 up are left out, so the request holds the cover
    // and four design documents. With lists true it holds seven documents.
    for (const auto& [number, title] : documents)
        if (lists || number < 220010) request.AddDocument(2, number, title, number >= 220010 ? excel : word);
}

std::string Dump(const std::string& file) {
    platform::process::RunResult r = platform::process::Run({qvtest::BuildBinDir() + "/qvdump", file});
    EXPECT_TRUE(r.started && r.exitCode == 0) << file << "\n" << r.err;
    return r.out;
}

// Each test compiles its own tree under the root of m_request. The job test uses m_request for the
// database and source paths only, and makes a new Request for each job.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        m_sources = Build(m_request.Root() + "/tree");
        m_request.SetDatabase(m_sources.database);
        RequestProgramCategory(m_request);
    }
    Environment m_env;
    Request m_request;
    Sources m_sources;
};

// Runs the extractor alone, without writing documents, and searches the joined dumps for each
// expected line. The search is for a substring, so the same text at a deeper indentation also
// matches, and neither the order of the lines nor the object they belong to is checked.
TEST_F(EndToEnd, StoredObjectsShowTreesInterfacesItemsAndLists) {
    m_request.SetStyle(2);
    CQVXRefOption view;
    view.SetOption(&m_request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(m_request.WorkFolder());
    int written = 0, read = 0;
    // The store and DoIt are given the same two counters, so both report into one pair.
    store.SetCounter(&written, &read);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(extractor.DoIt(&view, &store, &written, &read), 1) << extractor.GetErrorInf()->GetErrorCode();
    std::string all;
    for (const std::string& f : Tree(m_request.WorkFolder()))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".qvo") == 0)
            all += Dump(m_request.WorkFolder() + "/" + f);
    // The dumps are already held in the string by now; removing the files any earlier would leave
    // qvdump nothing to read.
    store.RemoveAllObjectFiles();
    for (const char* line : {
             "CQVXSpcDocModStr (schema 1)\n",
             "  ProgName = \"MAIN01\"\n",
             "      Symbol = 3\n",
             "      MainEntName = \"SUB01\"\n",
             "      DupMark = 1\n",
             "      Symbol = 5\n",
             "      ProgName = \"WS-NAME\"\n",
             "CQVXSpcDocSecStr (schema 1)\n",
             "          ProgSecName = \"P1\"\n",
             "          ThruType = 1\n",
             "          ProgSecName = \"P2\"\n",
             "          ThruType = 2\n",
             "          ProgSecName = \"***(WS-NAME)\"\n",
             "CQVXSpcDocInterfaceDef (schema 1)\n",
             "      ProgName = \"SUB01\"\n",
             "      ReturnList: 1\n",
             "          DataName = \"LK-RET\"\n",
             "          EntryName = \"SUB01E\"\n",
             "              DataName = \"LK-KIND\"\n",
             "                [0] \"JUSTIFIED\"\n",
             "                [0] \"SIGN SEPARATE\"\n",
             "CQVXSpcDocModDef (schema 1)\n",
             "        [0] \"WS-SHARED\"\n",
             "          FileName = \"INFILE\"\n",
             "CQVXListDocMod (schema 1)\n",
             "      BaseName = \"SALCOB00\"\n",
             "CQVXListDocProg (schema 1)\n",
             "      BaseName = \"MAIN01\"\n",
         })
        EXPECT_NE(all.find(line), std::string::npos) << line;
    // Prints the dumps once after all lines are checked, cut to 20000 characters so that the log
    // stays readable.
    if (HasFailure()) ADD_FAILURE() << all.substr(0, 20000);
}

bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// Every written file converts to PDF in LibreOffice, each copied to a plain
// name first.
void ExpectOpens(const std::vector<std::string>& files) {
    // Without soffice the check passes silently. An empty list passes too, so callers have to
    // check for themselves that files were written.
    if (!HasSoffice() || files.empty()) return;
    // A profile folder of its own keeps the conversion apart from a LibreOffice that is already
    // running for the same user.
    qvtest::TempDir profile, in, out;
    std::vector<std::string> argv = {"soffice",    "-env:UserInstallation=file://" + profile.str(),
                                     "--headless", "--convert-to",
                                     "pdf",        "--outdir",
                                     out.str()};
    // Numbering the copies keeps files of the same name from different folders apart: the first
    // two Word files become f0.docx and f1.docx, and their results f0.pdf and f1.pdf.
    for (size_t i = 0; i < files.size(); ++i) {
        argv.push_back(in.file("f" + std::to_string(i) + stdfs::path(files[i]).extension().string()));
        stdfs::copy_file(platform::fs::NativePath(files[i]), argv.back());
    }
    platform::process::RunResult r = platform::process::Run(argv);
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.err;
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(stdfs::exists(out.path() / ("f" + std::to_string(i) + ".pdf"))) << files[i];
}

// The extension is compared exactly, with its dot and its case, so ".htm" does not find a file
// ending in ".html".
std::vector<std::string> WrittenWith(const std::string& storage, const std::string& extension) {
    std::vector<std::string> out;
    for (const std::string& f : Tree(storage))
        if (stdfs::path(f).extension() == extension) out.push_back(storage + "/" + f);
    return out;
}

TEST_F(EndToEnd, JobsInTheThreeOutputStyles) {
    // Outside the delivery format the program list is the one file that the
    // storage names, so the lists run apart from the design documents.
    struct Case {
        // An spc of 0 marks a job that requests the two lists only; otherwise the cover and the
        // design documents are requested, with the lists added for style 1 alone.
        uint8_t style, spc, lst;
        const char* storageFile;
        std::vector<const char*> extensions;
    } cases[] = {
        {1, 4, 4, nullptr, {".htm"}}, {2, 6, 4, nullptr, {".docx"}},    {2, 0, 5, "lists.xlsx", {".xlsx"}},
        {3, 4, 4, nullptr, {".htm"}}, {3, 0, 3, "lists.csv", {".csv"}},
    };
    for (const Case& c : cases) {
        Request request;
        request.SetDatabase(m_sources.database);
        if (c.spc)
            RequestProgramCategory(request, &m_env, c.style == 1);
        else
            for (const auto& [number, title] :
                 {std::pair{220010u, "programs"}, std::pair{220020u, "modules"}})
                request.AddDocument(2, number, title, m_env.TemplatePath("EXCEL_DEFAULT.XLT"));
        request.SetStyle(c.style);
        request.SetTypes(c.spc, c.lst, 3);
        if (c.storageFile) {
            // The common settings are changed in a copy and take effect only when they are set
            // back. Storage() is still used below as the folder to search.
            CQVXOOpOutCommonInf common = request->GetOutputInf().GetCommonInf();
            common.SetStorage(request.Storage() + "/" + c.storageFile);
            request->GetOutputInfObject()->SetCommonInf(common);
            stdfs::create_directories(request.Storage());
        }
        if (c.style == 3) {
            CQVXOOpExtractInf* extract = request->GetExtractInfObject();
            extract->SetMainType(1);
            extract->SetFileType(1);
            // MAIN01 only.
            extract->AppendResource(m_request.Root() + "/tree/src/MAIN01.cob");
        }
        // Arithmetic on uint8_t yields int, so the label reads as numbers, such as 2/6/4.
        const std::string what =
            std::to_string(c.style) + "/" + std::to_string(c.spc) + "/" + std::to_string(c.lst);
        EXPECT_EQ(RunEngine(request.Option()), 0u) << what << " " << RecordOf(request.Option());
        // A return value of 0 is not enough: the record left in the option must also equal an
        // empty one.
        EXPECT_EQ(RecordOf(request.Option()), Record{}) << what;
        const std::vector<std::string> tree = Tree(request.Storage());
        for (const char* extension : c.extensions) {
            const std::vector<std::string> files = WrittenWith(request.Storage(), extension);
            EXPECT_FALSE(files.empty()) << what << " " << extension << "\n" << ::testing::PrintToString(tree);
            if (std::string(extension) != ".csv") ExpectOpens(files);
        }
        // Style 3 documents the target resource alone.
        if (c.style == 3 && c.spc) {
            // This looks at file names only; a payroll program mentioned inside a document would
            // not be noticed.
            for (const std::string& f : tree) EXPECT_EQ(f.find("SALCOB"), std::string::npos) << f;
        }
        EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
    }
}

}  // namespace
