// The four option sheets driven through their controls on the payroll
// sample's system: after Exit the system file, read back with the dump tool,
// differs from the file before as the golden files say, and Cancel leaves it
// byte for byte as it was. Also what the system sheet's OK does to the
// structure tree: user information of changed keywords and the grammar item.
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/listctrl/CListCtrlEx.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/smf_golden.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "platform/process/process.h"
#include "platform/ui/command_id.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXDocKeyword.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysUserInfo.h"

namespace sysadmintest {
namespace {

using platform::ui::Dialog;
using platform::ui::PropertySheet;
using platform::ui::TriggerCommand;
using P = CQVXSmLparam;

// This program's templates and controls.
enum Template {
    // Page() and the dialog handlers find their targets by these template numbers and not by
    // position, so the order of the pages in a sheet can change without touching the tests.
    kFolderPage = 123,
    kExtPage = 124,
    kKeywordPage = 126,
    kCommentPage = 148,
    kKeywordDlg = 131,
    kCustomizePage = 120,
    kLanguagePage = 122,
    kOfficePage = 1007,
    kDocNameDlg = 127,
    kDesignCommonPage = 104,
    kModulePage = 105,
    kFilePage = 107,
    kClassPage = 108,
    kFormDefPage = 132,
    kScreenItemPage = 110,
    kDataLayoutPage = 150,
    kCallDlg = 158,
    kListCommonPage = 113,
};
// Controls are looked up below a given page or dialog, so a number has to be paired with the
// template it belongs to.
enum Control {
    // System sheet.
    kCurrent = 538,
    kWork = 549,
    kTemplateFolder = 559,
    kCobolExt = 539,
    kClassExt = 547,
    kMethodExt = 550,
    kFileDefExt = 560,
    kDisplayExt = 570,
    kPrintExt = 572,
    kUtf32Ext = 573,
    kKeywordList = 562,
    kKeywordAdd = 544,
    kKeywordChange = 554,
    kKeywordDelete = 567,
    kKeyId = 600,
    kKeyName = 601,
    kKeyAlias = 602,
    kKeyOrigin = 603,
    kRuleBody = 631,
    // Common sheet.
    kDocList = 563,
    kDocChange = 555,
    kDocNewName = 588,
    kOcobol = 528,
    kOldFormats = 653,
    // Design sheet.
    kCover = 521,
    kShade = 527,
    kByExternalName = 652,
    kCommonModules = 529,
    kCallAdd = 646,
    kCallProgram = 647,
    kCallIdent = 649,
    kCallSub = 650,
    kFixedLiterals = 548,
    kKrbase = 532,
    kCommonProcList = 618,
    kAllControls = 620,
    kNoElementary = 639,
    kNextLevel = 630,
    kLevels = 642,
    kBytes = 644,
    // List sheet.
    kListShade = 523,
    kLineShadow = 535,
    kDrawFrame = 565,
};

// The golden folder of these tests.
std::string GoldenPath(const std::string& name) {
    // The golden files are read from the source tree, so an edited one counts without being copied
    // into the build.
    return qvtest::SourceDir() + "/apps/sysadmin/frame/tests/golden/" + name + ".txt";
}

class SysAdminGoldenTest : public SysAdminTest {
protected:
    // The scripts are global and capture this fixture. Clearing them here keeps a test that ended
    // early from leaving callbacks to a destroyed object for the next one.
    ~SysAdminGoldenTest() override { platform::ui::ClearDialogScripts(); }

    // The payroll sample's system, as the main job registers it, made the
    // active system.
    void MakePayrollSystem() {
        // The old file is removed first, so each call yields a freshly made system and not one
        // that an earlier round has changed.
        fs::remove(SmfPath(kId));
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", system.str(), kId,
                                               platform::text::ToUtf8(sjis("給与システム"))});
        // An assertion in a helper leaves the helper alone; the calling test goes on, so a failure
        // here is followed by others that merely result from it.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_EQ(LinesOf(r.out), SmfPath(kId) + "\n");
    }

    // The system file as the dump tool prints it, the run's folders masked.
    std::string Dump() {
        // The temporary folders have new names in every run. With their paths masked, two dumps
        // differ just by what the sheet changed, and the golden text stays stable.
        return SmfDump(
            SmfPath(kId),
            {{work.str(), "<work>"}, {templates.str(), "<templates>"}, {system.str(), "<system>"}});
    }
    std::string Difference(const std::string& before, const std::string& after) {
        return DumpDifference(before, after, scratch);
    }
    static void ExpectGolden(const std::string& difference, const std::string& name) {
        ExpectGoldenFile(difference, GoldenPath(name));
    }

    // Runs the command: the script acts on its sheet, then OK (when ok) or
    // Cancel. Other dialogs go to their handler by template; message boxes
    // are answered with OK and kept.
    void Run(int command, std::function<void(PropertySheet&)> script, bool ok = true,
             std::map<int, std::function<void(Dialog&)>> handlers = {}) {
        // Scripts left from an earlier command would answer this one's dialogs, so the queue is
        // emptied before and after.
        platform::ui::ClearDialogScripts();
        // The same dispatcher is queued 32 times, to cover the sheet and whatever dialogs and
        // message boxes its script raises. What kind of dialog has come up is decided inside.
        for (int i = 0; i < 32; ++i)
            platform::ui::PushDialogScript([this, script, ok, handlers](Dialog& d) {
                if (auto* sheet = dynamic_cast<PropertySheet*>(&d)) {
                    script(*sheet);
                    if (ok) sheet->PressButton(platform::ui::PSBTN_OK);
                    // Two cases meet here. On a Cancel run OK was not pressed, so the sheet is
                    // still open and is cancelled quietly. On an OK run an open sheet means that
                    // OK was refused; that is a failure, and Cancel then ends the modal loop so
                    // the test cannot hang.
                    if (sheet->isVisible()) {
                        EXPECT_FALSE(ok) << "the sheet stayed open";
                        sheet->PressButton(platform::ui::PSBTN_CANCEL);
                    }
                    return;
                }
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD) {
                    // Message boxes are kept in this fixture's own list, in the order they appear,
                    // so these tests compare shown and not Shown().
                    shown.push_back(LinesOf(platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
                    d.EndDialog(platform::ui::IDOK);
                    return;
                }
                auto handler = handlers.find(d.GetTemplateId());
                if (handler == handlers.end()) {
                    // A dialog nobody expected fails the test but is still closed, since an open
                    // modal dialog would block the command for good.
                    ADD_FAILURE() << "dialog " << d.GetTemplateId();
                    d.EndDialog(platform::ui::IDCANCEL);
                    return;
                }
                handler->second(d);
                // A handler has to close its own dialog. One still visible here had its input
                // refused or was never confirmed.
                if (d.isVisible()) {
                    ADD_FAILURE() << "dialog " << d.GetTemplateId() << " stayed open";
                    d.EndDialog(platform::ui::IDCANCEL);
                }
            });
        // The command returns after its sheet has closed, so whatever the script captured by
        // reference is still alive while it runs.
        EXPECT_TRUE(TriggerCommand(&Frame(), command)) << command;
        platform::ui::ClearDialogScripts();
    }

    void Exit() {
        EXPECT_TRUE(TriggerCommand(&Frame(), ID_APP_EXIT));
        // Stop() destroys the frame, which writes the file; a dump or comparison of the result has
        // to come after it. Dropping the application as well lets the next Start() begin afresh.
        Stop();
        app.reset();
    }

    // Makes the page of the template the active one.
    static QWidget* Page(PropertySheet& sheet, int templateId) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->GetTemplateId() == templateId) {
                // Changing the page also leaves the current one, which may refuse when its fields
                // are incomplete. Scripts therefore have to finish a page before asking for the
                // next.
                EXPECT_TRUE(sheet.SetActivePage(i)) << templateId;
                return sheet.GetActivePage();
            }
        ADD_FAILURE() << "no page " << templateId;
        // Type(), Click() and SelectRow() accept this null and report a failure, so a missing page
        // does not crash the run.
        return nullptr;
    }
    // Replaces the edit's text as typing does.
    static void Type(QWidget* where, int id, const std::string& text) {
        auto* edit = where ? platform::ui::FindControlAs<QLineEdit>(where, id) : nullptr;
        ASSERT_NE(edit, nullptr) << id;
        // insert() replaces the selection and passes through the edit's validator, which setText()
        // would skip; input a user could not type is thus not accepted here either.
        edit->selectAll();
        edit->insert(platform::ui::ToQString(text));
    }
    static void Click(QWidget* where, int id) {
        ASSERT_NE(where, nullptr);
        EXPECT_TRUE(platform::ui::ClickControl(where, id)) << id;
    }
    // Selects the row whose column shows the text.
    static void SelectRow(QWidget* where, int id, int column, const std::string& text) {
        // The cell text is compared in the program's Shift-JIS encoding, so callers pass Japanese
        // text through sjis(); it is turned into UTF-8 only for the failure message.
        auto* list = where ? dynamic_cast<CListCtrlEx*>(platform::ui::FindControl(where, id)) : nullptr;
        ASSERT_NE(list, nullptr) << id;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, column) == text) {
                // The old selection is cleared first, so that the change or delete button acts on
                // exactly this row.
                list->clearSelection();
                list->SetItemState(i, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
                return;
            }
        ADD_FAILURE() << "no row " << platform::text::ToUtf8(text);
    }
    static void ClickOk(Dialog& d) { EXPECT_TRUE(platform::ui::ClickControl(&d, platform::ui::IDOK)); }

    // What a user does on each sheet for the golden and the Cancel runs.
    void OnSystemSheet(PropertySheet& s) {
        QWidget* folders = Page(s, kFolderPage);
        Type(folders, kCurrent, work.str());
        Type(folders, kWork, work.str());
        Type(folders, kTemplateFolder, templates.str());
        // The payroll system has only the program and copy-library
        // extensions; every field must be given to leave the page.
        QWidget* ext = Page(s, kExtPage);
        Type(ext, kCobolExt, "CBX");
        Type(ext, kClassExt, "cls");
        Type(ext, kMethodExt, "mth");
        Type(ext, kFileDefExt, "ffd");
        Type(ext, kDisplayExt, "smd");
        Type(ext, kPrintExt, "pmd");
        Type(ext, kUtf32Ext, "pmu");
        // The click opens the keyword dialog and returns after it has closed; OnKeywordDialog()
        // fills it in meanwhile, through the handler table.
        Click(Page(s, kKeywordPage), kKeywordAdd);
    }
    void OnKeywordDialog(Dialog& d) {
        Type(&d, kKeyId, "APPROVER");
        Type(&d, kKeyName, sjis("承認者"));
        Type(&d, kKeyAlias, sjis("承認"));
        auto* origin = d.GetDlgItemAs<QComboBox>(kKeyOrigin);
        ASSERT_NE(origin, nullptr);
        // Makes sure that index 0 really is the user entry before choosing it, so a reordered list
        // fails here and not as a puzzling difference in the golden file.
        ASSERT_EQ(origin->itemText(0), platform::ui::ToQString(sjis("利用者")));
        origin->setCurrentIndex(0);
        // Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is sent by
        // hand to reach code that listens for the user.
        emit origin->activated(0);
        ClickOk(d);
    }
    void OnCommonSheet(PropertySheet& s) {
        QWidget* customize = Page(s, kCustomizePage);
        // The change button works on the selected row, so the document is selected first, by the
        // name in column 1.
        SelectRow(customize, kDocList, 1, sjis("画面項目群定義"));
        Click(customize, kDocChange);
        Click(Page(s, kLanguagePage), kOcobol);
        Click(Page(s, kOfficePage), kOldFormats);
    }
    void OnDocNameDialog(Dialog& d) {
        Type(&d, kDocNewName, sjis("画面項目群仕様書"));
        ClickOk(d);
    }
    void OnDesignSheet(PropertySheet& s) {
        QWidget* common = Page(s, kDesignCommonPage);
        Click(common, kCover);
        Click(common, kShade);
        Click(Page(s, kFilePage), kByExternalName);
        QWidget* module = Page(s, kModulePage);
        Click(module, kCommonModules);
        // Opens the call dialog on top of the sheet; OnCallDialog() supplies the row before the
        // script moves on to the class page.
        Click(module, kCallAdd);
        Click(Page(s, kClassPage), kKrbase);
        Click(Page(s, kScreenItemPage), kFixedLiterals);
        QWidget* forms = Page(s, kFormDefPage);
        Click(forms, kCommonProcList);
        Click(forms, kAllControls);
        QWidget* data = Page(s, kDataLayoutPage);
        Click(data, kNoElementary);
        Click(data, kNextLevel);
        Type(data, kLevels, "5");
        Type(data, kBytes, "100");
    }
    void OnCallDialog(Dialog& d) {
        Type(&d, kCallProgram, "SALCOB00");
        Type(&d, kCallIdent, "WS-PROG");
        Type(&d, kCallSub, "SALCOB10");
        ClickOk(d);
    }
    void OnListSheet(PropertySheet& s) {
        QWidget* page = Page(s, kListCommonPage);
        Click(page, kListShade);
        Click(page, kLineShadow);
        Click(page, kDrawFrame);
    }

    // The sheets of the program's four commands, each with its dialogs.
    struct Sheet {
        int command;
        const char* golden;
        // Pointers to members let the table be static; the fixture object is bound when Run()
        // calls them.
        void (SysAdminGoldenTest::*script)(PropertySheet&);
        // Lists just the dialogs the sheet's script is meant to open. Any other template counts as
        // a failure.
        std::map<int, void (SysAdminGoldenTest::*)(Dialog&)> dialogs;
    };
    static std::vector<Sheet> Sheets() {
        return {
            {ID_OPTION_SYSTEM,
             "system_options",
             &SysAdminGoldenTest::OnSystemSheet,
             {{kKeywordDlg, &SysAdminGoldenTest::OnKeywordDialog}}},
            {ID_OPTION_COMMON,
             "common_options",
             &SysAdminGoldenTest::OnCommonSheet,
             {{kDocNameDlg, &SysAdminGoldenTest::OnDocNameDialog}}},
            {ID_OPTION_DESIGN,
             "design_options",
             &SysAdminGoldenTest::OnDesignSheet,
             {{kCallDlg, &SysAdminGoldenTest::OnCallDialog}}},
            {ID_OPTION_LIST, "list_options", &SysAdminGoldenTest::OnListSheet, {}},
        };
    }
    void Run(const Sheet& sheet, bool ok) {
        std::map<int, std::function<void(Dialog&)>> handlers;
        // Turns the member pointers into plain callbacks bound to this fixture, the form the
        // general Run() takes.
        for (const auto& [id, handler] : sheet.dialogs)
            handlers[id] = [this, handler](Dialog& d) { (this->*handler)(d); };
        Run(
            sheet.command, [this, &sheet](PropertySheet& s) { (this->*sheet.script)(s); }, ok, handlers);
    }

    static constexpr const char* kId = "PAYROLL";
    qvtest::TempDir work;
    qvtest::TempDir templates;
    qvtest::TempDir scratch;
    std::vector<std::string> shown;
};

TEST_F(SysAdminGoldenTest, EachSheetsOkReachesTheFileAsTheGoldenSays) {
    // The system is rebuilt for each sheet, so every golden file shows the effect of one sheet
    // alone and the order of the sheets does not matter.
    for (const Sheet& sheet : Sheets()) {
        SCOPED_TRACE(sheet.golden);
        MakePayrollSystem();
        const std::string before = Dump();
        shown.clear();
        ASSERT_TRUE(Start());
        Run(sheet, true);
        // A message box would mean that the sheet objected to some input, even if it closed in the
        // end.
        EXPECT_EQ(shown, Messages({}));
        Exit();
        ExpectGolden(Difference(before, Dump()), sheet.golden);
    }
}

TEST_F(SysAdminGoldenTest, CancelLeavesTheFileByteForByte) {
    MakePayrollSystem();
    // The bytes are taken before the program starts. The frame writes its system at the end even
    // without a change, so this test also demands that an untouched system is written back
    // identically.
    const std::string before = qvtest::ReadFile(SmfPath(kId));
    ASSERT_TRUE(Start());
    // The four sheets are cancelled in a single run, so a change leaking from any of them into the
    // shared system would show in the one comparison at the end.
    for (const Sheet& sheet : Sheets()) Run(sheet, false);
    // The call-resolution rows are taken only on OK, also after the module
    // page has been left.
    Run(ID_OPTION_DESIGN,
        [this](PropertySheet& s) {
            Click(Page(s, kModulePage), kCallAdd);
            // Switching to another page makes the module page hand over its data, the moment at
            // which a new row could slip into the system too early.
            Page(s, kDesignCommonPage);
        },
        false, {{kCallDlg, [this](Dialog& d) { OnCallDialog(d); }}});
    EXPECT_EQ(shown, Messages({}));
    Exit();
    // Compared as a bool, so that a failure prints this short text and not two whole system files.
    EXPECT_TRUE(qvtest::ReadFile(SmfPath(kId)) == before) << "the file changed";
}

// The structure tree after the system sheet.
class SysAdminTreeRefreshTest : public SysAdminGoldenTest {
protected:
    static void AddUserKeyword(CQVXDataMap* map, const char* id, const char* name) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(sjis(name));
        keyword.SetGetType(2);
        keyword.SetUser(8);
        ASSERT_EQ(map->AddDocKeyword(&keyword), 0);
    }
    static void AddInfo(CQVXSysStruct* node, const char* keyword, const char* value) {
        CQVXSysUserInfo info;
        info.SetDocKeyword(keyword);
        info.SetValue(sjis(value));
        info.SetUser(8);
        node->AddSysUserInfo(&info);
    }
    // A null item gives null, so the result of Subsystem() can be passed straight in. The first
    // child of the wanted kind is returned.
    static QTreeWidgetItem* Child(QTreeWidgetItem* item, int kind) {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (CQVXTreView2::GetItemParam(item->child(i))->GetKind() == kind) return item->child(i);
        return nullptr;
    }
    // A null item gives an empty list, the same as an item without children. A test expecting
    // emptiness must first have shown that the item exists.
    static std::vector<std::string> Texts(QTreeWidgetItem* item) {
        std::vector<std::string> texts;
        for (int i = 0; item && i < item->childCount(); ++i)
            texts.push_back(CQVXTreView2::GetItemText(item->child(i)));
        return texts;
    }
    CQVXTreView2& Tree() {
        CQVXTreView2* tree = Frame().GetStructTree();
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    QTreeWidgetItem* Subsystem(const std::string& id) {
        QTreeWidgetItem* root = Tree().GetRootItem();
        for (int i = 0; root && i < root->childCount(); ++i) {
            const CQVXSmLparam* param = CQVXTreView2::GetItemParam(root->child(i));
            // The kind is checked before the structure is used, since the root also has children
            // that are not subsystems, such as its user information folder.
            if (param && param->GetKind() == P::kSubSystem && param->GetSysStruct()->GetId() == id)
                return root->child(i);
        }
        return nullptr;
    }
};

TEST_F(SysAdminTreeRefreshTest, KeywordsChangedOnTheKeywordPageRefreshTheUserInformation) {
    AddUserKeyword(sys.GetDataMap(), "WRITER", "作成者");
    AddUserKeyword(sys.GetDataMap(), "SECTION", "部署");
    CQVXSysStruct* root = sys.GetSysStruct();
    root->SetLevel(0);
    root->SetName(sjis("給与"));
    // The root uses WRITER and the subsystem uses SECTION, so changing one keyword and deleting
    // the other shows on two separate nodes.
    AddInfo(root, "WRITER", "山田");
    CQVXSysStruct sub;
    sub.SetLevel(1);
    sub.SetId("S01");
    sub.SetName(sjis("給与計算"));
    AddInfo(&sub, "SECTION", "総務部");
    root->AddLow(&sub);
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    QTreeWidgetItem* rootFolder = Child(Tree().GetRootItem(), P::kUserInfoFolder);
    QTreeWidgetItem* subFolder = Child(Subsystem("S01"), P::kUserInfoFolder);
    // Each entry reads as the keyword, a full-width colon and the value. These checks also prove
    // that both folders exist before their pointers are used again after the sheet.
    ASSERT_EQ(Texts(rootFolder), std::vector<std::string>{sjis("作成者：山田")});
    ASSERT_EQ(Texts(subFolder), std::vector<std::string>{sjis("部署：総務部")});

    // The user deletes the section keyword and gives the writer an alias.
    Run(ID_OPTION_SYSTEM,
        [&](PropertySheet& s) {
            QWidget* page = Page(s, kKeywordPage);
            SelectRow(page, kKeywordList, 0, "SECTION");
            Click(page, kKeywordDelete);
            SelectRow(page, kKeywordList, 0, "WRITER");
            Click(page, kKeywordChange);
        },
        true, {{kKeywordDlg, [](Dialog& d) {
                    // Only the alias is typed; the identifier stays WRITER, and by it the
                    // information on the root stays tied to its keyword.
                    Type(&d, kKeyAlias, sjis("作成"));
                    ClickOk(d);
                }}});
    // Both keywords were in use by the structure.
    EXPECT_EQ(shown, Messages({"MS_ADM_0005", "MS_ADM_0007"}));
    // The folder pointers date from before the sheet, so the refresh has to keep those items and
    // renew just the entries below them. The alias now takes the place of the name: 作成者：山田 becomes
    // 作成：山田.
    EXPECT_EQ(Texts(rootFolder), std::vector<std::string>{sjis("作成：山田")});
    EXPECT_EQ(Texts(subFolder), std::vector<std::string>{});
    // With its last entry gone the folder must also change its picture, not just lose its child.
    EXPECT_EQ(CQVXTreView2::GetItemImage(subFolder), 13);
    Exit();
    CQVXSysManage stored = ReadSmf(SmfPath());
    // The deleted keyword's information is gone from the stored structure too, so the tree did not
    // merely hide it.
    EXPECT_TRUE(stored.GetSysStruct()->GetLow("S01")->GetAllSysUserInfo()->empty());
    ASSERT_NE(stored.GetSysStruct()->GetSysUserInfo("WRITER"), nullptr);
    EXPECT_EQ(stored.GetDataMap()->GetDocKeyword("WRITER")->GetAlias(), sjis("作成"));
}

TEST_F(SysAdminTreeRefreshTest, TheGrammarItemShowsTheBodyGrammarChosenOnTheCommentPage) {
    // The comment page is offered for Windows systems only.
    sys.SetPlatForm(0);
    RegisterSystem("PAY");
    fs::create_directories(product.path() / "Template");
    // Written before the start. The file name and its Description line together make the entry
    // looked for in the combo box: KYUYO.CRF appears as "KYUYO ( 給与システム用 )".
    qvtest::WriteFile(
        product.file("Template/KYUYO.CRF"),
        sjis("[_Environment]\r\nDescription=給与システム用\r\n[プログラム注記]\r\nContent=概要\r\n"));
    ASSERT_TRUE(Start());
    QTreeWidgetItem* grammar = Child(Tree().GetRootItem(), P::kGrammar);
    ASSERT_NE(grammar, nullptr);
    EXPECT_EQ(CQVXTreView2::GetItemText(grammar), sjis("適用コメント文法定義ファイル："));
    const auto choose = [this](PropertySheet& s) {
        QWidget* page = Page(s, kCommentPage);
        auto* body = page ? platform::ui::FindControlAs<QComboBox>(page, kRuleBody) : nullptr;
        ASSERT_NE(body, nullptr);
        const int index = body->findText(platform::ui::ToQString(sjis("KYUYO ( 給与システム用 )")));
        // findText() returns -1 for a missing entry. Stopping here keeps that value from reaching
        // setCurrentIndex(), which would clear the choice.
        ASSERT_GE(index, 0);
        body->setCurrentIndex(index);
        emit body->activated(index);
    };
    // Cancel is tried first, while the label is still empty after its colon; after an OK a leaked
    // choice could not be told from the applied one.
    Run(ID_OPTION_SYSTEM, choose, false);
    EXPECT_EQ(CQVXTreView2::GetItemText(grammar), sjis("適用コメント文法定義ファイル：")) << "Cancel";
    Run(ID_OPTION_SYSTEM, choose);
    EXPECT_EQ(shown, Messages({}));
    const std::string file = product.str() + "/Template/KYUYO.CRF";
    // The combo box shows the short name, but the tree shows the full path, and that same path is
    // what the file has to hold after Exit.
    EXPECT_EQ(CQVXTreView2::GetItemText(grammar), sjis("適用コメント文法定義ファイル：") + file);
    Exit();
    EXPECT_EQ(ReadSmf(SmfPath()).GetSysOption()->GetSysOpCommentOpt()->GetBodyRuleFile(), file);
}

}  // namespace
}  // namespace sysadmintest
