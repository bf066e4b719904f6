// The batch option file dialog: its start from the settings and the system,
// the checks of every field, and the file it creates.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "platform/fs/native_name.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/shell_open_recorder.h"
#include "sysstore/CQVXSysOpComSourceSet.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

namespace {

using namespace hometest;
using D = CQVXSaiInfoDlg;

// Drives the real dialog from a handler that runs while it is open. A test sets the app's run
// data, Create fills the fields, applies one change and clicks the button, and the test then
// compares the messages, the app's batch settings and the option file. The constructor leaves a
// state in which Create succeeds unchanged, so a test states only where it departs from that. The
// last two tests call the dialog's static path helpers and need neither a dialog nor a system.
class SaiInfoDialogTest : public HomeTest {
protected:
    // The run data is set after NewApp, because app is the object that call provides. Family 1
    // with one ticked document is the ordinary case; the investigation tests overwrite both the
    // family and the key.
    SaiInfoDialogTest() {
        fs::create_directories(platform::fs::NativePath(work.path() / "sai"));
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.file("db"));
        CQVXSysOpComSourceSet* modules = sys.GetSysOption()->GetSysOpCommonSource()->GetComModuleSource();
        // The first test reads these module settings back from the option file (the ON line,
        // COM*.sai and the output target 1), so a change here has to be made there too.
        modules->SetSetFlag(1);
        modules->SetHowtoFlag(2);
        modules->SetWildCard("COM*.sai");
        modules->SetExtractFlag(1);
        RegisterSystem("PAY");
        NewApp();
        app->m_OutInfo.DocumentFamily = 1;
        app->m_OutInfo.OutputFolder = work.file("out");
        app->m_BatchOption.DocumentKeys = {sjis("設計書:プログラム関連:モジュール構造図")};
        app->m_BatchOption.SystemId = "PAY";
    }

    static void Type(platform::ui::Dialog& d, int id, const std::string& text) {
        d.GetDlgItemAs<QLineEdit>(id)->setText(platform::ui::ToQString(text));
    }
    static std::string TextOf(platform::ui::Dialog& d, int id) {
        return platform::ui::FromQString(d.GetDlgItemAs<QLineEdit>(id)->text());
    }
    // Fields that pass, then the change, then Create; the dialog's result
    // (0 while it stays open) and the messages shown.
    int Create(const std::function<void(platform::ui::Dialog&)>& change, std::vector<int> answers = {}) {
        // Without this the messages of an earlier call would stay in Shown(), and the tests that
        // call Create in a loop compare the complete list each time.
        dialogs.Clear();
        for (int a : answers) dialogs.Answer(a);
        int stayed = 0;
        // The handler runs inside DoModal. The valid values go in first and the change after them,
        // so the change can overwrite any of them.
        dialogs.OnDialog(D::IDD, [&](platform::ui::Dialog& d) {
            Type(d, D::IDC_EDIT_SAIFOLDER, work.file("sai"));
            Type(d, D::IDC_EDIT_UPDATEFOLDER, work.str());
            Type(d, D::IDC_EDIT_OPTIONFILE, work.file("PAY.opt"));
            change(d);
            platform::ui::ClickControl(&d, platform::ui::IDOK);
            // A refused field leaves the dialog open after the click, and that is the only sign of
            // it here. The value DoModal returns later says nothing about the click, so it is
            // replaced by 0.
            stayed = d.isVisible() ? 1 : 0;
        });
        D dlg;
        const int result = dlg.DoModal();
        return stayed ? 0 : result;
    }
    // Converted to UTF-8 so that the literals of this source can be compared directly. A test that
    // writes another path than PAY.opt has to look at its own file.
    std::string Written() const { return platform::text::ToUtf8(qvtest::ReadFile(work.file("PAY.opt"))); }
    // The CR LF pins the end of the value: 分割単位=100 does not match a line with 1000, and a line
    // given as "name=" matches only when the value is empty. The start of the line is not checked.
    static bool HasLine(const std::string& file, const std::string& line) {
        return file.find(line + "\r\n") != std::string::npos;
    }

    // A new fixture object is made for each test, so no test sees the files of another. As a
    // member it exists before the constructor body creates folders in it.
    qvtest::TempDir work;
};

TEST_P(SaiInfoDialogTest, CreateStoresEveryFieldAndWritesTheFile) {
    EXPECT_EQ(Create([&](platform::ui::Dialog& d) {
                  d.GetDlgItemAs<QCheckBox>(D::IDC_CHECK_SUBFOLDER)->setChecked(true);
                  // Index 1 of the range list is the entry stored and written as NEW.
                  d.GetDlgItemAs<QComboBox>(D::IDC_COMBO_RANGE)->setCurrentIndex(1);
                  // Outside investigations the split unit stays at 100.
                  EXPECT_FALSE(d.GetDlgItem(D::IDC_EDIT_SPLITUNIT)->isEnabled());
                  EXPECT_EQ(TextOf(d, D::IDC_EDIT_SPLITUNIT), "100");
              }),
              platform::ui::IDOK);
    // Exactly one message: the folders exist, so no question about creating them comes before the
    // notice of success.
    EXPECT_EQ(Shown(), Messages({"MS_OPT_INF_0950"}));
    const QVXBatchOptionSettings& s = app->m_BatchOption;
    EXPECT_EQ(s.SaiFolder, work.file("sai"));
    EXPECT_EQ(s.SubfolderSearch, "ON");
    EXPECT_EQ(s.TargetRange, "NEW");
    EXPECT_EQ(s.SplitUnit, "100");
    EXPECT_EQ(s.OptionFilePath, work.file("PAY.opt"));
    const std::string file = Written();
    EXPECT_TRUE(HasLine(file, "ＳＡＩ格納基点フォルダ=" + work.file("sai"))) << file;
    EXPECT_TRUE(HasLine(file, "出力資産対象区分=NEW"));
    EXPECT_TRUE(HasLine(file, "分割単位=100"));
    EXPECT_TRUE(HasLine(file, "ドキュメント種別=AA1"));
    // The system's common modules, found by wildcard.
    EXPECT_TRUE(HasLine(file, "共通モジュール指定=ON"));
    EXPECT_TRUE(HasLine(file, "共通モジュールワイルドカード=COM*.sai"));
    EXPECT_TRUE(HasLine(file, "共通モジュール出力対象=1"));
    // The fixture sets nothing for the common area, so its line must say OFF while the module
    // lines are filled.
    EXPECT_TRUE(HasLine(file, "共通領域指定=OFF"));
}

TEST_P(SaiInfoDialogTest, TheSplitUnitOfAnInvestigation) {
    app->m_OutInfo.DocumentFamily = 3;
    app->m_BatchOption.DocumentKeys = {sjis("調査用資料:調査用資料[プログラム]関連:データ項目対プログラム")};
    // 1 and 1000 are the accepted ends, 0 and 1001 lie just outside. "05" is refused although its
    // number 5 is in range, so the text itself is checked and not only its value. An empty field
    // has a message of its own.
    const struct {
        const char* unit;
        const char* refused;
    } cases[] = {{"100", nullptr},         {"1000", nullptr},         {"1", nullptr},
                 {"0", "MS_BAT_WAR_0110"}, {"05", "MS_BAT_WAR_0110"}, {"1001", "MS_BAT_WAR_0110"},
                 {"", "MS_BAT_WAR_0100"}};
    for (const auto& c : cases) {
        // Each case starts without an option file, so the line read after a success was written by
        // that case and not by the one before.
        fs::remove(platform::fs::NativePath(work.file("PAY.opt")));
        const int result = Create([&](platform::ui::Dialog& d) {
            EXPECT_TRUE(d.GetDlgItem(D::IDC_EDIT_SPLITUNIT)->isEnabled());
            Type(d, D::IDC_EDIT_SPLITUNIT, c.unit);
        });
        if (c.refused) {
            EXPECT_EQ(result, 0) << c.unit;
            EXPECT_EQ(Shown(), Messages({c.refused})) << c.unit;
        } else {
            EXPECT_EQ(result, platform::ui::IDOK) << c.unit;
            EXPECT_TRUE(HasLine(Written(), std::string("分割単位=") + c.unit)) << c.unit;
        }
    }
}

TEST_P(SaiInfoDialogTest, ThePathFieldsAndTheirMessages) {
    // The ideographic space, two bytes in Shift_JIS. A path ending in it must be refused just like
    // one ending in an ASCII space.
    const std::string blank = sjis("　");
    // Each row spoils one field. For the SAI folder these are: empty, relative, a blank at the end
    // or the start, a doubled separator, a forbidden character, the wide blank, and a length of 1
    // + 259 = 260 characters, which has its own message. The option file must also carry the right
    // extension.
    const struct {
        int id;
        std::string text;
        const char* shown;
    } cases[] = {
        {D::IDC_EDIT_SAIFOLDER, "", "MS_BAT_WAR_0400"},
        {D::IDC_EDIT_SAIFOLDER, "sai", "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, "/a b ", "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, " /a", "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, "/a//b", "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, "/a;b", "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, "/a" + blank, "MS_BAT_WAR_0410"},
        {D::IDC_EDIT_SAIFOLDER, "/" + std::string(259, 'a'), "MS_BAT_WAR_0440"},
        {D::IDC_EDIT_UPDATEFOLDER, "", "MS_BAT_WAR_0200"},
        {D::IDC_EDIT_UPDATEFOLDER, "upd", "MS_BAT_WAR_0210"},
        {D::IDC_EDIT_OPTIONFILE, "", "MS_OPT_WAR_0910"},
        {D::IDC_EDIT_OPTIONFILE, "/out/BATCH.TXT", "MS_OPT_WAR_0920"},
        {D::IDC_EDIT_OPTIONFILE, "/out/a|b.opt", "MS_OPT_WAR_0920"},
    };
    for (const auto& c : cases) {
        // The other fields keep their valid values, so the single message expected below can only
        // come from the changed one.
        EXPECT_EQ(Create([&](platform::ui::Dialog& d) { Type(d, c.id, c.text); }), 0) << c.text;
        EXPECT_EQ(Shown(), Messages({c.shown})) << c.text;
    }
    // A double-byte character whose second byte is a vertical bar passes.
    const std::string folder = work.file(sjis("ポイント"));
    // The folder must exist beforehand, or the question about creating it would come up and the
    // result would no longer depend on the character check alone.
    fs::create_directories(platform::fs::NativePath(folder));
    // In Shift_JIS ポ is 83 7C, and 7C alone is the vertical bar. A check going byte by byte would
    // refuse this valid name.
    EXPECT_EQ(Create([&](platform::ui::Dialog& d) { Type(d, D::IDC_EDIT_SAIFOLDER, folder); }),
              platform::ui::IDOK);
}

TEST_P(SaiInfoDialogTest, MissingFoldersAreMadeOnlyWhenTheUserAgrees) {
    const std::string sai = work.file("new/sai");
    // Answering no counts as a refusal: the dialog stays open, so Create gives 0, and nothing may
    // have been created.
    EXPECT_EQ(
        Create([&](platform::ui::Dialog& d) { Type(d, D::IDC_EDIT_SAIFOLDER, sai); }, {platform::ui::IDNO}),
        0);
    EXPECT_EQ(Shown(), Messages({"MS_BAT_WAR_0430"}));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(sai)));
    const std::string option = work.file("opt/new/PAY.opt");
    // The answers are used in the order of the questions, first for the SAI folder and then for
    // the folder of the option file. Both paths lack more than one level, so the parents have to
    // be created as well.
    EXPECT_EQ(Create(
                  [&](platform::ui::Dialog& d) {
                      Type(d, D::IDC_EDIT_SAIFOLDER, sai);
                      Type(d, D::IDC_EDIT_OPTIONFILE, option);
                  },
                  {platform::ui::IDYES, platform::ui::IDYES}),
              platform::ui::IDOK);
    EXPECT_EQ(Shown(), Messages({"MS_BAT_WAR_0430", "MS_OPT_WAR_0940", "MS_OPT_INF_0950"}));
    EXPECT_TRUE(fs::is_directory(platform::fs::NativePath(sai)));
    EXPECT_TRUE(fs::is_regular_file(platform::fs::NativePath(option)));
}

TEST_P(SaiInfoDialogTest, TheResultFolderFollowsItsCheckBox) {
    // Clear: the line is empty.
    ASSERT_EQ(Create([&](platform::ui::Dialog& d) {
                  d.GetDlgItemAs<QCheckBox>(D::IDC_CHECK_RESULT)->setChecked(false);
                  // Text left in the field must not reach the file while the box is clear.
                  Type(d, D::IDC_EDIT_RESULTFOLDER, "/ignored");
              }),
              platform::ui::IDOK);
    EXPECT_TRUE(HasLine(Written(), "実行結果ファイル出力フォルダ="));
    EXPECT_EQ(app->m_BatchOption.ResultFileWanted, 0);
    // Set with nothing typed: the system's work folder.
    fs::remove(platform::fs::NativePath(work.file("PAY.opt")));
    ASSERT_EQ(Create([&](platform::ui::Dialog& d) {
                  d.GetDlgItemAs<QCheckBox>(D::IDC_CHECK_RESULT)->setChecked(true);
                  Type(d, D::IDC_EDIT_RESULTFOLDER, "");
              }),
              platform::ui::IDOK);
    // This is the folder the fixture gave to SetWorkFolder, so an empty field is filled from the
    // system and not from the dialog.
    EXPECT_TRUE(HasLine(Written(), "実行結果ファイル出力フォルダ=" + work.file("db")));
    EXPECT_EQ(app->m_BatchOption.ResultFileWanted, 1);
}

TEST_P(SaiInfoDialogTest, TheUpDownControlRunsFromOneToAThousand) {
    app->m_OutInfo.DocumentFamily = 3;
    app->m_BatchOption.DocumentKeys = {sjis("調査用資料:調査用資料[プログラム]関連:データ項目対プログラム")};
    app->m_BatchOption.SplitUnit = "999";
    dialogs.OnDialog(D::IDD, [&](platform::ui::Dialog& d) {
        auto* spin = d.GetDlgItemAs<QSpinBox>(D::IDC_SPIN_SPLITUNIT);
        // Inside a handler ASSERT_NE leaves only the lambda. That is enough here, as it keeps the
        // lines below from using a null pointer.
        ASSERT_NE(spin, nullptr);
        EXPECT_TRUE(spin->isEnabled());
        EXPECT_EQ(spin->minimum(), 1);
        EXPECT_EQ(spin->maximum(), 1000);
        EXPECT_EQ(TextOf(d, D::IDC_EDIT_SPLITUNIT), "999");
        // The arrows set the edit's number and stop at the ends.
        spin->setValue(999);
        spin->stepBy(1);
        EXPECT_EQ(TextOf(d, D::IDC_EDIT_SPLITUNIT), "1000");
        spin->stepBy(5);
        EXPECT_EQ(TextOf(d, D::IDC_EDIT_SPLITUNIT), "1000");
        // From 2 a step of -3 would give -1, and the control stops at 1. In the same way 1000 + 5
        // stays at 1000 above.
        spin->setValue(2);
        spin->stepBy(-3);
        EXPECT_EQ(TextOf(d, D::IDC_EDIT_SPLITUNIT), "1");
    });
    D dlg;
    dlg.DoModal();
    // Outside investigations the control is off.
    app->m_OutInfo.DocumentFamily = 1;
    // The document key is still that of an investigation, so this shows that the family alone
    // decides whether the control is on.
    dialogs.OnDialog(D::IDD, [&](platform::ui::Dialog& d) {
        EXPECT_FALSE(d.GetDlgItem(D::IDC_SPIN_SPLITUNIT)->isEnabled());
    });
    D other;
    other.DoModal();
}

TEST_P(SaiInfoDialogTest, TheHelpButtonAndF1ShowTheDialogsHelp) {
    // The page has to be present in the product's help folder, because the test expects it to be
    // opened without any message.
    fs::create_directories(product.path() / "help");
    qvtest::WriteFile(product.file("help/hp_top_5050.html"), "<html></html>");
    // Takes the place of the real shell, so no browser starts. It must exist before the dialog
    // opens and live until the targets are checked.
    platform::ui::testing::ShellOpenRecorder shell;
    // A reference, since the list is still empty here and is filled while the dialog runs.
    const auto& opened = shell.targets();
    dialogs.OnDialog(D::IDD, [&](platform::ui::Dialog& d) {
        EXPECT_TRUE(platform::ui::ClickControl(&d, D::IDC_HELP));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&d, &f1);
    });
    D dlg;
    dlg.DoModal();
    EXPECT_EQ(Shown(), Messages({}));
    // The topic is the dialog's own.
    EXPECT_EQ(app->m_pHelpMap->GetMessage("HP_TOP_5050"), sjis("バッチ出力用オプションファイル作成"));
    // One page from the button and one from F1. The check stops the test, because the loop below
    // would pass on an empty list.
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& page : opened)
        EXPECT_NE(page.find("hp_top_5050.html"), std::string::npos) << page;
}

TEST_P(SaiInfoDialogTest, AFileThatCannotBeComposedIsReportedAndTheOldOneStays) {
    const std::string old = "old\r\n";
    // In both cases the fields themselves pass and composing the text fails: one ticked document
    // has no code, or the file name is 256 + 4 = 260 characters long.
    const struct {
        std::vector<std::string> keys;
        std::string destination;
    } cases[] = {
        // A ticked document without a code.
        {{sjis("設計書:プログラム関連:モジュール構造図"), sjis("設計書:プログラム関連:存在しない資料")},
         work.file("out")},
        // A destination file whose name is too long to take apart.
        {{sjis("設計書:プログラム関連:モジュール構造図")}, work.file(std::string(256, 'a') + ".DOC")},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so the comparison below shows that the failed attempt left
        // the bytes of the existing file alone.
        qvtest::WriteFile(work.file("PAY.opt"), old);
        app->m_BatchOption.DocumentKeys = c.keys;
        app->m_OutInfo.OutputFolder = c.destination;
        EXPECT_EQ(Create([](platform::ui::Dialog&) {}), 0) << c.destination;
        EXPECT_EQ(Shown(), Messages({"MS_OPT_WAR_0100"})) << c.destination;
        EXPECT_EQ(qvtest::ReadFile(work.file("PAY.opt")), old);
        // The old file must be the only regular file left, so a half-written or temporary one
        // beside it fails the test. Folders such as sai are allowed.
        for (const auto& entry : fs::directory_iterator(work.path()))
            EXPECT_TRUE(entry.path().filename() == "PAY.opt" || !fs::is_regular_file(entry.path()))
                << entry.path();
    }
}

TEST(SaiFolderProposalTest, TheFolderTheSelectedTargetsShare) {
    // A flag of "1" selects the path at the same position, and only selected paths count: with
    // "1", "0" the second path is ignored. Whole components are compared, so /sai/AB and /sai/AC
    // share /sai and not /sai/A. Subfolders are proposed when the selected files lie below the
    // shared folder rather than directly in it.
    const struct {
        std::vector<std::string> paths, flags;
        const char* folder;
        bool subfolders;
    } cases[] = {
        {{"/sai/A/P1.sai", "/sai/B/P2.sai"}, {"1", "1"}, "/sai", true},
        {{"/sai/A/P1.sai", "/sai/A/P2.sai"}, {"1", "1"}, "/sai/A", false},
        {{"/sai/A/P1.sai", "/other/B/P2.sai"}, {"1", "1"}, "", false},
        {{"/sai/A/P1.sai", "/other/B/P2.sai"}, {"1", "0"}, "/sai/A", false},
        {{"/sai/AB/P1.sai", "/sai/AC/P2.sai"}, {"1", "1"}, "/sai", true},
        {{"/P1.sai"}, {"1"}, "/", false},
        {{"/sai/A/P1.sai"}, {"0"}, "", false},
    };
    for (const auto& c : cases) {
        // Both outputs start with wrong values, so a case passes only if the call sets them, even
        // when there is no folder to propose.
        std::string folder = "stale";
        bool subfolders = !c.subfolders;
        CQVXSaiInfoDlg::ProposeSaiFolder(c.paths, c.flags, folder, subfolders);
        EXPECT_EQ(folder, c.folder) << c.paths.front();
        EXPECT_EQ(subfolders, c.subfolders) << c.paths.front();
    }
}

TEST(SaiFolderProposalTest, PathComponents) {
    std::vector<std::string> parts;
    // In Shift_JIS 表 is 95 5C, and 5C alone is the backslash. The name must stay one component,
    // and the return value is the number of parts.
    EXPECT_EQ(CQVXSaiInfoDlg::SplitPathComponents(sjis("srv/share/表/x"), parts), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"srv", "share", sjis("表")}));
}

// The TEST_P tests need an instantiation to run. The two SaiFolderProposalTest tests are plain
// ones and do not depend on it.
HOME_TEST_ON_STARTING_SYSTEMS(SaiInfoDialogTest);

}  // namespace
