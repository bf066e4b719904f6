// The batch option file of every document the main window's trees offer,
// made through the window's command and its dialog and read by the document
// work program's batch mode, run as a child over one program: each ticked
// document becomes a key whose code the reader takes, names in its log as
// that document and finds among the documents the system offers; no tree
// offers a document twice.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <filesystem>
#include <set>

#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/testsupport/real_run.h"
#include "platform/process/process.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysOpComSourceSet.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOption.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using Names = std::vector<std::string>;

// A program with a file, a data item and a subprogram call.
constexpr char kProgram[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. PAYMAIN.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT PAY-FILE ASSIGN TO PAYF.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  PAY-FILE.\n"
    "       01  PAY-REC.\n"
    "           03  AMOUNT          PIC 9(08).\n"
    "       PROCEDURE DIVISION.\n"
    "           OPEN INPUT PAY-FILE.\n"
    "           CALL \"PAYCALC\" USING AMOUNT.\n"
    "           CLOSE PAY-FILE.\n"
    "           STOP RUN.\n";

// The reader's name of a document of the tree: the kind, the group in
// brackets and the document. The bracket holds the group without "関連",
// the resource an investigation group names, and "クライアント" for the
// form group, as the reader's table of codes words them.
std::string ReaderName(const std::string& kind, const std::string& group, const std::string& document) {
    std::string bracket = group;
    const size_t open = group.find('[');
    if (open != std::string::npos)
        bracket = group.substr(open + 1, group.find(']') - open - 1);
    else if (group == "フォーム関連")
        bracket = "クライアント";
    else
        bracket = group.substr(0, group.rfind("関連"));
    return kind + "(" + bracket + ")" + document;
}

// A document of the tree: its group and name (UTF-8), its number.
struct Offered {
    std::string group;
    std::string document;
    int number;
};

class OptionReaderChildTest : public MainWindowTest {
protected:
    OptionReaderChildTest() {
        // The machine keys as installed, naming the build's libraries.
        std::string seed = qvtest::ReadFile(qvtest::SourceDir() + "/product/registry/HKLM.reg.in");
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"@PRODUCT_DIR@", product.str()},
                                       {"@LIB_DIR@", qvtest::BuildLibDir()}})
            for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
                seed.replace(at, from.size(), to);
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
        qvapptest::InstallTemplates(product.path(), QV_TEMPLATE_DIR);
        for (const char* sub : {"sai", "batch", "docs"}) fs::create_directories(work.path() / sub);
        sai = qvapptest::Compile(work.file("sai/PAYMAIN.cob"), kProgram);
        NewApp();
    }

    // Classes besides COBOL, and common modules and areas named, so that
    // the trees offer the groups of those as well.
    void OfferEveryGroup() {
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetOcobolFlag(1);
        CQVXSysOpCommonSource* common = sys.GetSysOption()->GetSysOpCommonSource();
        common->GetComModuleSource()->SetSetFlag(1);
        common->GetComModuleSource()->SetWildCard("COM*");
        common->GetComAreaSource()->SetSetFlag(1);
        common->GetComAreaSource()->SetWildCard("CMA*");
        RegisterSystem("PAY");
        NewApp();
    }

    // The documents of the tree in display order.
    static std::vector<Offered> Documents(CQVHOMEDlg& d) {
        std::vector<Offered> out;
        QTreeWidgetItem* root = d.GetRootItem();
        for (int g = 0; root && g < root->childCount(); ++g) {
            QTreeWidgetItem* group = root->child(g);
            for (int i = 0; i < group->childCount(); ++i)
                out.push_back({group->text(0).toStdString(), group->child(i)->text(0).toStdString(),
                               group->child(i)->data(0, Qt::UserRole).toInt()});
        }
        return out;
    }
    // Each document once: no number twice in a tree.
    static void ExpectEachOnce(const std::vector<Offered>& docs, const std::string& kind) {
        std::set<int> numbers;
        for (const Offered& o : docs)
            EXPECT_TRUE(numbers.insert(o.number).second)
                << kind << ": " << o.group << "/" << o.document << " " << o.number << " offered twice";
    }

    // The option file made by the window's command for the ticks, through
    // the dialog as a user fills it in; the messages shown.
    std::vector<std::string> CreateOptionFile(CQVHOMEDlg& d, const std::string& destination) {
        fs::remove(OptionFile());
        ui::FindControlAs<QLineEdit>(&d, CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(destination));
        dialogs.Clear();
        dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [&](ui::Dialog& s) {
            s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_SAIFOLDER)
                ->setText(ui::ToQString(work.file("sai")));
            if (!s.GetDlgItemAs<QCheckBox>(CQVXSaiInfoDlg::IDC_CHECK_RESULT)->isChecked())
                ui::ClickControl(&s, CQVXSaiInfoDlg::IDC_CHECK_RESULT);
            FinishBatchOptionDialog(s, work.file("batch"), OptionFile());
        });
        EXPECT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
        dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [](ui::Dialog&) {});
        return Shown();
    }
    std::string OptionFile() const { return work.file("batch/PAY.opt"); }

    // Runs the batch mode quietly on the option file; the exit code, and
    // the log (UTF-8, without CR).
    std::pair<int, std::string> Read() {
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvfilelink", "-QBp", OptionFile()});
        std::string log;
        for (const auto& e : fs::recursive_directory_iterator(work.path() / "batch"))
            if (e.path().extension() == ".LOG") {
                log += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
                fs::remove(e.path());
            }
        return {r.exitCode, log + r.out + r.err};
    }
    // The documents the log says it was told to write.
    static Names Requested(const std::string& log) {
        Names names;
        const std::string head = "出力指示ドキュメント : \n";
        size_t at = log.find(head);
        if (at == std::string::npos) return names;
        at += head.size();
        for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = log.substr(at, end - at);
            if (line.empty() || line[0] == '-' || line.find(" : ") != std::string::npos) break;
            names.push_back(line);
        }
        return names;
    }

    // The option file of the ticked documents read by the batch mode: it
    // names each of them and finds each among the system's documents.
    void ExpectRead(CQVHOMEDlg& d, const std::string& destination, const Names& expected) {
        SCOPED_TRACE(::testing::PrintToString(expected));
        EXPECT_EQ(CreateOptionFile(d, destination), Messages({"MS_OPT_INF_0950"}));
        const auto [code, log] = Read();
        // Every requested document is written or has nothing to show: one
        // that was not written ends the run with 3.
        EXPECT_EQ(code, 0) << log;
        EXPECT_EQ(Requested(log), expected) << log;
        for (const char* id : {"MS_CDX_DTL_0023", "MS_CDX_DTL_0024", "MS_CDX_ERR_0005"})
            EXPECT_EQ(log.find(platform::text::ToUtf8(HomeTest::Text(id))), std::string::npos) << id << "\n"
                                                                                               << log;
    }

    // Every kind of the window: the design documents and the delivery
    // format all at once, the lists and the investigations one by one.
    void ReadEveryDocumentOfEveryKind() {
        Run([&](CQVHOMEDlg& d) {
            app->m_TargetPaths = {sai};
            app->m_TargetFlags = {"1"};
            // Design documents, every one ticked.
            ChooseKind(d, "設計書");
            std::vector<Offered> docs = Documents(d);
            ASSERT_FALSE(docs.empty());
            ExpectEachOnce(docs, "設計書");
            Do(d, d.GetRootItem(), Press::checkBox);
            Names names;
            for (const Offered& o : docs) names.push_back(ReaderName("設計書", o.group, o.document));
            ExpectRead(d, work.file("docs"), names);

            // Delivery format, which ticks every document, in Word.
            ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
            ASSERT_EQ(d.m_nDocumentKind, 4);
            ui::CheckControl(&d, CQVHOMEDlg::IDC_HTML, false);
            docs = Documents(d);
            ExpectEachOnce(docs, "設計書・一覧表");
            names.clear();
            for (const Offered& o : docs) {
                EXPECT_TRUE(CQVHOMEDlg::IsChecked(Item(d, {o.group.c_str(), o.document.c_str()})));
                names.push_back(ReaderName("設計書", o.group, o.document));
            }
            ExpectRead(d, work.file("docs"), names);
            ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);

            // Lists and investigations, one document a file.
            const struct {
                const char* kind;
                std::string destination;
            } kinds[] = {{"一覧表", work.file("docs/LIST.xlsx")}, {"調査用資料", work.file("docs/REF.csv")}};
            for (const auto& k : kinds) {
                ChooseKind(d, k.kind);
                docs = Documents(d);
                ASSERT_FALSE(docs.empty()) << k.kind;
                ExpectEachOnce(docs, k.kind);
                for (const Offered& o : docs) {
                    d.SetCheckRecursive(d.GetRootItem(), false);
                    Do(d, Item(d, {o.group.c_str(), o.document.c_str()}), Press::checkBox);
                    ExpectRead(d, k.destination, {ReaderName(k.kind, o.group, o.document)});
                }
            }
        });
    }

    qvtest::TempDir work;
    std::string sai;
};

TEST_P(OptionReaderChildTest, EveryDocumentOfANewSystemsTreesIsReadAsItself) {
    ReadEveryDocumentOfEveryKind();
}

TEST_P(OptionReaderChildTest, EveryDocumentOfTheTreesOfASystemWithClassesAndCommonSourcesIsReadAsItself) {
    OfferEveryGroup();
    ReadEveryDocumentOfEveryKind();
}

HOME_TEST_ON_STARTING_SYSTEMS(OptionReaderChildTest);

}  // namespace
}  // namespace hometest
