// The common-module, common-area and copy-library categories over the
// fixture sources: which documents and rows a job stores, as qvdump shows
// them.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "comment/scanner/qvcmtscan.h"
#include "docdata/crossref/CQVXCrossDocDataToProg.h"
#include "docdata/crossref/CQVXDataToProg.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

std::string Dump(const std::string& file) {
    platform::process::RunResult r = platform::process::Run({qvtest::BuildBinDir() + "/qvdump", file});
    EXPECT_TRUE(r.started && r.exitCode == 0) << file << "\n" << r.err;
    return r.out;
}

// The stored objects of one extraction, one dump per object file; the
// process letter of the error record the extraction left.
std::vector<std::string> Extract(Request& request, int* result = nullptr, char* errorProcess = nullptr) {
    CQVXRefOption view;
    view.SetOption(&request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(request.WorkFolder());
    int written = 0, read = 0;
    store.SetCounter(&written, &read);
    CQVXExtractCtrl extractor;
    const int ok = extractor.DoIt(&view, &store, &written, &read);
    if (result)
        *result = ok;
    else
        EXPECT_EQ(ok, 1) << extractor.GetErrorInf()->GetErrorCode();
    if (errorProcess) *errorProcess = extractor.GetErrorInf()->GetErrorProcess();
    std::vector<std::string> dumps;
    for (const std::string& f : Tree(request.WorkFolder()))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".qvo") == 0)
            dumps.push_back(Dump(request.WorkFolder() + "/" + f));
    store.RemoveAllObjectFiles();
    return dumps;
}

// The dumps of that class whose text holds every one of the pieces.
int Count(const std::vector<std::string>& dumps, const std::string& cls,
          std::vector<std::string> pieces = {}) {
    return static_cast<int>(std::count_if(dumps.begin(), dumps.end(), [&](const std::string& d) {
        if (d.rfind(cls + " (", 0) != 0) return false;
        for (const std::string& p : pieces)
            if (d.find(p) == std::string::npos) return false;
        return true;
    }));
}

std::string Of(const std::vector<std::string>& dumps, const std::string& cls, const std::string& piece) {
    for (const std::string& d : dumps)
        if (d.rfind(cls + " (", 0) == 0 && d.find(piece) != std::string::npos) return d;
    return {};
}

std::string All(const std::vector<std::string>& dumps) {
    std::string all;
    for (const std::string& d : dumps) all += d + "\n----\n";
    return all;
}

class Categories : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = BuildTree(m_request.Root(), "copies");
        m_request.SetDatabase(m_database);
        m_request.SetStyle(2);
    }
    std::string Tree() const { return m_request.Root() + "/copies"; }
    Environment m_env;
    Request m_request;
    std::string m_database;
};

TEST_F(Categories, CopyLibrariesAndCommonAreas) {
    CQVXOOpExtractInf* extract = m_request->GetExtractInfObject();
    extract->SetCpyCommonKind(1);
    extract->AppendCpyCommonResource(Tree() + "/cmncopy");
    for (uint32_t n : {810010u, 810020u, 820010u}) m_request.AddDocument(8, n, "common");
    for (uint32_t n : {910010u, 910020u, 920010u, 920020u}) m_request.AddDocument(9, n, "copy");
    const std::vector<std::string> dumps = Extract(m_request);
    const std::string all = All(dumps);

    // One row and one pair of documents for a copy that two programs use.
    const std::string list = Of(dumps, "CQVXListDocCopy", "DocumentNum = 920010");
    for (const char* name : {"CPTWO", "CPLOW", "CPREDEF", "CPMIX", "CPPROC"})
        EXPECT_NE(list.find(std::string("BaseName = \"") + name + "\""), std::string::npos) << name << all;
    EXPECT_EQ(list.find("CPTWO", list.find("CPTWO") + 5), list.find("CPTWO.cpy")) << list;
    EXPECT_EQ(list.find("CMNAREA"), std::string::npos) << list;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"CPTWO\""}), 1) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataRecordLayout", {"TargetName = \"CPTWO\""}), 1) << all;
    // A copy of procedure text has a row and no documents.
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"CPPROC\""}), 0) << all;

    // Two records: two areas, the first GLOBAL; KCOM is kept outside subschemas.
    const std::string two = Of(dumps, "CQVXSpcDocDataAreaDef", "TargetName = \"CPTWO\"");
    EXPECT_NE(two.find("AreaList: 2"), std::string::npos) << two;
    EXPECT_NE(two.find("AreaType = 128"), std::string::npos) << two;
    EXPECT_NE(two.find("DataName = \"KCOM\""), std::string::npos) << two;
    const std::string twoLayout = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPTWO\"");
    EXPECT_NE(twoLayout.find("DataName = \"TW-B\""), std::string::npos) << twoLayout;

    // Items below a record of the includer: one area, the record's length.
    const std::string low = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPLOW\"");
    EXPECT_NE(low.find("AreaList: 1"), std::string::npos) << low;
    EXPECT_NE(low.find("ParentLength = 6"), std::string::npos) << low;
    EXPECT_NE(low.find("DataName = \"LW-B\""), std::string::npos) << low;

    // A leading REDEFINES documents no item, and a definition without items
    // is not stored.
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"CPREDEF\""}), 0) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataRecordLayout", {"TargetName = \"CPREDEF\""}), 0) << all;

    // Level-05 items, then a record: the layout's first area stays empty.
    const std::string mix = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPMIX\"");
    EXPECT_NE(mix.find("AreaList: 2"), std::string::npos) << mix;
    EXPECT_NE(mix.find("ItemList: 0"), std::string::npos) << mix;
    EXPECT_NE(mix.find("DataName = \"MX-B\""), std::string::npos) << mix;
    EXPECT_EQ(mix.find("DataName = \"MX-A\""), std::string::npos) << mix;

    // The common copy: a common-area row and documents, nothing of its own
    // in the copy-library category.
    const std::string common = Of(dumps, "CQVXListDocCopy", "DocumentNum = 820010");
    EXPECT_NE(common.find("BaseName = \"CMNAREA\""), std::string::npos) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"CMNAREA\"", "DocumentNum = 810010"}), 1)
        << all;
    EXPECT_EQ(
        Count(dumps, "CQVXSpcDocDataRecordLayout", {"TargetName = \"CMNAREA\"", "DocumentNum = 810020"}), 1)
        << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"CMNAREA\"", "DocumentNum = 910010"}), 0)
        << all;
}

TEST_F(Categories, OnlyTheRecordLayoutAndTheDeliveryFormat) {
    m_request.AddDocument(9, 910020, "layout");
    m_request.AddDocument(9, 920010, "list");
    m_request.SetStyle(1);
    CQVXOOpExtractInf* extract = m_request->GetExtractInfObject();
    extract->SetModCommonOutputAll(1);
    const std::vector<std::string> dumps = Extract(m_request);
    const std::string all = All(dumps);
    // The delivery format stores the copy's documents but not the list.
    EXPECT_EQ(Count(dumps, "CQVXListDocCopy"), 0) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef"), 0) << all;
    const std::string two = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPTWO\"");
    EXPECT_NE(two.find("DataName = \"TW-A\""), std::string::npos) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataRecordLayout", {"TargetName = \"CPTWO\""}), 1) << all;
    // Built straight into the layout: the leading REDEFINES leaves it bare.
    const std::string redef = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPREDEF\"");
    EXPECT_NE(redef.find("AreaList: 0"), std::string::npos) << all;
    const std::string low = Of(dumps, "CQVXSpcDocDataRecordLayout", "TargetName = \"CPLOW\"");
    EXPECT_NE(low.find("DataName = \"LW-A\""), std::string::npos) << all;
}

// File definitions (copies of kind 4) in the copy-library category: one set
// of documents for a definition that two programs bring in, and, with
// element comments in use, no comment error from the rows that only mark
// the definitions handled.
TEST(FileDefinitions, OneDocumentSetAndNoCommentError) {
    Environment env;
    Request request;
    request.SetDatabase(BuildTree(request.Root(), "filedefs"));
    request.SetStyle(2);
    const std::string tree = request.Root() + "/filedefs";
    const char format[4] = {0x11, 0x21, 0x30, 0x40};
    for (const std::string& f :
         {tree + "/src/FDREAD.cob", tree + "/src/FDWRITE.cob", tree + "/filedef/PAYREC.ffd"})
        ASSERT_EQ(CommentAnalyzer(f.c_str(), (f + ".cai").c_str(), format), 0) << f;
    const std::string grammar = request.Root() + "/element.crf";
    qvtest::WriteFile(grammar,
                      J("[登録集注記]\r\nContent=登録集名\r\nElementType=STARTEND\r\n"
                        "StartPatternType=STRING\r\nEndPatternType=STRING\r\n"
                        "[登録集注記._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n"
                        "[登録集注記.登録集名]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\n"
                        "StartPattern1=\"名前:\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\n"
                        "EndPattern1=\"\\r\\n\"\r\nEndPatternIncluded=YES\r\n"));
    CQVXOOpCommentInf* comments = request->GetCommentInfObject();
    comments->SetCommentFlag(1);
    comments->SetHFCommentRule(grammar, 1);
    request.AddDocument(9, 910010, "area");
    request.AddDocument(9, 910020, "layout");
    char process = 0;
    const std::vector<std::string> dumps = Extract(request, nullptr, &process);
    const std::string all = All(dumps);
    EXPECT_EQ(process, 0) << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataAreaDef", {"TargetName = \"PAYREC\"", "DataName = \"PAY-AMOUNT\""}),
              1)
        << all;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocDataRecordLayout", {"TargetName = \"PAYREC\""}), 1) << all;
    // The scratch list is never stored.
    EXPECT_EQ(Count(dumps, "CQVXListDocCopy"), 0) << all;
}

TEST_F(Categories, CommonModulesByFolderAndByName) {
    struct Case {
        uint8_t kind;
        std::string resource;
        int all;
        std::vector<std::string> listed, unlisted;
    } cases[] = {
        {1, Tree() + "/src/common", 0, {"CMNSUB"}, {"NAMSUB", "CPMAIN"}},
        {2, "NAM*", 0, {"NAMSUB"}, {"CMNSUB", "CPMAIN"}},
        {2, "C*", 1, {"CMNSUB", "CPMAIN", "CPSUB"}, {"NAMSUB"}},
        {2, "C*", 0, {"CMNSUB"}, {"NAMSUB", "CPMAIN", "CPSUB"}},
    };
    for (const Case& c : cases) {
        Request request;
        request.SetDatabase(m_database);
        request.SetStyle(2);
        for (uint32_t n : {710010u, 710020u, 710030u, 720010u}) request.AddDocument(7, n, "common");
        CQVXOOpExtractInf* extract = request->GetExtractInfObject();
        extract->SetModCommonKind(c.kind);
        extract->AppendModCommonResource(c.resource);
        extract->SetModCommonOutputAll(c.all);
        const std::vector<std::string> dumps = Extract(request);
        const std::string all = All(dumps);
        const std::string list = Of(dumps, "CQVXListDocProg", "DocumentNum = 720010");
        for (const std::string& name : c.listed) {
            // Called from two programs: one row, one set of documents.
            const std::string row = "BaseName = \"" + name + "\"";
            EXPECT_NE(list.find(row), std::string::npos) << c.resource << " " << name << all;
            EXPECT_EQ(list.find(row, list.find(row) + 1), std::string::npos) << list;
            for (const char* cls : {"CQVXSpcDocModDef", "CQVXSpcDocSecStr", "CQVXSpcDocInterfaceDef"})
                EXPECT_EQ(Count(dumps, cls, {"TargetName = \"" + name + "\""}), 1) << cls << " " << name;
        }
        for (const std::string& name : c.unlisted)
            EXPECT_EQ(list.find("BaseName = \"" + name + "\""), std::string::npos)
                << c.resource << " " << name;
    }
}

// The rows of the file list in a dump, as "name|assign|type|org|record|ext".
std::vector<std::string> FileRows(const std::string& dump) {
    std::vector<std::string> rows;
    auto field = [&](size_t from, const char* key) {
        const std::string k = std::string("      ") + key + " = ";
        const size_t at = dump.find(k, from);
        if (at == std::string::npos) return std::string("?");
        const size_t end = dump.find('\n', at);
        std::string v = dump.substr(at + k.size(), end - at - k.size());
        if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
        return v;
    };
    for (size_t at = dump.find("      BaseName = "); at != std::string::npos;
         at = dump.find("      BaseName = ", at + 1))
        rows.push_back(field(at, "BaseName") + "|" + field(at, "Assign") + "|" + field(at, "FileType") + "|" +
                       field(at, "FileOrg") + "|" + field(at, "RecordType") + "|" + field(at, "ExtInfo"));
    std::sort(rows.begin(), rows.end());
    return rows;
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { m_database = BuildTree(m_root.str(), "files"); }
    // A request of the file documents with that gathering.
    void Prepare(Request& request, uint32_t intensive, std::vector<uint32_t> numbers) {
        request.SetDatabase(m_database);
        request.SetStyle(2);
        for (uint32_t n : numbers) {
            request.AddDocument(5, n, "file");
            if (n == 510020) continue;
            CQVXOOpOutDocInfFile setting;
            setting.SetOutputIntensive(intensive);
            CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
            map.SetDocInf(n, &setting);
            request->GetOutputInfObject()->SetDocInfMap(map);
        }
    }
    Environment m_env;
    qvtest::TempDir m_root;
    std::string m_database;
};

// Rows: name, assign, file type, organisation, record type (a RECORDING MODE
// V file is 2, variable; a description without a format clause whose records
// are of one length is 1, fixed), extension.
TEST_F(Files, RowsAsTheRequestGathersThem) {
    struct Case {
        uint32_t intensive;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"DSPF|GS-DSPFILE|5|8|1|", "INFILE|INDATA|1|4|1|(02)", "INFILE|INDATA|1|5|2|",
          "LISTF|PRINTER|4|1|1|", "OUTPRT|PRINTER|4|1|1|", "RPTF|RPTOUT|6|5|1|", "SORTF|SORTWK|1|11|1|",
          "WORKF|DISK|1|10|1|"}},
        {1,
         {"DSPF|GS-DSPFILE|5|8|1|", "INFILE|INDATA|1|5|2|", "OUTPRT|PRINTER|4|1|1|", "RPTF|RPTOUT|6|5|1|",
          "SORTF|SORTWK|1|11|1|", "WORKF|DISK|1|10|1|"}},
        {2,
         {"DSPF|GS-DSPFILE|5|8|1|", "INFILE|INDATA|1|4|1|(03)", "INFILE|INDATA|1|5|2|",
          "INFILE|INDATA|1|5|2|(02)", "LISTF|PRINTER|4|1|1|", "OUTPRT|PRINTER|4|1|1|", "RPTF|RPTOUT|6|5|1|",
          "SORTF|SORTWK|1|11|1|", "WORKF|DISK|1|10|1|"}},
    };
    for (const Case& c : cases) {
        Request request;
        Prepare(request, c.intensive, {510010, 520010});
        const std::vector<std::string> dumps = Extract(request);
        const std::string list = Of(dumps, "CQVXListDocFile", "DocumentNum = 520010");
        EXPECT_EQ(FileRows(list), c.rows) << c.intensive << "\n" << list;
        // Print, display and report files have no design documents.
        for (const char* name : {"OUTPRT", "DSPF", "RPTF", "LISTF"})
            EXPECT_EQ(Count(dumps, "CQVXSpcDocFileAreaDef", {"TargetName = \"" + std::string(name) + "\""}),
                      0)
                << name;
        for (const char* name : {"SORTF", "WORKF"})
            EXPECT_EQ(Count(dumps, "CQVXSpcDocFileAreaDef", {"TargetName = \"" + std::string(name) + "\""}),
                      1)
                << name;
        if (c.intensive == 0) {
            // The record that a copy brings in names its copy.
            EXPECT_NE(list.find("\"IN-REC\""), std::string::npos) << list;
            EXPECT_NE(list.find("\"INREC\""), std::string::npos) << list;
            EXPECT_NE(list.find("/copy/INREC.cpy\""), std::string::npos) << list;
            EXPECT_EQ(Count(dumps, "CQVXSpcDocFileAreaDef", {"TargetName = \"INFILE\""}), 2);
        }
    }
}

TEST_F(Files, OnlyTheRecordLayoutGovernsTheGathering) {
    Request request;
    Prepare(request, 0, {510020});
    const std::vector<std::string> dumps = Extract(request);
    // No setting of its own: nothing is gathered, each description documented.
    EXPECT_EQ(Count(dumps, "CQVXListDocFile"), 0);
    EXPECT_EQ(Count(dumps, "CQVXSpcDocFileAreaDef"), 0);
    EXPECT_EQ(Count(dumps, "CQVXSpcDocFileRecordLayout", {"TargetName = \"INFILE\""}), 3) << All(dumps);
    EXPECT_EQ(Count(dumps, "CQVXSpcDocFileRecordLayout", {"TargetName = \"OUTPRT\""}), 0) << All(dumps);
}

// Two classes that inherit from each other: the walk of super classes
// stops at its depth limit, and the run fails naming a source of the ring
// and the limit, instead of running on or crashing.
TEST(Classes, ARingOfSuperClassesFailsNamingItsSourceAndTheLimit) {
    Environment env;
    Request request;
    request.SetDatabase(BuildTree(request.Root(), "classring"));
    request.SetStyle(2);
    request.SetSupportLang(2);
    for (uint32_t n : {610010u, 620010u}) request.AddDocument(6, n, "class");
    CQVXRefOption view;
    view.SetOption(&request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(request.WorkFolder());
    int written = 0, read = 0;
    store.SetCounter(&written, &read);
    CQVXExtractCtrl extractor;
    EXPECT_EQ(extractor.DoIt(&view, &store, &written, &read), 0);
    store.RemoveAllObjectFiles();
    const CQVXErrorInf& error = *extractor.GetErrorInf();
    EXPECT_TRUE(error.IsSetError());
    const std::string file = stdfs::path(error.GetErrorFile()).filename().string();
    EXPECT_TRUE(file == "RINGA.cob" || file == "RINGB.cob") << error.GetErrorFile();
    EXPECT_NE(error.GetErrorReason().find(platform::text::sjis("入れ子の深さが上限の256段を超えています")),
              std::string::npos)
        << platform::text::ToUtf8(error.GetErrorReason());
}

TEST(Classes, ListRowsAndTheTwoDocuments) {
    Environment env;
    Request request;
    request.SetDatabase(BuildTree(request.Root(), "classes"));
    request.SetStyle(2);
    request.SetSupportLang(2);
    for (uint32_t n : {610010u, 610020u, 620010u}) request.AddDocument(6, n, "class");
    const std::vector<std::string> dumps = Extract(request);
    const std::string all = All(dumps);

    // Super classes depth first: the runtime root without a file, a class
    // the database does not hold left out.
    const std::string list = Of(dumps, "CQVXListDocClass", "DocumentNum = 620010");
    const size_t row = list.find("BaseName = \"CLSX\\x0AClsX\"");
    ASSERT_NE(row, std::string::npos) << all;
    const std::string supers = list.substr(row, list.find("Jpn", row) - row);
    const size_t a = supers.find("\"CLSA\""), c = supers.find("\"CLSC\""), k = supers.find("\"KRBASE\""),
                 b = supers.find("\"CLSB\"");
    EXPECT_TRUE(a < c && c < k && k < b && b != std::string::npos) << supers;
    EXPECT_EQ(supers.find("OTHERX"), std::string::npos) << supers;
    EXPECT_NE(supers.find("SuperClassFileNames: 4"), std::string::npos) << supers;

    const std::string def = Of(dumps, "CQVXSpcDocClassDef", "TargetName = \"CLSX\"");
    for (const char* piece : {"ClassName = \"CLSX\\x0AClsX\"", "FactoryDataList: 1",
                              "DataName = \"FC-COUNT\"", "FactoryMethodList: 1", "MethodName = \"MAKE\"",
                              "ObjectDataList: 1", "ObjectMethodList: 3", "MethodName = \"GET(AMT(Amount))\"",
                              "MethodName = \"CALC\\x0ACalc\"", "MethodInfo = \"PROTOTYPE OVERRIDE\""})
        EXPECT_NE(def.find(piece), std::string::npos) << piece << "\n" << def;
    // The class, then its chain of super classes with their levels.
    std::vector<std::string> chain;
    for (size_t at = def.find("ClassName = ", def.find("ClassList"));
         at != std::string::npos && at < def.find("FactoryDataList"); at = def.find("ClassName = ", at + 1)) {
        const size_t end = def.find('\n', def.find("Level = ", at));
        chain.push_back(def.substr(at + 12, def.find('\n', at) - at - 12) + "@" +
                        def.substr(def.find("Level = ", at) + 8, end - def.find("Level = ", at) - 8));
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"\"CLSX\\x0AClsX\"@0", "\"CLSA\"@1", "\"CLSC\"@2",
                                               "\"KRBASE\"@3", "\"CLSB\"@1", "\"OTHERX\"@2"}))
        << def;

    const std::string methods = Of(dumps, "CQVXSpcDocMethodInterfaceDef", "TargetName = \"CLSX\"");
    for (const char* piece :
         {"MethodName = \"GET(AMT(Amount))\"", "DataName = \"LK-OUT\"", "DataName = \"LK-IN\"",
          "DataName = \"LK-RES\"", "MethodInfo = \"PROTOTYPE OVERRIDE\"", "MethodType = 80"})
        EXPECT_NE(methods.find(piece), std::string::npos) << piece << "\n" << methods;
    EXPECT_NE(methods.find("/classes/src/CLSX.cob\""), std::string::npos) << methods;
    EXPECT_EQ(Count(dumps, "CQVXSpcDocClassDef"), 4) << all;
}

// The data rows of a CSV text (after the title line), the root folder of
// the fixture cut off the paths.
std::vector<std::string> CsvRows(const std::string& text, const std::string& root) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    bool title = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("\"No\",", 0) == 0) {
            title = true;
            continue;
        }
        if (!title || line.empty()) continue;
        for (size_t at; (at = line.find(root)) != std::string::npos;) line.erase(at, root.size());
        rows.push_back(line.substr(line.find(',') + 1));
    }
    return rows;
}

class Cross : public ::testing::Test {
protected:
    std::vector<std::string> Rows(const std::string& tree, uint32_t number,
                                  const CQVXStringArray& cond1 = {"*"},
                                  const CQVXStringArray& cond2 = {"*"}) {
        if (!m_databases.count(tree)) m_databases[tree] = BuildTree(m_root.str() + "/" + tree, tree);
        return CsvRows(CrossReference(m_databases[tree], number, cond1, cond2),
                       m_root.str() + "/" + tree + "/");
    }
    Environment m_env;
    qvtest::TempDir m_root;
    std::map<std::string, std::string> m_databases;
};

TEST_F(Cross, CopiesSubprogramsAndFilesAgainstPrograms) {
    using Lines = std::vector<std::string>;
    // A copy named in another copy: the outermost COPY line of the program.
    const Lines copies = Rows("copies", 10230020, {"CP*"}, {"CPSUB", "CPM?IN"});
    EXPECT_EQ(copies.size(), 8u) << ::testing::PrintToString(copies);
    EXPECT_NE(
        std::find(copies.begin(), copies.end(),
                  "\"copies/copy/CPINNER.cpy\",\"COBOL登録集\",\"CPMAIN\",\"copies/src/CPMAIN.cob(15)\""),
        copies.end())
        << ::testing::PrintToString(copies);
    EXPECT_NE(std::find(copies.begin(), copies.end(),
                        "\"copies/copy/CPTWO.cpy\",\"COBOL登録集\",\"CPSUB\",\"copies/src/CPSUB.cob(5)\""),
              copies.end());
    // An empty condition list passes nothing.
    EXPECT_TRUE(Rows("copies", 10230020, {}, {"*"}).empty());

    // Two calls from one program are two rows; only literal calls of
    // programs in the database.
    EXPECT_EQ(Rows("copies", 10230040, {"CMN*"}),
              (Lines{"\"CMNSUB\",\"copies/src/common/CMNSUB.cob\",\"外部プログラム\",\"CPMAIN\",\"copies/src/"
                     "CPMAIN.cob(21)\"",
                     "\"CMNSUB\",\"copies/src/common/CMNSUB.cob\",\"外部プログラム\",\"CPMAIN\",\"copies/src/"
                     "CPMAIN.cob(22)\"",
                     "\"CMNSUB\",\"copies/src/common/CMNSUB.cob\",\"外部プログラム\",\"CPSUB\",\"copies/src/"
                     "CPSUB.cob(7)\""}));

    const Lines progCopies = Rows("copies", 10930010, {"CPSUB"}, {"CP*"});
    EXPECT_EQ(progCopies, (Lines{"\"CPSUB\",\"copies/src/CPSUB.cob\",\"copies/copy/CPTWO.cpy\""}));

    // A file operated on three times: one row per place.
    const Lines files = Rows("files", 10230030, {"IN*"});
    EXPECT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
    for (const std::string& row : files) EXPECT_NE(row.find("\"FLMAIN\""), std::string::npos) << row;
    EXPECT_TRUE(Rows("files", 10230030, {"OUTPRT"}).empty());
}

TEST_F(Cross, ClassesAgainstProgramsAndClasses) {
    using Lines = std::vector<std::string>;
    const Lines users = Rows("classes", 10230060);
    ASSERT_EQ(users.size(), 1u) << ::testing::PrintToString(users);
    EXPECT_EQ(users[0].rfind("\"CLSX\",\"classes/src/CLSX.cob\",\"CLUSER\",", 0), 0u) << users[0];
    // The user's second name passes condition list 2.
    EXPECT_EQ(Rows("classes", 10630050, {"CLS?"}, {"ClsX"}),
              (Lines{"\"CLSA\",\"classes/src/CLSA.cob\",\"CLSX(ClsX)\",\"classes/src/CLSX.cob(6)\"",
                     "\"CLSB\",\"classes/src/CLSB.cob\",\"CLSX(ClsX)\",\"classes/src/CLSX.cob(7)\""}));
    // A class the database does not hold is never listed.
    EXPECT_TRUE(Rows("classes", 10630050, {"OTHERX", "KRBASE"}).empty());
}

TEST_F(Cross, DataItemsFromTheirUses) {
    Request request;
    Rows("copies", 10230020);
    request.SetDatabase(m_databases["copies"]);
    request.SetStyle(2);
    request.AddDocument(102, 10230010, "data");
    CQVXOOpOutCrossInf cross = request->GetOutputInf().GetCrossInf();
    cross.SetCondition(1, {"TW-*", "IN-X"});
    cross.SetCondition(2, {"CPMAIN"});
    request->GetOutputInfObject()->SetCrossInf(cross);
    CQVXRefOption view;
    view.SetOption(&request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(request.WorkFolder());
    int written = 0, read = 0;
    store.SetCounter(&written, &read);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(extractor.DoIt(&view, &store, &written, &read), 1);
    CQVXCrossDocDataToProg back;
    ASSERT_EQ(store.GetObjectData(10230010, 0, &back), 1);
    // name: definition place / places of use, each "line copy copy-line".
    std::vector<std::string> rows;
    auto place = [](const CQVXUseLine& p) {
        return std::to_string(p.GetSrcNum()) + " " + p.GetCopyName() + " " + std::to_string(p.GetCopyNum());
    };
    for (const CQVXDataToProg* data : back.GetRecordList())
        for (const auto* user : data->m_UserList) {
            std::string row =
                data->GetDataName() + " " + user->GetProgName() + ": " + place(user->m_DefLine) + " /";
            for (const CQVXUseLine* at : user->m_PlaceList) row += " " + place(*at);
            rows.push_back(row);
        }
    store.RemoveAllObjectFiles();
    // Items without a use have no row; an item of a copy named in another
    // copy is placed at the program's COPY line and in the inner copy.
    EXPECT_EQ(rows, (std::vector<std::string>{"IN-X CPMAIN: 15 CPINNER 1 / 20  0",
                                              "TW-A CPMAIN: 5 CPTWO 2 / 18  0 19  0"}));
}

}  // namespace
