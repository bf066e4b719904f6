// The sample's documentation end to end, as the main job runs it: the
// sources and the definition catalogue compiled, a system registered for the
// sample and given its definition folder, then the batch runs of the screen
// and form documents and of the two lists, whose documents are opened in
// python3-docx, openpyxl and LibreOffice, the Word run of the program
// documents, whose tables and pictures are read as a reader sees them, the
// program list on the sample's own template, the CSV run's headers, and the
// file documents and the lists at page size as LibreOffice prints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "reclayout/tests/emf_probe.h"
#include "samples/payroll/forms/FormDescription.h"
#include "samples/payroll/tests/payroll_sources.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDocument.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"
#include "writers/tests/docx_reader.h"

namespace fs = std::filesystem;
using payroll_forms::FormDescription;
using payroll_forms::FormItem;
using platform::text::ToUtf8;

namespace {

const char* const kScreens[] = {"SALFMT00", "SALFMT10", "SALFMT20", "SALFMT21", "SALFMT30"};

std::string Python() {
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

bool HasModules(const char* modules) {
    return std::system((Python() + " -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0;
}

bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

FormDescription Described(const std::string& name) {
    return FormDescription::Parse(qvtest::ReadFile(payroll_test::PayrollDir() + "/forms/" + name + ".txt"));
}

// Every key and Japanese name of the form's record, in UTF-8.
std::vector<std::string> FieldKeysAndNames(const FormDescription& form) {
    std::vector<std::string> out;
    auto add = [&](const FormItem& f) {
        out.push_back(f.key);
        out.push_back(ToUtf8(f.name));
    };
    for (const FormItem& it : form.Items()) {
        if (it.type == FormItem::Field) add(it);
        for (const FormItem& f : it.fields) add(f);
    }
    return out;
}

// One document's text per file name (UTF-8), as python3-docx and openpyxl
// read them: paragraphs and table cells, sheet cells, and the number of
// pictures a Word file holds.
const char* const kReadDocuments = R"PY(
import os, sys, zipfile
import docx, openpyxl
folder = sys.argv[1]
for raw in sorted(os.listdir(os.fsencode(folder))):
    name = raw.decode('utf-8')  # as a UTF-8 file system names it
    # Opened files: the readers take neither byte names nor upper-case suffixes.
    path = os.path.join(os.fsencode(folder), raw)
    texts = []
    if name.lower().endswith('.docx'):
        with open(path, 'rb') as f:
            d = docx.Document(f)
        texts += [p.text for p in d.paragraphs]
        for t in d.tables:
            for r in t.rows:
                texts += [c.text for c in r.cells]
        with open(path, 'rb') as f, zipfile.ZipFile(f) as z:
            pictures = [n for n in z.namelist() if n.startswith('word/media/')]
        texts.append('PICTURES=%d' % len(pictures))
    elif name.lower().endswith('.xlsx'):
        with open(path, 'rb') as f:
            wb = openpyxl.load_workbook(f)
        for ws in wb.worksheets:
            for row in ws.iter_rows(values_only=True):
                texts += [str(v) for v in row if v is not None]
    else:
        continue
    print('@@' + name)
    print('\n'.join(t.replace('\n', ' ') for t in texts))
)PY";

class PayrollFormsBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasModules("docx, openpyxl")) GTEST_SKIP() << "python3-docx or openpyxl is not installed";
        // A registry of its own: the programs keep the system list there,
        // and a list left by an earlier run would name its removed folders.
        registry = std::make_unique<qvtest::ScopedEnv>("QVX_REGISTRY_DIR", root.file("registry"));
        fs::create_directories(platform::fs::NativePath(root.path() / "registry"));
        MakeProduct();
        work = root.path() / "work";
        fs::create_directories(platform::fs::NativePath(work / "src" / "forms"));
        fs::create_directories(platform::fs::NativePath(work / "forms"));
        fs::create_directories(platform::fs::NativePath(work / "batch"));
    }

    // The product folder as the installation lays it out, its registry seed
    // pointing at the build's libraries.
    void MakeProduct() {
        const fs::path source = fs::path(qvtest::SourceDir()) / "product";
        product = root.path() / "product";
        fs::create_directories(platform::fs::NativePath(product / "Default"));
        fs::create_directories(platform::fs::NativePath(product / "Template"));
        for (const char* name :
             {"MSGFILE.CSV", "HELPFILE.CSV", "JPEGSIZE.INI", "RECLAYOP.INI", "ZelEdit.ini"})
            fs::copy_file(source / name, product / name);
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(source / "Default" / name, product / "Default" / name);
        fs::copy_file(QV_BASEINFO_FILE, product / "Default" / "baseinfo.smf");
        for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
            fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, product / "Template" / name);
        std::string seed = qvtest::ReadFile((source / "registry" / "HKLM.reg.in").string());
        auto replace = [&](const std::string& from, const std::string& to) {
            for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
                seed.replace(at, from.size(), to);
        };
        replace("@PRODUCT_DIR@", product.string());
        replace("@LIB_DIR@", qvtest::BuildLibDir());
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
    }

    // The sample's programs copied into the work folder and compiled as the
    // main job compiles them.
    void CompileSources() {
        qvtest::WriteFile((work / "payroll.cbi").string(), "SAI=YES\r\nLIB=\"" + payroll_test::PayrollDir() +
                                                               "/copy\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\n"
                                                               "SRF=FIX,FIX\r\n");
        for (const std::string& src : payroll_test::ListFiles("src", ".cob")) {
            const fs::path copy = work / "src" / fs::path(src).filename();
            fs::copy_file(src, copy);
            Tool({Bin("kcobolc"), "-i", (work / "payroll.cbi").string(), copy.string()});
        }
    }

    // The programs and the catalogue of their definitions, compiled as the
    // main job compiles them.
    void CompileWithDefinitions() {
        const std::string defs = PAYROLL_FORMS_DIR;
        for (const auto& entry : fs::directory_iterator(defs))
            fs::copy_file(entry.path(), work / "forms" / entry.path().filename());
        CompileSources();
        qvtest::WriteFile((work / "forms.cbi").string(), "SAI=YES\r\nFORMLIB=\"" + (work / "forms").string() +
                                                             "\"\r\nVKAD_SUFFIX=smd,pmd\r\nSRF=FIX,FIX\r\n");
        const fs::path catalogue = work / "src" / "forms" / "SALFMTS.cob";
        fs::copy_file(payroll_test::PayrollDir() + "/forms/SALFMTS.cob", catalogue);
        Tool({Bin("kcobolc"), "-i", (work / "forms.cbi").string(), catalogue.string()});
    }

    // The sample's system, given the definition folder and the documents.
    void MakeFormsSystem() {
        const std::string smf = Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"}).out;
        Tool({Bin("payroll-formsys"), platform::text::TrimRight(smf), (work / "forms").string()});
    }

    // A batch run of the program on the option file of the sample; the logs
    // of the run follow a failure.
    void RunBatch(const std::string& name, const std::string& base = "",
                  std::vector<std::pair<std::string, std::string>> keys = {}) {
        if (!base.empty()) {
            const std::string own = (work / "batch" / fs::path(name).stem()).string();
            keys.push_back({"入力資産更新日時管理ファイル出力フォルダ", own});
            keys.push_back({"実行結果ファイル出力フォルダ", own});
        }
        const auto r = platform::process::Run({Bin("qvfilelink"), "-Bp", OptionFile(name, base, keys)});
        std::string logs;
        for (const auto& entry : fs::recursive_directory_iterator(work / "batch"))
            if (entry.path().extension() == ".LOG") logs += ToUtf8(qvtest::ReadFile(entry.path().string()));
        ASSERT_EQ(r.exitCode, 0) << name << "\n" << r.out << r.err << logs;
    }

    platform::process::RunResult Tool(const std::vector<std::string>& argv) {
        auto r = platform::process::Run(argv);
        EXPECT_EQ(r.exitCode, 0) << argv[0] << "\n" << r.out << r.err;
        return r;
    }
    std::string Bin(const char* name) const { return qvtest::BuildBinDir() + "/" + name; }

    // An option file of the sample as the main job writes it: the work
    // folder filled in, CP932 with CR LF line ends, and the folder of the
    // run's log and update-time list, named after the option file, made.
    // With keys, one of the sample's option files under another name, its
    // values of the keys (UTF-8) replaced or added.
    std::string OptionFile(const std::string& name, const std::string& base = "",
                           const std::vector<std::pair<std::string, std::string>>& keys = {}) {
        std::string text =
            qvtest::ReadFile(payroll_test::PayrollDir() + "/batch/" + (base.empty() ? name : base));
        std::string out;
        std::set<std::string> replaced;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            for (size_t w = line.find("@WORK@"); w != std::string::npos; w = line.find("@WORK@"))
                line.replace(w, 6, work.string());
            for (const auto& [key, value] : keys)
                if (line.rfind(key + "=", 0) == 0) {
                    line = key + "=" + value;
                    replaced.insert(key);
                }
            out += line + "\r\n";
        }
        for (const auto& [key, value] : keys)
            if (!replaced.count(key)) out += key + "=" + value + "\r\n";
        fs::create_directories(platform::fs::NativePath(work / "batch" / fs::path(name).stem()));
        const std::string path = (work / "batch" / name).string();
        qvtest::WriteFile(path, platform::text::FromUtf8(out));
        return path;
    }

    // Document name (UTF-8) -> its texts, one a line.
    std::map<std::string, std::string> ReadDocuments(const fs::path& folder) {
        const std::string script = root.file("read.py"), out = root.file("read.out");
        qvtest::WriteFile(script, kReadDocuments);
        const int rc = std::system(("PYTHONIOENCODING=utf-8 " + Python() + " '" + script + "' '" +
                                    folder.string() + "' > '" + out + "' 2>&1")
                                       .c_str());
        const std::string text = qvtest::ReadFile(out);
        EXPECT_EQ(rc, 0) << text;
        std::map<std::string, std::string> docs;
        std::string* current = nullptr;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.rfind("@@", 0) == 0)
                current = &docs[line.substr(2)];
            else if (current)
                *current += line + "\n";
        }
        return docs;
    }

    qvtest::TempDir root;
    std::unique_ptr<qvtest::ScopedEnv> registry;
    fs::path product, work;
};

TEST_F(PayrollFormsBatchTest, CopyLibrarySubjectRunsWriteTheScreenAndFormDocuments) {
    CompileWithDefinitions();

    // The programs name their forms only as data: none of them copies a
    // screen or form definition; the catalogue copies all six.
    auto definitionCopies = [&](const fs::path& sai) {
        const std::string dump = Tool({Bin("kcobolc"), "--dump", sai.string()}).out;
        std::set<std::string> names;
        const size_t from = dump.find("[COPY]"), to = dump.find("[UNIT]");
        for (size_t at = dump.find("kind=", from); at < to; at = dump.find("kind=", at + 1)) {
            if (dump[at + 5] != '2' && dump[at + 5] != '3') continue;
            const size_t name = dump.find("name=\"", at) + 6;
            names.insert(dump.substr(name, dump.find('"', name) - name));
        }
        return names;
    };
    for (const std::string& src : payroll_test::ListFiles("src", ".cob"))
        EXPECT_TRUE(definitionCopies(work / "src" / (payroll_test::Stem(src) + ".sai")).empty()) << src;
    EXPECT_EQ(
        definitionCopies(work / "src" / "forms" / "SALFMTS.sai"),
        (std::set<std::string>{"SALFMT00", "SALFMT10", "SALFMT20", "SALFMT21", "SALFMT30", "SALFMT40"}));

    MakeFormsSystem();
    for (const char* opt : {"PAYROLL_FORMS.OPT", "PAYROLL_SCREENLIST.OPT", "PAYROLL_FORMLIST.OPT"}) {
        RunBatch(opt);
        if (HasFatalFailure()) return;
    }
    // The runs follow each other within seconds and log names count whole
    // seconds: each run keeps its log and update-time list in its own folder.
    for (const char* opt : {"PAYROLL_FORMS", "PAYROLL_SCREENLIST", "PAYROLL_FORMLIST"}) {
        const fs::path folder = work / "batch" / opt;
        std::vector<std::string> logs;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("BATCH_", 0) == 0)
                logs.push_back(entry.path().string());
        EXPECT_EQ(logs.size(), 1u) << folder;
        EXPECT_TRUE(
            fs::exists(platform::fs::NativePath(folder / (std::string("SAI_UPDATE_") + opt + ".TIME"))))
            << folder;
    }

    // One layout, item and item-group document per screen and for the print
    // form, each with what its definition holds.
    const auto docs = ReadDocuments(work / "documents" / "forms");
    std::vector<std::string> names;
    for (const auto& [name, text] : docs) names.push_back(name);
    std::vector<std::string> expected;
    for (const char* kind : {"画面レイアウト", "画面項目定義", "画面項目群定義"})
        for (const char* s : kScreens) expected.push_back(std::string(kind) + "(PAYROLL-" + s + ").docx");
    for (const char* kind : {"帳票レイアウト", "帳票項目定義", "帳票項目群定義"})
        expected.push_back(std::string(kind) + "(PAYROLL-SALFMT40).docx");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(names, expected);
    auto text = [&](const char* kind, const std::string& form) {
        return docs.at(std::string(kind) + "(PAYROLL-" + form + ").docx");
    };
    std::vector<std::string> all(std::begin(kScreens), std::end(kScreens));
    all.push_back("SALFMT40");
    for (const std::string& form : all) {
        const FormDescription d = Described(form);
        const bool print = d.IsPrint();
        const std::string layout = text(print ? "帳票レイアウト" : "画面レイアウト", form);
        EXPECT_NE(layout.find(ToUtf8(d.Title())), std::string::npos) << form << "\n" << layout;
        // The layout holds its picture.
        const size_t pictures = layout.find("PICTURES=");
        ASSERT_NE(pictures, std::string::npos) << form;
        EXPECT_GE(std::atoi(layout.c_str() + pictures + 9), 1) << form << "\n" << layout;
        const std::string items = text(print ? "帳票項目定義" : "画面項目定義", form);
        for (const std::string& field : FieldKeysAndNames(d))
            EXPECT_NE(items.find(field), std::string::npos) << form << ": " << field << "\n" << items;
        const std::string groups = text(print ? "帳票項目群定義" : "画面項目群定義", form);
        for (const auto& g : d.Groups()) {
            EXPECT_NE(groups.find(g.name), std::string::npos) << form << ": " << g.name;
            EXPECT_NE(groups.find(ToUtf8(g.text)), std::string::npos) << form << ": " << g.name;
        }
    }

    // The screen list names the five screens, the form list the print form.
    const auto lists = ReadDocuments(work / "documents" / "formlists");
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_TRUE(lists.count("一覧表(画面)画面一覧00001.XLSX"));
    ASSERT_TRUE(lists.count("一覧表(帳票)帳票一覧00001.XLSX"));
    for (const char* s : kScreens) {
        EXPECT_NE(lists.at("一覧表(画面)画面一覧00001.XLSX").find(s), std::string::npos) << s;
        EXPECT_EQ(lists.at("一覧表(帳票)帳票一覧00001.XLSX").find(s), std::string::npos) << s;
    }
    EXPECT_NE(lists.at("一覧表(帳票)帳票一覧00001.XLSX").find("SALFMT40"), std::string::npos);

    // LibreOffice opens the layouts with their pictures.
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path pdf = root.path() / "pdf";
    fs::create_directories(platform::fs::NativePath(pdf));
    for (const auto& [kind, form] :
         {std::pair{"画面レイアウト", "SALFMT10"}, {"帳票レイアウト", "SALFMT40"}}) {
        const std::string name = platform::text::FromUtf8(std::string(kind) + "(PAYROLL-" + form + ").docx");
        const fs::path copy = pdf / (std::string(form) + ".docx");
        fs::copy_file(platform::fs::NativePath(work / "documents" / "forms" / name), copy);
        const auto r =
            platform::process::Run({"soffice", "--headless", "--norestore",
                                    "-env:UserInstallation=file://" + (root.path() / "lo").string(),
                                    "--convert-to", "pdf", "--outdir", pdf.string(), copy.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        const fs::path out = pdf / (std::string(form) + ".pdf");
        ASSERT_TRUE(fs::exists(platform::fs::NativePath(out))) << r.out << r.err;
        EXPECT_GT(fs::file_size(platform::fs::NativePath(out)), 1000u);
    }
}

// A screen definition damaged after it was compiled: the run fails, and its
// log names the definition and says, in words, what is wrong with it.
// One damaged definition fails its own documents only: the log names it
// with what is wrong with it, the run ends with the code of missing
// documents, and the other five definitions are documented.
TEST_F(PayrollFormsBatchTest, ADamagedDefinitionIsNamedInTheLogWithWhatIsWrong) {
    CompileWithDefinitions();
    MakeFormsSystem();
    RunBatch("PAYROLL_FORMS.OPT", "PAYROLL_FORMS.OPT");
    if (HasFatalFailure()) return;
    std::set<std::string> whole;
    for (const auto& entry : fs::recursive_directory_iterator(work / "documents" / "forms"))
        if (entry.path().extension() == ".docx") whole.insert(entry.path().filename().string());
    fs::remove_all(work / "documents" / "forms");
    fs::remove_all(work / "batch" / "PAYROLL_FORMS");

    const fs::path damaged = work / "forms" / "SALFMT10.smd";
    qvtest::WriteFile(damaged.string(), "not a screen definition");
    const auto r = platform::process::Run({Bin("qvfilelink"), "-Bp", OptionFile("PAYROLL_FORMS.OPT")});
    std::string logs;
    for (const auto& entry : fs::recursive_directory_iterator(work / "batch"))
        if (entry.path().extension() == ".LOG") logs += ToUtf8(qvtest::ReadFile(entry.path().string()));
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err << logs;
    EXPECT_NE(
        logs.find("ドキュメント「定義体 " + damaged.string() +
                  "」は出力されませんでした。（ファイルがヘッダやセクションの示す長さより短くなっています"),
        std::string::npos)
        << logs;
    EXPECT_EQ(logs.find("使用中"), std::string::npos) << logs;
    std::set<std::string> written, expected;
    for (const auto& entry : fs::recursive_directory_iterator(work / "documents" / "forms"))
        if (entry.path().extension() == ".docx") written.insert(entry.path().filename().string());
    for (const std::string& name : whole)
        if (name.find("SALFMT10") == std::string::npos) expected.insert(name);
    EXPECT_EQ(whole.size(), 18u) << ::testing::PrintToString(whole);
    EXPECT_LT(expected.size(), whole.size());
    EXPECT_EQ(written, expected);
}

namespace {

// Where the relation figure places a file against its program, from the
// program's box (the outline around the program's name): above or below
// the box, or beside it on its right. The name of a file beside the
// program may stand higher than the program's, as in a screen.
std::string SideOfProgramBox(const probe::Page& page, const std::string& file, const std::string& program) {
    const probe::Text* name = page.Find(file);
    const probe::Text* prog = page.Find(program);
    if (!name || !prog) return "(not drawn)";
    for (const probe::Poly& p : page.polylines) {
        if (p.penStyle == 5 || p.points.size() != 5 || p.points.front() != p.points.back()) continue;
        int left = p.points[0].first, right = left, top = p.points[0].second, bottom = top;
        for (const auto& [x, y] : p.points) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (prog->x < left || prog->x > right || prog->y < top || prog->y > bottom) continue;
        if (name->y + name->fontHeight <= top) return "above";
        if (name->y >= bottom) return "below";
        return name->x > right ? "beside" : "over";
    }
    return "(no program box)";
}

}  // namespace

// The cell under the heading in the row of the item whose name (the first
// line of its cell, without the blanks that pad it to six characters) is
// the key; "(none)" when no table has such a row.
std::string ItemCell(const std::vector<wordtest::Table>& tables, const std::string& key,
                     const std::string& heading) {
    for (const wordtest::Table& table : tables) {
        size_t name = std::string::npos, column = std::string::npos;
        for (const std::vector<std::string>& row : table) {
            if (name == std::string::npos) {
                const auto n = std::find(row.begin(), row.end(), "項目名");
                const auto h = std::find(row.begin(), row.end(), heading);
                if (n != row.end() && h != row.end()) name = n - row.begin(), column = h - row.begin();
                continue;
            }
            if (name < row.size() &&
                platform::text::TrimRight(row[name].substr(0, row[name].find('\n'))) == key)
                return column < row.size() ? row[column] : std::string();
        }
    }
    return "(none)";
}

// The item definitions of the sample's screens and print form as a reader
// sees them: each field's row holds, under each heading of the table, what
// the definition says of that field: its line and column under the
// position, "I/O" for a field the screen takes in and "O" for one it only
// shows, its type and length under the attribute; a repeated row holds the
// count of its repetitions under the repetition, its fields none.
TEST_F(PayrollFormsBatchTest, ItemDefinitionsPutEachValueUnderItsHeading) {
    CompileWithDefinitions();
    MakeFormsSystem();
    RunBatch("PAYROLL_FORMS.OPT");
    if (HasFatalFailure()) return;
    const auto docs = wordtest::ReadDocx((work / "documents" / "forms").string(), root.file("media"));
    std::vector<std::string> forms(std::begin(kScreens), std::end(kScreens));
    forms.push_back("SALFMT40");
    for (const std::string& name : forms) {
        const FormDescription d = Described(name);
        const std::string title =
            std::string(d.IsPrint() ? "帳票項目定義" : "画面項目定義") + "(PAYROLL-" + name + ").docx";
        ASSERT_TRUE(docs.count(title)) << title;
        const std::vector<wordtest::Table>& tables = docs.at(title).tables;
        const std::string position = d.IsPrint() ? "位置(行桁)" : "位置";
        auto field = [&](const FormItem& f) {
            SCOPED_TRACE(name + " " + f.key);
            const char* type = f.kind == payroll_forms::FieldKind::National ? "N"
                               : f.kind == payroll_forms::FieldKind::Alnum  ? "X"
                                                                            : "9";
            EXPECT_EQ(ItemCell(tables, f.key, position),
                      std::to_string(f.line) + ":" + std::to_string(f.column));
            EXPECT_EQ(ItemCell(tables, f.key, "属性・桁数"), type + ("(" + std::to_string(f.length) + ")"));
            EXPECT_EQ(ItemCell(tables, f.key, "繰返し"), "");
            if (!d.IsPrint()) {
                EXPECT_EQ(ItemCell(tables, f.key, "I/O"), f.input ? "I/O" : "O");
            }
        };
        for (const FormItem& it : d.Items()) {
            if (it.type == FormItem::Field) field(it);
            if (it.type != FormItem::Repeat) continue;
            EXPECT_EQ(ItemCell(tables, it.key, "繰返し"), std::to_string(it.count)) << name << " " << it.key;
            EXPECT_EQ(ItemCell(tables, it.key, position), "") << name << " " << it.key;
            for (const FormItem& f : it.fields) field(f);
        }
    }
}

// The layout pictures of the sample's screens and print form: every text of
// a definition stands on the form's column grid, each character in the
// columns it takes (one for a half-width character, two for a full-width
// one) from the column the definition gives it, on its line; the frame
// round the form is a whole box inside the picture's bounds. The print
// form prints 10 columns and 6 lines an inch, at 240 units an inch; a
// screen's picture is as wide as its columns and as high as its lines.
TEST_F(PayrollFormsBatchTest, LayoutPicturesPutEveryCharacterOnTheColumnGrid) {
    CompileWithDefinitions();
    MakeFormsSystem();
    RunBatch("PAYROLL_FORMS.OPT");
    if (HasFatalFailure()) return;
    const auto docs = wordtest::ReadDocx((work / "documents" / "forms").string(), root.file("media"));
    std::vector<std::string> forms(std::begin(kScreens), std::end(kScreens));
    forms.push_back("SALFMT40");
    for (const std::string& name : forms) {
        SCOPED_TRACE(name);
        const FormDescription d = Described(name);
        const std::string title =
            std::string(d.IsPrint() ? "帳票レイアウト" : "画面レイアウト") + "(PAYROLL-" + name + ").docx";
        ASSERT_TRUE(docs.count(title)) << title;
        std::vector<FormItem> texts;
        for (const FormItem& it : d.Items())
            if (it.type == FormItem::Text) texts.push_back(it);
        ASSERT_FALSE(texts.empty());
        // The layout picture is the one that shows the form's texts.
        probe::Page page;
        for (const std::string& path : docs.at(title).pictures)
            if (probe::Page p = probe::Read(path); p.Find(ToUtf8(platform::text::TrimRight(texts[0].text))))
                page = p;
        ASSERT_TRUE(page.valid) << title;
        const int width = page.bounds[2] + 1, height = page.bounds[3] + 1;
        const int pitch = d.IsPrint() ? 24 : width / d.Columns();
        const int lineHeight = d.IsPrint() ? 40 : height / d.Lines();
        EXPECT_EQ(width, pitch * d.Columns());
        EXPECT_EQ(height, lineHeight * d.Lines());

        // The frame: a closed box of four edges on the picture's bounds.
        const std::vector<std::pair<int, int>> frame = {
            {0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}};
        EXPECT_EQ(std::count_if(page.polylines.begin(), page.polylines.end(),
                                [&](const probe::Poly& p) { return p.points == frame; }),
                  1)
            << "bounds " << page.bounds[0] << "," << page.bounds[1] << " " << page.bounds[2] << ","
            << page.bounds[3];
        EXPECT_EQ(page.bounds[0], 0);
        EXPECT_EQ(page.bounds[1], 0);

        for (const FormItem& t : texts) {
            const std::string shown = ToUtf8(platform::text::TrimRight(t.text));
            SCOPED_TRACE(shown);
            const int top = (t.line - 1) * lineHeight;
            const probe::Text* drawn = nullptr;
            for (const probe::Text& p : page.texts)
                if (p.utf8 == shown && p.y >= top && p.y < top + lineHeight) drawn = &p;
            if (!drawn) {
                ADD_FAILURE() << "not drawn on line " << t.line;
                continue;
            }
            // Each character's origin and the end of the last one.
            std::vector<int> origins{drawn->x}, columns{t.column - 1};
            for (size_t at = 0; at < t.text.size();) {
                const size_t len = platform::text::CharLen(t.text, at);
                columns.push_back(columns.back() + static_cast<int>(len));
                at += len;
            }
            for (int advance : drawn->advances) origins.push_back(origins.back() + advance);
            std::vector<int> expected;
            for (int column : columns) expected.push_back(column * pitch);
            EXPECT_EQ(origins, expected);
        }
    }
}

// The Word run of the program documents: every parameter of the interface
// definitions shows the USAGE that its LINKAGE SECTION entry gives it, and
// the input-output relation figures place the files by their OPEN
// statements: SALCOB40's master (INPUT) above the program, its list
// (OUTPUT) below it, a file opened I-O beside it.
TEST_F(PayrollFormsBatchTest, WordRunShowsUsagesAndTheRelationFigure) {
    CompileSources();
    Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"});
    RunBatch("PAYROLL_WORD.OPT");
    if (HasFatalFailure()) return;
    const auto docs = wordtest::ReadDocx((work / "documents" / "word").string(), root.file("media"));
    ASSERT_FALSE(docs.empty());

    // The parameters of PROCEDURE DIVISION USING, all PIC 9(01) without a
    // USAGE clause.
    const struct {
        const char* program;
        const char* parameter;
        const char* usage;
    } parameters[] = {{"SALCOB10", "FUKKI-CODE10", "DISPLAY"}, {"SALCOB20", "SYORI-MODE20", "DISPLAY"},
                      {"SALCOB20", "FUKKI-CODE20", "DISPLAY"}, {"SALCOB21", "SYORI-MODE21", "DISPLAY"},
                      {"SALCOB21", "FUKKI-CODE21", "DISPLAY"}, {"SALCOB30", "FUKKI-CODE30", "DISPLAY"},
                      {"SALCOB40", "FUKKI-CODE40", "DISPLAY"}};
    for (const auto& p : parameters) {
        SCOPED_TRACE(std::string(p.program) + " " + p.parameter);
        std::vector<std::string> usages;
        for (const auto& [name, doc] : docs)
            for (const wordtest::Table& table : doc.tables)
                if (const auto usage = wordtest::CellUnder(table, "項目名", p.parameter, "用途"))
                    usages.push_back(*usage);
        EXPECT_EQ(usages, std::vector<std::string>{p.usage});
    }

    // The files of the sources' OPEN statements in the input-output
    // relation figures of the module definitions.
    const struct {
        const char* program;
        const char* file;
        const char* open;
        const char* side;
    } files[] = {{"SALCOB40", "JUGYOIN-MST", "INPUT", "above"},
                 {"SALCOB40", "LIST-FILE", "OUTPUT", "below"},
                 {"SALCOB10", "JUGYOIN-MST", "I-O", "beside"},
                 {"SALCOB00", "DSP-FILE", "I-O", "beside"}};
    for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.program) + " " + f.file + " " + f.open);
        std::vector<probe::Page> figures;
        for (const auto& [name, doc] : docs)
            for (const std::string& picture : doc.pictures)
                if (probe::Page page = probe::Read(picture); page.Find(f.program) && page.Find(f.file))
                    figures.push_back(page);
        if (figures.size() != 1) {
            ADD_FAILURE() << figures.size() << " pictures show the program and the file";
            continue;
        }
        EXPECT_EQ(SideOfProgramBox(figures[0], f.file, f.program), f.side);
    }
}

namespace {

// Every sheet of an Excel file as a table of cell texts (UTF-8, trimmed),
// as openpyxl reads them.
std::vector<wordtest::Table> SheetTables(const fs::path& xlsx, const qvtest::TempDir& root) {
    const std::string script = root.file("sheets.py"), out = root.file("sheets.out");
    qvtest::WriteFile(script, R"PY(
import sys, openpyxl
sys.stdout.reconfigure(encoding='utf-8')
with open(sys.argv[1], 'rb') as f:
    book = openpyxl.load_workbook(f)
for ws in book.worksheets:
    print('@@SHEET')
    for row in ws.iter_rows(values_only=True):
        print('\t'.join('' if v is None else str(v).replace('\t', ' ').replace('\n', '\\n') for v in row))
)PY");
    const int rc =
        std::system((Python() + " '" + script + "' '" + xlsx.string() + "' > '" + out + "' 2>&1").c_str());
    const std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    std::vector<wordtest::Table> sheets;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line == "@@SHEET") {
            sheets.emplace_back();
            continue;
        }
        if (sheets.empty()) continue;
        std::vector<std::string> row;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, '\t');) {
            for (size_t at = c.find("\\n"); at != std::string::npos; at = c.find("\\n", at + 1))
                c.replace(at, 2, "\n");
            row.push_back(wordtest::TrimmedCell(c));
        }
        sheets.back().push_back(row);
    }
    return sheets;
}

// The cell after a label in the rows of the tables (a label or value that
// spans columns fills each of them); none when no cell holds the label.
std::optional<std::string> ValueAfter(const std::vector<wordtest::Table>& tables, const std::string& label) {
    for (const wordtest::Table& table : tables)
        for (const std::vector<std::string>& row : table)
            for (size_t i = 0; i < row.size(); ++i) {
                if (row[i] != label) continue;
                size_t next = i;
                while (next < row.size() && row[next] == label) ++next;
                return next < row.size() ? row[next] : std::string();
            }
    return std::nullopt;
}

std::optional<std::string> CellUnder(const std::vector<wordtest::Table>& tables,
                                     const std::string& keyHeading, const std::string& key,
                                     const std::string& heading) {
    for (const wordtest::Table& table : tables)
        if (auto cell = wordtest::CellUnder(table, keyHeading, key, heading)) return cell;
    return std::nullopt;
}

// The rows of the tables, the cells joined by "|", one a line.
std::string Rows(const std::vector<wordtest::Table>& tables) {
    std::string out;
    for (const wordtest::Table& table : tables) {
        for (const std::vector<std::string>& row : table) {
            for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
            out += "\n";
        }
        out += "--\n";
    }
    return out;
}

std::string Shown(const std::optional<std::string>& cell) {
    return cell ? "\"" + *cell + "\"" : std::string("(none)");
}

// The system's file documents take the display, print and report files
// too, as the system's setting "表示ファイル・印刷ファイル・報告書ファイルを
// 出力する" makes them.
void FileDocumentsTakeEveryFile(const std::string& smf) {
    CQVXSysManage system;
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(smf.c_str(), CQVXSmfAccess::modeRead, 0), 0) << smf;
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        ASSERT_NE(tree, nullptr) << smf;
        system = *tree;
        access.CloseSmf();
    }
    CQVXDocument* area = system.GetDataMap() ? system.GetDataMap()->GetDocument(uint32_t{510010}) : nullptr;
    ASSERT_TRUE(area && area->GetEachOutOp()) << smf;
    area->GetEachOutOp()->SetOutputFlag(1);
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(smf.c_str(), CQVXSmfAccess::modeCreate, 0), 0) << smf;
    ASSERT_EQ(access.WriteSmf(&system), 0) << smf;
    access.CloseSmf();
}

// The symbol the input-output relation figure draws a file with, found
// from the outline around the file's name: a screen (a closed outline with
// a stand below it), a printer (an outline open at its lower right), or
// none, as the disk is drawn with arcs and lines.
std::string SymbolOf(const probe::Page& page, const std::string& file) {
    const probe::Text* name = page.Find(file);
    if (!name) return "(no " + file + ")";
    for (const probe::Poly& p : page.polylines) {
        if (p.penStyle == 5 || p.points.size() < 4) continue;  // the invisible frame
        int left = p.points[0].first, right = left, top = p.points[0].second, bottom = top;
        for (const auto& [x, y] : p.points) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (name->x < left || name->x > right || name->y < top || name->y > bottom) continue;
        if (p.points.front() != p.points.back()) return "printer";
        for (const probe::Poly& stand : page.polylines)
            if (stand.points.size() == 4 && stand.points.front() == stand.points.back() &&
                stand.points[0].second == bottom && stand.points[0].first > left &&
                stand.points[0].first < right)
                return "display";
        return "outline";
    }
    return "disk";
}

}  // namespace

// The sample's screen file (SYMBOLIC DESTINATION IS "DSP") and its list
// (SYMBOLIC DESTINATION IS "PRT"), assigned to GS- names without an
// ORGANIZATION clause, are presentation files: the module definitions
// give them the kind 表示ファイル and the organisation 表示 and draw the
// screen and the printer in the input-output relation figure, as do the
// files' area definitions (written for them when the system's file
// documents take every file) and the file list; the indexed master stays
// a COBOL file on a disk.
TEST_F(PayrollFormsBatchTest, PresentationFilesAreDocumentedAsDisplayFiles) {
    CompileSources();
    const std::string smf =
        platform::text::TrimRight(Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"}).out);
    FileDocumentsTakeEveryFile(smf);
    if (HasFatalFailure()) return;
    const fs::path word = work / "documents" / "presentation";
    RunBatch("PAYROLL_PRESENTATION.OPT", "PAYROLL_WORD.OPT",
             {{"ドキュメント種別", "AA2AD1"}, {"ドキュメント出力フォルダ", word.string()}});
    if (HasFatalFailure()) return;
    const fs::path lists = work / "documents" / "filelist";
    RunBatch("PAYROLL_FILELIST.OPT", "PAYROLL_LIST.OPT",
             {{"ドキュメント種別", "BD1"},
              {"ドキュメント出力フォルダ", lists.string()},
              {"一覧表＿オプション３＿出力対象指定", "ON"},
              {"一覧表＿オプション３＿出力集約指定", "2"}});
    if (HasFatalFailure()) return;
    const auto docs = wordtest::ReadDocx(word.string(), root.file("media"));
    auto document = [&](const std::string& title) -> const wordtest::DocxContent* {
        for (const auto& [name, doc] : docs)
            if (name.find(title) != std::string::npos) return &doc;
        std::string names;
        for (const auto& [name, doc] : docs) names += name + "\n";
        ADD_FAILURE() << "no document " << title << " in\n" << names;
        return nullptr;
    };
    std::vector<wordtest::Table> listed;
    for (const auto& e : fs::directory_iterator(lists))
        for (wordtest::Table& sheet : SheetTables(e.path(), root)) listed.push_back(std::move(sheet));

    const struct {
        const char* program;
        const char* file;
        const char* assign;
        const char* kind;
        const char* organisation;
        const char* symbol;
    } cases[] = {{"SALCOB00", "DSP-FILE", "GS-DSPFILE", "表示ファイル", "表示", "display"},
                 {"SALCOB40", "LIST-FILE", "GS-PRTFILE", "表示ファイル", "表示", "printer"},
                 {"SALCOB40", "JUGYOIN-MST", "SALMST01", "COBOLファイル", "インデックス付き編成", "disk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.file);
        const wordtest::DocxContent* module =
            document("モジュール定義(PAYROLL-" + std::string(c.program) + ")");
        if (!module) continue;
        EXPECT_EQ(Shown(CellUnder(module->tables, "ファイル名", c.file, "外部名")),
                  Shown(std::string(c.assign)));
        EXPECT_EQ(Shown(CellUnder(module->tables, "ファイル名", c.file, "種類")), Shown(std::string(c.kind)));
        EXPECT_EQ(Shown(CellUnder(module->tables, "ファイル名", c.file, "編成")),
                  Shown(std::string(c.organisation)));
        std::vector<std::string> symbols;
        for (const std::string& picture : module->pictures)
            if (probe::Page page = probe::Read(picture); page.Find(c.program) && page.Find(c.file))
                symbols.push_back(SymbolOf(page, c.file));
        EXPECT_EQ(symbols, std::vector<std::string>{c.symbol});

        const wordtest::DocxContent* area = document("ファイル領域定義(PAYROLL-" + std::string(c.file) + ")");
        if (area) {
            EXPECT_EQ(Shown(ValueAfter(area->tables, "種類")), Shown(std::string(c.kind)));
            EXPECT_EQ(Shown(ValueAfter(area->tables, "編成")), Shown(std::string(c.organisation)));
        }
        EXPECT_EQ(Shown(CellUnder(listed, "ファイル名", c.file, "種別")), Shown(std::string(c.kind)))
            << Rows(listed);
        EXPECT_EQ(Shown(CellUnder(listed, "ファイル名", c.file, "編成")), Shown(std::string(c.organisation)));
    }
}

// The lines of a CSV file as written (CP932, CR LF).
std::vector<std::string> CsvLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The CSV run of the main job on the system scripts/run registers: every
// file of the investigation document begins with the header block the run
// asks for, whose second line names the system by its name and its id.
TEST_F(PayrollFormsBatchTest, CsvHeadersNameTheSystem) {
    CompileSources();
    Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL", "給与システム"});
    RunBatch("PAYROLL_CSV.OPT");
    if (HasFatalFailure()) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(work / "documents" / "csv"))
        if (platform::text::EqualsNoCase(e.path().extension().string(), ".csv")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // Seven sources, two a database: four documents.
    ASSERT_EQ(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(ToUtf8(platform::fs::SystemPath(file.filename().string())));
        const std::vector<std::string> lines = CsvLines(file);
        ASSERT_GE(lines.size(), 6u);
        EXPECT_NE(ToUtf8(lines[0]).find("     ツール名："), std::string::npos) << ToUtf8(lines[0]);
        EXPECT_EQ(ToUtf8(lines[1]), "\"システム名：給与システム     システムID：PAYROLL\"");
        // The header block is whole: the table's title line follows its five lines.
        EXPECT_EQ(ToUtf8(lines[5]).rfind("\"No\",", 0), 0u) << ToUtf8(lines[5]);
    }
}

// Every cell of the first sheet as openpyxl reads it: each line of its text
// ("TEXT", tab separated), its fill pattern ("FILL"), the width of every
// column that holds a cell ("WIDTH", the sheet's default where the column
// sets none) and the print title rows ("TITLES").
const char* const kReadCells = R"PY(
import sys, openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter
with open(sys.argv[1], 'rb') as f:
    ws = openpyxl.load_workbook(f).worksheets[0]
widths = {}
for key, dim in list(ws.column_dimensions.items()):
    if dim.width is None:
        continue
    first = dim.min or column_index_from_string(key)
    for c in range(first, (dim.max or first) + 1):
        widths[get_column_letter(c)] = dim.width
default = ws.sheet_format.defaultColWidth or 8.43
used = set()
for row in ws.iter_rows():
    for c in row:
        if c.value is None and c.fill.patternType is None:
            continue
        used.add(c.column_letter)
        if c.value is not None:
            for line in str(c.value).split('\n'):
                print('TEXT\t%s\t%s' % (c.coordinate, line))
        print('FILL\t%s\t%s' % (c.coordinate, c.fill.patternType))
for letter in sorted(used):
    print('WIDTH\t%s\t%s' % (letter, widths.get(letter, default)))
print('TITLES\t%s' % (ws.print_title_rows or ''))
)PY";

// The program list of the main job on the sample's own template, made as
// scripts/run makes it: every column is at least as wide as the longest
// text in it (full-width characters count two), so no file name wraps, and
// no cell below the title row keeps the heading's shading (B7 once kept the
// product template's).
TEST_F(PayrollFormsBatchTest, ProgramListOnTheSamplesTemplateFitsItsTexts) {
    CompileSources();
    const std::string smf = platform::text::TrimRight(
        Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL", "給与システム"}).out);
    fs::create_directories(work / "templates");
    Tool({Bin("payroll-listtemplate"), (work / "templates").string(), smf});
    RunBatch("PAYROLL_LIST.OPT");
    if (HasFatalFailure()) return;
    std::vector<fs::path> lists;
    for (const auto& e : fs::directory_iterator(work / "documents" / "excel")) lists.push_back(e.path());
    ASSERT_EQ(lists.size(), 1u);

    const std::string script = root.file("cells.py"), out = root.file("cells.out");
    qvtest::WriteFile(script, kReadCells);
    const int rc = std::system(("PYTHONIOENCODING=utf-8 " + Python() + " '" + script + "' '" +
                                lists[0].string() + "' > '" + out + "' 2>&1")
                                   .c_str());
    const std::string text = qvtest::ReadFile(out);
    ASSERT_EQ(rc, 0) << text;

    std::map<std::string, double> widths;
    std::map<std::string, std::pair<size_t, std::string>> longest;  // column -> width, text
    std::map<std::string, std::string> fills;
    std::set<std::string> files;
    int titleRows = 1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (f[0] == "TITLES" && f.size() == 2 && !f[1].empty())
            titleRows = std::atoi(f[1].c_str() + f[1].find_last_not_of("0123456789") + 1);
        if (f.size() != 3) continue;
        const std::string column = f[1].substr(0, f[1].find_first_of("0123456789"));
        if (f[0] == "WIDTH") widths[column] = std::atof(f[2].c_str());
        if (f[0] == "FILL") fills[f[1]] = f[2];
        if (f[0] == "TEXT") {
            // The width of a text in characters is its length in Shift-JIS.
            const size_t width = platform::text::FromUtf8(f[2]).size();
            if (width > longest[column].first) longest[column] = {width, f[2]};
            if (f[2].size() > 4 && f[2].substr(f[2].size() - 4) == ".cob") files.insert(f[2]);
        }
    }
    // The source files of the six programs are in the list (COMP_CLASS
    // defines a class).
    EXPECT_EQ(files, (std::set<std::string>{"SALCOB00.cob", "SALCOB10.cob", "SALCOB20.cob", "SALCOB21.cob",
                                            "SALCOB30.cob", "SALCOB40.cob"}))
        << text;
    ASSERT_GE(longest.size(), 4u) << text;
    for (const auto& [column, widest] : longest) {
        ASSERT_TRUE(widths.count(column)) << column << "\n" << text;
        EXPECT_GE(widths[column], static_cast<double>(widest.first)) << column << ": " << widest.second;
    }
    // The title row is shaded; the rows of the programs are not (the run
    // shades no second row).
    int shadedTitles = 0, dataCells = 0;
    for (const auto& [cell, fill] : fills) {
        const int row = std::atoi(cell.c_str() + cell.find_first_of("0123456789"));
        if (row <= titleRows) {
            shadedTitles += fill != "None";
            continue;
        }
        ++dataCells;
        EXPECT_EQ(fill, "None") << cell;
    }
    EXPECT_GT(shadedTitles, 0) << text;
    EXPECT_GE(dataCells, 6 * 3) << text;
}

}  // namespace

namespace {

bool HasPdfText() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// The documents converted to PDF by LibreOffice into the folder, each
// under its number (LibreOffice names its output in its own way); the PDF
// of each.
std::vector<fs::path> ConvertToPdf(const std::vector<fs::path>& files, const fs::path& folder,
                                   const qvtest::TempDir& root) {
    fs::create_directories(folder);
    std::vector<std::string> argv = {
        "soffice",      "-env:UserInstallation=file://" + root.file("lo-profile"),
        "--headless",   "--convert-to",
        "pdf",          "--outdir",
        folder.string()};
    std::vector<fs::path> pdfs;
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path copy = folder / (std::to_string(i + 1) + files[i].extension().string());
        fs::copy_file(files[i], copy, fs::copy_options::overwrite_existing);
        argv.push_back(copy.string());
        pdfs.push_back(folder / (std::to_string(i + 1) + ".pdf"));
    }
    const auto r = platform::process::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return pdfs;
}

// A page of a PDF as pdftotext gives it (UTF-8), laid out as printed or
// in reading order; all pages when page is 0.
std::string PdfText(const fs::path& pdf, int page, const qvtest::TempDir& root, bool layout = true) {
    const std::string out = root.file("page.txt");
    std::vector<std::string> argv = {"pdftotext"};
    if (layout) argv.push_back("-layout");
    if (page > 0) argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.insert(argv.end(), {pdf.string(), out});
    const auto r = platform::process::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return qvtest::ReadFile(out);
}

int PdfPages(const fs::path& pdf) {
    const auto r = platform::process::Run({"pdfinfo", pdf.string()});
    const size_t at = r.out.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(r.out.c_str() + at + 6);
}

}  // namespace

// The file documents of the sample on the default system, as a maintainer
// prints them: every picture of the master file's record layout is as wide
// as the page's text and no taller than it, and in LibreOffice's print of
// its area definition no heading breaks and the organisation of the
// indexed file breaks only before its last word.
TEST_F(PayrollFormsBatchTest, FileDocumentsReadAtPageSize) {
    if (!HasSoffice() || !HasPdfText()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    CompileSources();
    Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"});
    const fs::path folder = work / "documents" / "files";
    RunBatch("PAYROLL_FILES.OPT", "PAYROLL_WORD.OPT",
             {{"ドキュメント種別", "AD1AD2"}, {"ドキュメント出力フォルダ", folder.string()}});
    if (HasFatalFailure()) return;
    auto named = [&](const char* name) {
        return folder / platform::fs::NativePath(platform::text::FromUtf8(name));
    };

    const fs::path layout = named("ファイルレイアウト(PAYROLL-JUGYOIN-MST).docx");
    ASSERT_TRUE(fs::exists(layout));
    const wordtest::DocxGeometry page = wordtest::ReadDocxGeometry(layout.string());
    // The record of 117 bytes: three rows of fifty bytes, two to a picture.
    ASSERT_EQ(page.pictures.size(), 2u);
    for (const auto& [width, height] : page.pictures) {
        EXPECT_NEAR(width, page.textWidth, 0.5) << "picture " << width << " x " << height;
        EXPECT_LE(height, page.textHeight) << "picture " << width << " x " << height;
    }

    const fs::path area = named("ファイル領域定義(PAYROLL-JUGYOIN-MST).docx");
    const std::vector<fs::path> pdfs = ConvertToPdf({area, layout}, root.path() / "pdf", root);
    const std::string text = PdfText(pdfs[0], 0, root);
    const char* const words[] = {"No.",
                                 "レベル番号",
                                 "項目名",
                                 "属性・桁数",
                                 "用途",
                                 "繰返回数",
                                 "バイト数",
                                 "相対位置",
                                 "エンコード方式",
                                 "キー情報",
                                 "ファイル名",
                                 "外部名",
                                 "種類",
                                 "レコード形式",
                                 "レコード長",
                                 "ブロック長",
                                 "JUGYOIN-MST",
                                 "インデックス付き",
                                 "JUGYOIN-NYUSYA-YMD",
                                 "SALMST01"};
    for (const char* word : words) EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    // The file's kind on one line (a space stands where the face changes).
    EXPECT_TRUE(std::regex_search(text, std::regex("COBOL ?ファイル"))) << text;
    // The tables on one page, each picture on a page of its own.
    EXPECT_EQ(PdfPages(pdfs[0]), 1);
    EXPECT_EQ(PdfPages(pdfs[1]), 3);
    // The pictures' labels in the fixed-pitch face the machine's font rule
    // gives (scripts/setup): names and usages read as written, one
    // character a cell, not spread by a proportional face.
    const std::string pictures = PdfText(pdfs[1], 0, root, false);
    for (const char* label :
         {"JUGYOIN-BANGO", "JUGYOIN-NYUSYA-YMD", "JUGYOIN-KIHON", "PACKED-DECIMAL", "DISPLAY"})
        EXPECT_NE(pictures.find(label), std::string::npos) << label << " in\n" << pictures;
}

namespace {

// The page set-up of a workbook's first sheet and its cells as a reader
// sees them: column width (characters), row height and font size (points),
// wrapping and text.
const char* const kReadSheet = R"PY(
import sys, openpyxl
from openpyxl.utils import get_column_letter
sys.stdout.reconfigure(encoding='utf-8')
with open(sys.argv[1], 'rb') as f:
    ws = openpyxl.load_workbook(f).worksheets[0]
pr = ws.sheet_properties.pageSetUpPr
print('PAGE\t%s\t%s\t%s\t%s' % (bool(pr and pr.fitToPage), ws.page_setup.fitToWidth, ws.page_setup.fitToHeight,
                                ws.page_setup.orientation))
widths = {}
for key, dim in ws.column_dimensions.items():
    if dim.width:
        for c in range(dim.min or 1, (dim.max or dim.min or 1) + 1):
            widths[c] = dim.width
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        text = str(c.value).replace('\\', '\\\\').replace('\n', '\\n')
        print('CELL\t%d\t%s\t%s\t%s\t%s\t%s' % (c.row, widths.get(c.column, 8.38), ws.row_dimensions[c.row].height,
                                            c.font.sz, bool(c.alignment.wrap_text), text))
)PY";

// Lines a text takes in a column when it may break between any two
// characters (a word break takes as many or more): each line feed starts
// a line; a half-width character is half the font size wide, any other
// the size; a character of the column's width is 7 pixels.
int LeastLines(const std::string& utf8, double widthChars, double size) {
    const double room = std::round(widthChars * 7) * 0.75;
    int lines = 1;
    double used = 0;
    const std::string cp932 = platform::text::FromUtf8(utf8);
    for (size_t i = 0; i < cp932.size(); ++i) {
        if (cp932[i] == '\n') {
            ++lines;
            used = 0;
            continue;
        }
        const bool lead = platform::text::IsLeadByte(static_cast<unsigned char>(cp932[i]));
        const double w = lead ? size : size / 2;
        if (lead) ++i;
        if (used + w > room + 1e-9) {
            ++lines;
            used = 0;
        }
        used += w;
    }
    return lines;
}

}  // namespace

// The sample's lists on the default system, as LibreOffice prints them:
// one page wide in landscape, every column on the page, and every text in
// its cell: a title or value that is wider than its column wraps in a row
// high enough for its lines.
TEST_F(PayrollFormsBatchTest, ListsPrintOnePageWideWithTheirTextsInTheirCells) {
    if (!HasSoffice() || !HasPdfText()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    CompileSources();
    Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"});
    const struct {
        const char* code;
        std::vector<const char*> titles;
    } kinds[] = {
        {"BA1", {"No.", "プログラムID", "プログラム定義ファイル名", "備考"}},
        {"BA2", {"No.", "プログラムID", "プログラム定義ファイル名", "種別", "属性", "呼出し元", "備考"}},
        {"BD1",
         {"No.", "ファイル名", "外部名", "レコード名", "原文名", "種別", "形式", "編成", "レコード長",
          "ブロック長", "備考"}},
        {"BI1", {"No.", "登録集名", "備考"}},
    };
    std::vector<fs::path> lists;
    for (const auto& kind : kinds) {
        const fs::path folder = work / "documents" / "lists" / kind.code;
        RunBatch(std::string("PAYROLL_") + kind.code + ".OPT", "PAYROLL_LIST.OPT",
                 {{"ドキュメント種別", kind.code},
                  {"ドキュメント出力フォルダ", folder.string()},
                  {"一覧表＿オプション２＿出力対象指定", "ON"},
                  {"一覧表＿オプション３＿出力対象指定", "ON"},
                  {"一覧表＿オプション３＿出力集約指定", "1"},
                  {"一覧表＿オプション４＿出力対象指定", "ON"},
                  {"一覧表＿オプション５＿出力対象指定", "ON"}});
        if (HasFatalFailure()) return;
        std::vector<fs::path> written;
        for (const auto& e : fs::directory_iterator(folder)) written.push_back(e.path());
        ASSERT_FALSE(written.empty()) << kind.code;
        std::sort(written.begin(), written.end());
        lists.push_back(written.front());
    }
    const std::vector<fs::path> pdfs = ConvertToPdf(lists, root.path() / "pdf", root);
    for (size_t k = 0; k < lists.size(); ++k) {
        SCOPED_TRACE(kinds[k].code);
        const std::string script = root.file("sheet.py"), out = root.file("sheet.out");
        qvtest::WriteFile(script, kReadSheet);
        ASSERT_EQ(std::system(("PYTHONIOENCODING=utf-8 " + Python() + " '" + script + "' '" +
                               lists[k].string() + "' > '" + out + "' 2>&1")
                                  .c_str()),
                  0)
            << qvtest::ReadFile(out);
        std::istringstream lines(qvtest::ReadFile(out));
        int cells = 0;
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
            if (f[0] == "PAGE") {
                EXPECT_EQ(line, "PAGE\tTrue\t1\t0\tlandscape");
                continue;
            }
            ASSERT_GE(f.size(), 7u) << line;
            std::string text;
            for (size_t i = 0; i < f[6].size(); ++i)
                text +=
                    f[6][i] == '\\' && i + 1 < f[6].size() ? (f[6][++i] == 'n' ? '\n' : f[6][i]) : f[6][i];
            const double width = std::atof(f[2].c_str()), height = std::atof(f[3].c_str());
            const double size = std::atof(f[4].c_str());
            const int needed = LeastLines(text, width, size);
            ++cells;
            if (f[5] != "True") {
                EXPECT_EQ(needed, 1) << "row " << f[1] << ": " << text << " does not wrap in " << width;
                continue;
            }
            EXPECT_GE(height, needed * size * 1.25)
                << "row " << f[1] << ": " << text << " takes " << needed << " lines of " << size << " pt";
        }
        EXPECT_GT(cells, 0);
        // The whole list on one page: every column's title is on it (of a
        // wrapped title, the start).
        EXPECT_EQ(PdfPages(pdfs[k]), 1);
        const std::string printed = PdfText(pdfs[k], 1, root, false);
        for (const char* title : kinds[k].titles) {
            const std::u16string start = platform::text::Utf8ToUtf16(title).substr(0, 5);
            EXPECT_NE(printed.find(platform::text::Utf16ToUtf8(start)), std::string::npos) << title << " in\n"
                                                                                           << printed;
        }
    }
}
