// The design wizard run by the program (-Os) and driven by script: its
// request against the one the main program's unattended run (-MOs) builds
// for the same settings, the documents the engine writes from it, sources
// chosen in the development manager, and the sheet's icon.
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>

#include "apps/filelink/app/tests/real_run_support.h"
#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXMainProgramSelectDlg.h"
#include "apps/filelink/wizards/QVXWizardIcon.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/ui/property_sheet.h"

namespace filelinktest {
namespace {

namespace ui = platform::ui;
namespace reg = platform::registry;

// Keeps a copy of the request handed over, and reports success with the
// report a real output leaves when the run asks for it.
class CopyingGenerator : public CQVXDocGenerator {
public:
    explicit CopyingGenerator(CQVXOOpOption& copy) : m_copy(copy) {}
    int StartOutput(CQVXOOpOption* request, int, int, int, uint32_t& errorCode) override {
        m_copy = *request;
        ++calls;
        errorCode = 0;
        // Every requested document extracted, as the engine reports it.
        if (DocInfoReportAsked()) WriteDocInfoReports(*request);
        return 1;
    }

    static inline int calls = 0;

private:
    CQVXOOpOption& m_copy;
};

void SetSetting(const char* name, const std::string& value) {
    reg::HKEY key = nullptr;
    reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                        reg::KEY_ALL_ACCESS, nullptr, &key, nullptr);
    reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                       static_cast<reg::DWORD>(value.size() + 1));
    reg::RegCloseKey(key);
}

class DesignRunTest : public RequestTest {
protected:
    DesignRunTest() {
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\"");
        ext->SetCobolCopyExt("\"cpy\"");
    }

    using Drive = std::function<void(CQVXDocumentSheet&)>;

    // The program run with the arguments, its sheet driven by the script,
    // the dialogs the pages open answered by the nested scripts in turn; the
    // catalogue dialogs shown after them are recorded and closed.
    int RunWizard(const std::vector<std::string>& args, const Drive& drive, bool realEngine = false,
                  const std::vector<ui::DialogScript>& nested = {}) {
        ui::ClearDialogScripts();
        ui::PushDialogScript([drive](ui::Dialog& d) {
            QCoreApplication::processEvents();
            drive(static_cast<CQVXDocumentSheet&>(d));
        });
        for (const ui::DialogScript& script : nested) ui::PushDialogScript(script);
        for (int i = 0; i < 16; ++i)
            ui::PushDialogScript([this](ui::Dialog& d) {
                std::string text;
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    text = ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
                shown.push_back(text);
                d.EndDialog(ui::IDOK);
            });
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        if (!realEngine) app->SetDocGenerator(std::make_unique<CopyingGenerator>(handed));
        app->SetCommandLine(args);
        app->InitInstance();
        const int code = app->ExitInstance();
        ui::ClearDialogScripts();
        return code;
    }
    // The main program's run of the same family, unattended (dialogs it
    // opens take the scripts queued).
    int RunUnattended(const char* mode, const std::string& targetList) {
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetDocGenerator(std::make_unique<CopyingGenerator>(handed));
        app->SetCommandLine({mode, "-S", targetList});
        app->InitInstance();
        return app->ExitInstance();
    }
    // The request handed over, as qvdump shows it.
    std::string HandedDump() {
        app->m_OutputOption = handed;
        return Dump();
    }

    static void Next(CQVXDocumentSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); }
    static int Active(CQVXDocumentSheet& s) { return s.GetActivePage()->GetTemplateId(); }
    static int Row(QListWidget* box, const char* utf8) {
        const QString text = ui::ToQString(sjis(utf8));
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->text() == text) return i;
        return -1;
    }
    // Single format over the database (or the development manager's
    // sources), program subject, the named documents of one category, the
    // storage folder, then Finish.
    static void SingleFormat(CQVXDocumentSheet& s, bool sources, const char* category,
                             const std::vector<const char*>& documents, const std::string& folder,
                             const std::function<void(CQVXDocumentSheet&)>& onOptions = {}) {
        ASSERT_EQ(Active(s), 1502);
        Next(s);
        EXPECT_TRUE(ui::ClickControl(&s.m_FormPage, CQVXDocumentFormPage::IDC_SINGLE));
        EXPECT_TRUE(ui::ClickControl(
            &s.m_FormPage, sources ? CQVXDocumentFormPage::IDC_SOURCES : CQVXDocumentFormPage::IDC_DATABASE));
        Next(s);
        ASSERT_EQ(Active(s), 1504);
        Next(s);
        ASSERT_EQ(Active(s), 1505);
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* docs = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        const int row = Row(categories, category);
        ASSERT_GE(row, 0) << category;
        categories->setCurrentRow(row);
        for (const char* name : documents) {
            const int doc = Row(docs, name);
            ASSERT_GE(doc, 0) << name;
            docs->item(doc)->setCheckState(Qt::Checked);
        }
        Next(s);
        ASSERT_EQ(Active(s), 1506);
        if (onOptions) onOptions(s);
        Next(s);
        ASSERT_EQ(Active(s), 1507);
        s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
            ->setText(ui::PathToQString(folder));
        Next(s);
        ASSERT_EQ(Active(s), 1508);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    }

    CQVXOOpOption handed;
    std::vector<std::string> shown;
    qvtest::TempDir out;
};

// The main program's settings for the same order as the wizard's script:
// single format, programs, the named documents, the storage folder.
TEST_F(DesignRunTest, TheWizardsRequestIsTheOneTheUnattendedRunBuilds) {
    struct Case {
        const char* name;
        int officeType;
        std::vector<const char*> documents;
        const char* numbers;
        const char* names;
        bool shading;
    };
    const Case cases[] = {
        {"word", 0, {"プログラム概要"}, "1:210010|", "1\rプログラム概要\n", false},
        {"newer word, two documents, title shading",
         1,
         {"プログラム概要", "セクション構造図"},
         "1:210010,210020|",
         "1\rプログラム概要\tセクション構造図\n",
         true},
    };
    // Creation flag 4: no version check of a database file.
    sys.GetDb(dbPath)->SetCreate(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(c.officeType);
        WriteSmf(SmfPath(), sys);
        SetSetting("SelectSubject", "PROGRAM");
        SetSetting("SelectSubjectSub", "PROGRAM");
        SetSetting("OutputPackage", "OFF");
        SetSetting("OutputFormat", "Word");
        SetSetting("OutputFolder", out.str());
        SetSetting("TitleShadow", c.shading ? "ON" : "OFF");
        SetSetting("DocumentList", c.numbers);
        SetSetting("ListDocName", sjis(c.names));
        CopyingGenerator::calls = 0;
        EXPECT_EQ(RunUnattended("-MOs", OwnTargetList()), 0);
        ASSERT_EQ(CopyingGenerator::calls, 1);
        // The unattended run marks every asset for output in single format too;
        // the wizard sets that mark only on its delivery asset page. The engine
        // reads it in delivery format alone.
        const std::string unattended =
            ReplaceAll(HandedDump(), "    NohinAllOut = 1\n", "    NohinAllOut = 0\n");

        handed = CQVXOOpOption();
        ASSERT_EQ(RunWizard({"-Os"},
                            [&](CQVXDocumentSheet& s) {
                                SingleFormat(s, false, "プログラム設計書", c.documents, out.str(),
                                             [&](CQVXDocumentSheet& sheet) {
                                                 auto* title =
                                                     sheet.m_OptionPage.GetDlgItemAs<QAbstractButton>(
                                                         CQVXDocumentOptionPage::IDC_TITLE_SHADING);
                                                 if (title->isChecked() != c.shading) title->click();
                                             });
                            }),
                  0);
        ASSERT_EQ(CopyingGenerator::calls, 2);
        EXPECT_TRUE(shown.empty()) << platform::text::ToUtf8(shown.front());
        EXPECT_EQ(HandedDump(), unattended);
    }
}

// Delivery format with one listed main program: the main program's run
// confirms it in its dialog, the wizard lists it on its asset page; the
// categories' own marks choose the documents.
TEST_F(DesignRunTest, DeliveryWithAListedMainProgramMatchesTheUnattendedRun) {
    // The run's temporary database with its program lists.
    const std::string tempDb = dbs.file("PAY_QVHOME.dbm");
    qvtest::WriteFile(tempDb, "db");
    CQVXDatabase db;
    db.SetDatabase(tempDb);
    db.SetCreate(5);
    sys.AddDb(&db);
    sys.SetSelectDb(tempDb);
    // The wizard passes the system's main programs, the unattended run the
    // confirmed ones: the system's list is the program confirmed.
    std::vector<std::string> mains = {"/src/pay/MAIN1.cob"};
    sys.GetSysOption()->GetSysOpMainProgram()->SetMainSource(&mains);
    WriteSmf(SmfPath(), sys);
    qvtest::WriteFile(dbs.file("PAY_QVHOME.mpr"), "/src/pay/MAIN1.cob\r\n/src/pay/MAIN3.cob\r\n");
    qvtest::WriteFile(dbs.file("PAY_QVHOME.prg"), "/src/pay/SUB1.cob\r\n");
    SetSetting("SelectSubject", "PROGRAM");
    SetSetting("SelectSubjectSub", "PROGRAM");
    SetSetting("OutputPackage", "ON");
    SetSetting("OutputCover", "OFF");
    SetSetting("OutputFolder", out.str());
    SetSetting("DocumentList", "1:210010,210020,210040,310010,310020|");
    SetSetting("ListDocName",
               sjis("1\rプログラム概要\tセクション構造図\tモジュール構造図\t画面レイアウト\t画面項目定義\n"));
    ui::ClearDialogScripts();
    std::vector<std::string> confirmed;
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_UNCHECK_ALL);
        auto* rows = d.GetDlgItemAs<QTreeWidget>(CQVXConfirmMainProgramDlg::IDC_LIST);
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            if (rows->topLevelItem(i)->text(0) == QStringLiteral("MAIN1.cob"))
                rows->topLevelItem(i)->setCheckState(0, Qt::Checked);
        ui::ClickControl(&d, ui::IDOK);
    });
    CopyingGenerator::calls = 0;
    EXPECT_EQ(RunUnattended("-MOs", OwnTargetList()), 0);
    ASSERT_EQ(CopyingGenerator::calls, 1);
    EXPECT_EQ(app->m_OutInfo.m_MainProgramsChosen, (CQVXStringArray{"/src/pay/MAIN1.cob"}));
    const std::string unattended = HandedDump();

    handed = CQVXOOpOption();
    std::vector<int> pages;
    ASSERT_EQ(
        RunWizard({"-Os"},
                  [&](CQVXDocumentSheet& s) {
                      Next(s);
                      Next(s);
                      pages.push_back(Active(s));
                      CQVXDocumentMainSelPage& page = s.m_MainSelPage;
                      EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentMainSelPage::IDC_SELECT));
                      EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentMainSelPage::IDC_ADD));
                      Next(s);
                      pages.push_back(Active(s));
                      Next(s);
                      pages.push_back(Active(s));
                      ASSERT_EQ(Active(s), 1506);
                      auto* cover =
                          s.m_OptionPage.GetDlgItemAs<QAbstractButton>(CQVXDocumentOptionPage::IDC_COVER);
                      if (cover->isChecked()) cover->click();
                      Next(s);
                      s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
                          ->setText(ui::PathToQString(out.str()));
                      Next(s);
                      pages.push_back(Active(s));
                      EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
                  },
                  false, {[&](ui::Dialog& d) {
                      // The main-program selection dialog: MAIN1 only.
                      auto* list =
                          dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXMainProgramSelectDlg::IDC_LIST));
                      for (int i = 0; i < list->GetItemCount(); ++i)
                          if (list->GetItemText(i, 0) == "MAIN1")
                              list->SetItemState(i, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
                      ui::ClickControl(&d, ui::IDOK);
                  }}),
        0);
    EXPECT_EQ(pages, (std::vector<int>{157, 1505, 1506, 1508}));
    ASSERT_EQ(CopyingGenerator::calls, 2);
    EXPECT_TRUE(shown.empty()) << platform::text::ToUtf8(shown.front());
    EXPECT_EQ(app->m_OutInfo.m_MainProgramsChosen, (CQVXStringArray{"/src/pay/MAIN1.cob"}));
    EXPECT_EQ(HandedDump(), unattended);
}

const char* const kMain = realrun::kPayMain;
const char* const kCalc = realrun::kPayCalc;

// Two programs compiled by the compiler, their database built by the
// program-database run and selected in the system; the wizard's request
// then goes to the real document generation and engine.
class DesignEngineTest : public DesignRunTest {
protected:
    DesignEngineTest() {
        realrun::PrepareProduct(product.path());
        // The fixture's document table names its own Word template.
        realrun::InstallTemplates(product.path(), QV_TEMPLATE_DIR, {{"PRGOUT.dot", "WORD_DEFAULT.DOT"}});
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
        // The newer Word format needs no converter.
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
    }

    void BuildDatabase() {
        fs::remove(RunLogPath());
        sys.SetSelectDb("");
        WriteSmf(SmfPath(), sys);
        database = dbs.file("WIZ.dbm");
        SetSetting("DatabaseName", database);
        mainSource = Compile("PAYMAIN.cob", kMain);
        calcSource = Compile("PAYCALC.cob", kCalc);
        const std::string list = TargetList({platform::fs::ReplaceExtension(mainSource, ".sai"),
                                             platform::fs::ReplaceExtension(calcSource, ".sai")});
        ASSERT_EQ(realrun::RunProgram(app, {"-MDp", "-S", list}), 0)
            << LinesOf(qvtest::ReadFile(RunLogPath()));
        ASSERT_TRUE(fs::exists(database));
        fs::remove(RunLogPath());
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->GetDb(database), nullptr);
        tree->SetSelectDb(database);
        access.WriteSmf(tree);
        access.CloseSmf();
    }
    // Compiles the source; its path.
    std::string Compile(const char* name, const char* text) {
        realrun::Compile(src.file(name), text);
        return src.file(name);
    }
    // A target list as the main program or the development manager writes it.
    std::string TargetList(const std::vector<std::string>& paths) {
        const std::string path = platform::fs::CreateTempFile(temp.str(), "~ti");
        std::string body = "e\r\n";
        for (const std::string& p : paths) body += p + "\r\n";
        qvtest::WriteFile(path, body);
        return path;
    }
    static std::string RunLogPath() {
        return CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()));
    }
    // The files of the storage folder.
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out.path()))
            names.push_back(platform::fs::SystemPath(e.path().filename().string()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // The text of a Word document's body.
    static std::string DocumentXml(const std::string& path) {
        const auto r = platform::process::Run(
            {"python3", "-c",
             "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml')"
             ".decode('utf-8'))",
             path});
        return r.out;
    }

    qvtest::TempDir src;
    qvtest::TempDir work;
    std::string database, mainSource, calcSource;
};

TEST_F(DesignEngineTest, TheEngineWritesTheWizardsDocuments) {
    BuildDatabase();
    ASSERT_FALSE(HasFatalFailure());
    RunWizard(
        {"-Os"},
        [&](CQVXDocumentSheet& s) {
            SingleFormat(s, false, "プログラム設計書", {"プログラム概要"}, out.str());
        },
        true);
    EXPECT_TRUE(shown.empty()) << platform::text::ToUtf8(shown.front());
    const std::vector<std::string> expected = {sjis("プログラム概要(PAY-PAYCALC).docx"),
                                               sjis("プログラム概要(PAY-PAYMAIN).docx")};
    EXPECT_EQ(Written(), expected);
    for (const std::string& name : expected) {
        const std::string path = out.file(name);
        ASSERT_TRUE(fs::exists(platform::fs::NativePath(path))) << name;
        // Each document is about its program.
        const bool main = name.find("PAYMAIN") != std::string::npos;
        const std::string body = DocumentXml(path);
        EXPECT_NE(body.find(main ? "PAYMAIN" : "PAYCALC"), std::string::npos) << name;
    }
}

// A document the wizard asked for that the sources have nothing for (the
// programs have no screens) is told as information with its reason, and the
// run ends normally; a run that wrote what it was asked says nothing.
TEST_F(DesignEngineTest, ADocumentTheSourcesHaveNothingForIsInformation) {
    BuildDatabase();
    ASSERT_FALSE(HasFatalFailure());
    const int code = RunWizard(
        {"-Os"},
        [&](CQVXDocumentSheet& s) {
            SingleFormat(s, false, "プログラム設計書", {"プログラム概要"}, out.str());
        },
        true);
    EXPECT_EQ(code, 0) << platform::text::ToUtf8(shown.empty() ? std::string() : shown.front());
    EXPECT_TRUE(shown.empty());

    shown.clear();
    fs::remove_all(out.path());
    fs::create_directories(out.path());
    const int empty = RunWizard(
        {"-Os"},
        [&](CQVXDocumentSheet& s) { SingleFormat(s, false, "画面設計書", {"画面レイアウト"}, out.str()); },
        true);
    EXPECT_EQ(empty, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(LinesOf(shown[0]), sjis("ドキュメント「画面設計書：画面レイアウト」は出力されませんでした。（入"
                                      "力資産に、このドキュメントに"
                                      "出力する対象がありませんでした。）"))
        << platform::text::ToUtf8(shown[0]);
    EXPECT_TRUE(Written().empty());
}

// A document that had content but whose name a link holds is not written
// through the link: the wizard's warning names it with the cause, the other
// program's document is written, and the run ends with 3.
TEST_F(DesignEngineTest, ADocumentNotWrittenIsAWarning) {
    BuildDatabase();
    ASSERT_FALSE(HasFatalFailure());
    const std::string held = out.file(sjis("プログラム概要(PAY-PAYMAIN).docx"));
    const std::string target = work.file("elsewhere.docx");
    fs::create_symlink(target, platform::fs::NativePath(held));
    const int code = RunWizard(
        {"-Os"},
        [&](CQVXDocumentSheet& s) {
            SingleFormat(s, false, "プログラム設計書", {"プログラム概要"}, out.str());
        },
        true);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(LinesOf(shown[0]),
              Messages({"MS_TOP_WAR_0520"})[0] + "\n" + held +
                  sjis("（シンボリックリンクです（出力先にはしません））\n計 1 ドキュメント"))
        << platform::text::ToUtf8(shown[0]);
    EXPECT_TRUE(fs::is_symlink(platform::fs::NativePath(held)));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(
        fs::is_regular_file(platform::fs::NativePath(out.file(sjis("プログラム概要(PAY-PAYCALC).docx")))));
}

// Sources chosen in the development manager: single format over them
// (method 4) to Finish; the request names only those, and only their
// documents are written.
TEST_F(DesignEngineTest, SourcesChosenInTheDevelopmentManagerReachFinish) {
    BuildDatabase();
    ASSERT_FALSE(HasFatalFailure());
    std::string summary;
    bool sourcesOffered = false;
    RunWizard(
        {"-Os", "-S", TargetList({calcSource})},
        [&](CQVXDocumentSheet& s) {
            Next(s);
            sourcesOffered =
                s.m_FormPage.GetDlgItemAs<QAbstractButton>(CQVXDocumentFormPage::IDC_SOURCES)->isChecked();
            s.PressButton(ui::PSBTN_BACK);
            SingleFormat(s, true, "プログラム設計書", {"プログラム概要"}, out.str());
            summary = ui::FromQString(
                s.m_LastPage.GetDlgItemAs<QPlainTextEdit>(CQVXDocumentLastWnd::IDC_SUMMARY)->toPlainText());
        },
        true);
    EXPECT_TRUE(shown.empty()) << platform::text::ToUtf8(shown.front());
    EXPECT_TRUE(sourcesOffered);
    EXPECT_EQ(app->m_OutInfo.m_nOutputMethod, 4);
    EXPECT_EQ(app->m_OutInfo.m_SelectedSources, (CQVXStringArray{calcSource}));
    EXPECT_NE(summary.find("+" + calcSource), std::string::npos) << summary;
    EXPECT_EQ(summary.find(mainSource), std::string::npos) << summary;
    EXPECT_EQ(Written(), (std::vector<std::string>{sjis("プログラム概要(PAY-PAYCALC).docx")}));
}

TEST_F(DesignRunTest, TheSheetCarriesIconFifteenThirteenInBothSizes) {
    sys.GetDb(dbPath)->SetCreate(5);
    WriteSmf(SmfPath(), sys);
    QIcon icon;
    RunWizard({"-Os"}, [&](CQVXDocumentSheet& s) {
        icon = s.windowIcon();
        s.PressButton(ui::PSBTN_CANCEL);
    });
    ASSERT_FALSE(icon.isNull());
    if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
        icon.pixmap(32, 32).scaled(128, 128).save(
            QString::fromStdString(std::string(folder) + "/icon1513.png"));
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    for (int size : {16, 32}) {
        const QImage image = QVXWizardIconPixmap(size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Transparent corners, a drawn middle.
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 3, size / 2)), 255);
        // The same picture at both sizes.
        const QImage large = QVXWizardIconPixmap(32).toImage().scaled(size, size);
        EXPECT_EQ(qAlpha(large.pixel(size / 3, size / 2)), 255);
    }
}

}  // namespace
}  // namespace filelinktest
