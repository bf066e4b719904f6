// Delivery sets as the document work program writes them (the batch run of
// the sample's program design documents in delivery form, with a cover),
// printed on the test's own print service: the HTML set prints like the Word
// set of the same choice, its pages with their pictures.
#include <regex>
#include <sstream>

#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/testing/print_service.h"

namespace printmgrtest {
namespace {

using platform::text::FromUtf8;

// The sizes of the pictures of a PDF (named as the file system names it),
// as poppler lists them ("235x55").
std::vector<std::string> PdfPictures(const std::string& pdf) {
    platform::process::SpawnOptions asNamed;
    asNamed.systemTexts = false;
    const auto r = platform::process::Run({"pdfimages", "-list", pdf}, asNamed);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> pictures;
    std::istringstream lines(r.out);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        std::istringstream fields(line);
        std::string page, number, type, width, height;
        if (n >= 2 && fields >> page >> number >> type >> width >> height)
            pictures.push_back(width + "x" + height);
    }
    return pictures;
}

// The text of each page of a PDF (named as the file system names it), as
// poppler reads it, in UTF-8.
std::vector<std::string> PdfPageTexts(const std::string& pdf) {
    platform::process::SpawnOptions asNamed;
    asNamed.systemTexts = false;
    const auto r = platform::process::Run({"pdftotext", "-enc", "UTF-8", pdf, "-"}, asNamed);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> pages;
    std::istringstream all(r.out);
    // Every page ends with a form feed.
    for (std::string page; std::getline(all, page, '\f');) pages.push_back(page);
    return pages;
}

// The width and height of a baseline or progressive JPEG ("235x55").
std::string JpegSize(const std::string& bytes) {
    for (size_t at = 2; at + 9 < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return "?";
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        const size_t length =
            static_cast<unsigned char>(bytes[at + 2]) * 256u + static_cast<unsigned char>(bytes[at + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            auto u16 = [&](size_t i) {
                return static_cast<unsigned char>(bytes[i]) * 256 + static_cast<unsigned char>(bytes[i + 1]);
            };
            return std::to_string(u16(at + 7)) + "x" + std::to_string(u16(at + 5));
        }
        at += 2 + length;
    }
    return "?";
}

class DeliveredSetTest : public PrintMgrTest {
protected:
    void SetUp() override {
        if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
        if (!qvtest::PrintService::Installed()) GTEST_SKIP() << "the CUPS daemon is not installed";
        ASSERT_TRUE(service.Running()) << service.Error();
        work = sets.path() / "work";
    }

    // The documents of the sample, written by the document work program in
    // its own registry and product folder, as an installation has them.
    void WriteSets() {
        qvtest::ScopedEnv registry("QVX_REGISTRY_DIR", sets.file("registry"));
        fs::create_directories(sets.path() / "registry");
        MakeProduct();
        if (HasFatalFailure()) return;
        fs::create_directories(work / "src");
        const std::string payroll = qvtest::SourceDir() + "/samples/payroll";
        qvtest::WriteFile(
            (work / "payroll.cbi").string(),
            "SAI=YES\r\nLIB=\"" + payroll + "/copy\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        for (const auto& entry : fs::directory_iterator(payroll + "/src")) {
            if (entry.path().extension() != ".cob") continue;
            const fs::path copy = work / "src" / entry.path().filename();
            fs::copy_file(entry.path(), copy);
            Tool({Bin("kcobolc"), "-i", (work / "payroll.cbi").string(), copy.string()});
        }
        Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL"});
        // The program design documents of one choice, in delivery form with a
        // cover: module structure, module definition, program list, module list.
        for (const char* form : {"HTML", "WORD"}) {
            const std::string name = std::string("DELIVERY_") + form;
            const fs::path folder = work / "batch" / name;
            fs::create_directories(folder);
            // The sample's option files are kept in UTF-8.
            std::string text = qvtest::ReadFile(payroll + "/batch/PAYROLL_HTML.OPT");
            text = std::regex_replace(text, std::regex("@WORK@"), work.string());
            const std::pair<const char*, std::string> keys[] = {
                {"入力資産更新日時管理ファイル出力フォルダ", folder.string()},
                {"実行結果ファイル出力フォルダ", folder.string()},
                {"ドキュメント出力フォルダ", Delivered(form)},
                {"ドキュメント種別", "AA1AA2AA5AA6"},
                {"設計書＿出力方法", "1"},
                {"設計書＿表紙出力", "ON"},
                {"設計書＿出力形式", std::string(form) == "HTML" ? "2" : "1"},
            };
            for (const auto& [key, value] : keys)
                text = std::regex_replace(text, std::regex(std::string("\n") + key + "=[^\n]*"),
                                          std::string("\n") + key + "=" + value);
            const std::string option = (folder / (name + ".OPT")).string();
            qvtest::WriteFile(option, FromUtf8(std::regex_replace(text, std::regex("\n"), "\r\n")));
            Tool({Bin("qvfilelink"), "-Bp", option});
        }
    }

    void MakeProduct() {
        const fs::path source = fs::path(qvtest::SourceDir()) / "product";
        const fs::path folder = sets.path() / "product";
        fs::create_directories(folder / "Default");
        fs::create_directories(folder / "Template");
        for (const char* name :
             {"MSGFILE.CSV", "HELPFILE.CSV", "JPEGSIZE.INI", "RECLAYOP.INI", "ZelEdit.ini"})
            fs::copy_file(source / name, folder / name);
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(source / "Default" / name, folder / "Default" / name);
        fs::copy_file(QV_BASEINFO_FILE, folder / "Default" / "baseinfo.smf");
        for (const char* name : {"WORD_DEFAULT.DOT", "WORD_COVER.DOT", "WORD_SUBCOVER.DOT",
                                 "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
            fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, folder / "Template" / name);
        std::string seed = qvtest::ReadFile((source / "registry" / "HKLM.reg.in").string());
        seed = std::regex_replace(seed, std::regex("@PRODUCT_DIR@"), folder.string());
        seed = std::regex_replace(seed, std::regex("@LIB_DIR@"), qvtest::BuildLibDir());
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
    }

    std::string Delivered(const std::string& form) const { return (work / "documents" / form).string(); }

    // Prints the set of the folder from the wizard, on the printer it
    // offers (the service's default), and gives the documents printed: the
    // job names, in order.
    std::vector<std::string> Print(const std::string& folder, bool& printed) {
        platform::ui::SetDefaultPrinterHook({});
        const size_t before = service.Printed().size();
        const Messages shown = RunApp(
            [&](CQVXWizardSheet& s) {
                ToSystems(s, folder);
                ASSERT_TRUE(Pick(s, "PAYROLL"));
                ASSERT_TRUE(Next(s));
                ASSERT_EQ(Text(&s.m_OptionPage, IDC_EDIT_PRINTER), qvtest::PrintService::kQueue);
                ASSERT_TRUE(Next(s));
                ASSERT_TRUE(s.PressButton(platform::ui::PSBTN_FINISH));
            },
            &printed);
        EXPECT_EQ(shown, Messages{"MS_HCP_0004"}) << folder;
        EXPECT_TRUE(service.WaitUntilPrinted());
        std::vector<std::string> jobs;
        const std::vector<std::string> all = service.Printed();
        for (size_t i = before; i < all.size(); ++i) jobs.push_back(all[i].substr(7, all[i].size() - 11));
        return jobs;
    }

    platform::process::RunResult Tool(const std::vector<std::string>& argv) {
        auto r = platform::process::Run(argv);
        EXPECT_EQ(r.exitCode, 0) << argv[0] << "\n" << r.out << r.err;
        return r;
    }
    static std::string Bin(const char* name) { return qvtest::BuildBinDir() + "/" + name; }

    qvtest::PrintService service;
    qvtest::TempDir sets;
    fs::path work;
};

TEST_F(DeliveredSetTest, AnHtmlSetPrintsLikeTheWordSetOfTheSameChoice) {
    WriteSets();
    if (HasFatalFailure()) return;
    // Cover, program list, then the main program: its module structure and
    // module list, then the module definitions of its programs.
    const std::vector<std::string> expected = {
        "表紙(システム用)(PAYROLL)",
        "プログラム一覧(PAYROLL)",
        "モジュール構造図(PAYROLL-SALCOB00)",
        "モジュール一覧(PAYROLL-SALCOB00)",
        "モジュール定義(PAYROLL-SALCOB00)",
        "モジュール定義(PAYROLL-SALCOB00-SALCOB10)",
        "モジュール定義(PAYROLL-SALCOB00-SALCOB30)",
        "モジュール定義(PAYROLL-SALCOB00-SALCOB40)",
        "モジュール定義(PAYROLL-SALCOB00-SALCOB20)",
        "モジュール定義(PAYROLL-SALCOB00-SALCOB21)",
    };
    bool printed = false;
    EXPECT_EQ(Print(Delivered("WORD"), printed), expected);
    EXPECT_TRUE(printed);
    const size_t wordJobs = service.Printed().size();
    EXPECT_EQ(Print(Delivered("HTML"), printed), expected);
    EXPECT_TRUE(printed);
    EXPECT_EQ(app.m_nExitCode, 0);

    // The module definition's page shows the pictures beside it, and its
    // printed page holds them.
    const std::string page =
        Delivered("HTML") + "/" + sjis("プログラム関連/SALCOB00/モジュール定義(PAYROLL-SALCOB00).htm");
    const std::string html = qvtest::ReadFile(page);
    std::vector<std::string> shown;
    const std::regex img("<IMG SRC=\"([^\"]+)\"");
    for (auto m = std::sregex_iterator(html.begin(), html.end(), img); m != std::sregex_iterator(); ++m)
        shown.push_back(
            JpegSize(qvtest::ReadFile(fs::path(page).parent_path().string() + "/" + (*m)[1].str())));
    ASSERT_FALSE(shown.empty());
    const std::vector<std::string> jobs = service.Printed();
    ASSERT_EQ(jobs.size(), 2 * wordJobs);
    EXPECT_EQ(PdfPictures(service.PrintedFolder() + "/" + jobs[wordJobs + 4]), shown) << jobs[wordJobs + 4];

    // No printed page of the HTML set is empty, and a design document's
    // first page starts with its title line: 【モジュール定義】 and so on.
    for (size_t i = wordJobs; i < jobs.size(); ++i) {
        const std::vector<std::string> pages = PdfPageTexts(service.PrintedFolder() + "/" + jobs[i]);
        ASSERT_FALSE(pages.empty()) << jobs[i];
        for (size_t n = 0; n < pages.size(); ++n) {
            EXPECT_NE(pages[n].find_first_not_of(" \n"), std::string::npos) << jobs[i] << " page " << n + 1;
        }
        const std::string kind = expected[i - wordJobs].substr(0, expected[i - wordJobs].find('('));
        if (kind == "モジュール構造図" || kind == "モジュール定義") {
            EXPECT_EQ(pages[0].substr(0, pages[0].find('\n')), "【" + kind + "】") << jobs[i];
        }
    }
}

}  // namespace
}  // namespace printmgrtest
