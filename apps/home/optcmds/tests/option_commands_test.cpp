// The option commands on a system file: each sheet driven through its
// controls and OK (or Cancel), the file read back with the dump tool and
// compared with the fixture's dump as a golden difference says.
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/optcmds/QVXOptionCommands.h"
#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXDocNameSettingDlg.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpDesignCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpListCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

namespace hometest {
namespace {

using platform::ui::Dialog;
using platform::ui::IDOK;

// Returns only what the command writes to standard output and drops its exit status. A pipe that
// cannot be opened gives an empty string, the same as a command that prints nothing.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Keeps a dump of the system file from before the sheet runs and compares it with a dump taken
// afterwards. A test that alters the system by other means must refresh the stored dump, or its
// own preparation shows up in the difference.
class OptionCommands : public HomeTest {
protected:
    // Fills the system with known options and templates, registers it and starts the app. The
    // baseline dump comes last, so none of this preparation counts as a change made by a sheet.
    OptionCommands() {
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(templates.str());
        CQVXOutOpCommon* common = sys.GetOutOption()->GetOutOpCommon();
        CQVXIdentiferOutOp op;
        // The design tests rely on this entry: one tries to add the same pair of names in other
        // letter case, another selects its row by PAYMAIN.
        op.SetKeyName("PAYMAIN", "WS-PROG");
        op.SetProgramName("PAYMAIN");
        op.SetIdentName("WS-PROG");
        op.SetSubPrgName("PAYCALC");
        common->AddIdentifer(&op);
        common->GetOutOpLanguage()->SetCobolFlag(1);
        common->GetOutOpLanguage()->SetOcobolFlag(0);
        common->GetOutOpOfficeType()->SetOfficeType(1);
        CQVXOutOpListCommon* list = sys.GetOutOption()->GetOutOpList()->GetOutOpListCommon();
        // The title and decorate flags start at 1, here and for the design documents, so that
        // switching one off leaves a visible difference in the dump.
        list->SetTitleFlag(1);
        list->SetDecorateFlag(1);
        CQVXOutOpDesignCommon* design = sys.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon();
        design->SetTitleFlag(1);
        design->SetDecorateFlag(1);
        // These files lie in the template folder without a catalogue entry, unlike the three
        // templates added below. The rename and copy test picks own.DOT by its file name.
        for (const char* name : {"own.DOT", "book.XLT"}) qvtest::WriteFile(templates.file(name), "x");
        AddTemplate(1, "WORD_DEFAULT.DOT", "標準", 1, "", 1);
        AddTemplate(3, "A4L_00010000.DOT", "レイアウト用", 1, "", 0);
        AddTemplate(10, "EXCEL_DEFAULT.XLT", "一覧表", 2, "プログラム一覧", 1);
        RegisterSystem("PAY");
        NewApp();
        // Scripts wait in a queue that outlives a test. One left unused, such as the answer to a
        // message that never came, would otherwise be taken by the first dialog of the next test.
        platform::ui::ClearDialogScripts();
        before = Dump();
    }

    // Adds a template to the catalogue. The name and the document it serves are converted to Shift
    // JIS here, so callers pass plain literals; the file name goes in unconverted.
    void AddTemplate(uint32_t no, const char* file, const char* name, uint8_t type, const char* use,
                     uint8_t def) {
        CQVXTemplate t;
        t.SetTemplateNo(no);
        t.SetTemplateFile(file);
        t.SetTemplateName(sjis(name));
        t.SetTemplateType(type);
        t.SetUseDoc(sjis(use));
        t.SetDefault(def);
        sys.GetDataMap()->AddTemplate(&t);
    }

    // Error output is merged into the dump, so a complaint from the tool appears in the difference
    // instead of being lost. The quotes keep paths with spaces in one piece.
    std::string Dump() { return Shell("'" + qvtest::BuildBinDir() + "/qvdump' '" + SmfPath() + "' 2>&1"); }

    // Compares the stored dump with a fresh one and returns a unified diff, or an empty string
    // when they are equal. The two header lines are dropped because they carry temporary paths and
    // file times, and a line such as "@@ -40,7 +40,8 @@" is cut to "@@", so the text stays the
    // same from run to run.
    std::string Difference() {
        const std::string a = temp.file("before.txt"), b = temp.file("after.txt");
        qvtest::WriteFile(a, before);
        qvtest::WriteFile(b, Dump());
        std::istringstream in(Shell("diff -U3 '" + a + "' '" + b + "'"));
        std::string out, line;
        // Hunk positions depend on the fixture; the context lines say where.
        for (int n = 0; std::getline(in, line); ++n)
            if (n >= 2) out += (line.rfind("@@", 0) == 0 ? std::string("@@") : line) + "\n";
        return out;
    }

    void ExpectGolden(const std::string& name) {
        const std::string diff = Difference();
        const std::string path = std::string(QVHOME_OPTCMDS_GOLDEN_DIR) + "/" + name + ".txt";
        // Setting this variable to any value, even an empty one, rewrites the golden file from the
        // current result and compares nothing, so the new text has to be read before it is kept.
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << diff;
            return;
        }
        EXPECT_EQ(diff, qvtest::ReadFile(path)) << name;
    }

    qvtest::TempDir templates;
    // The dump that differences are measured from; it is taken in the constructor and again
    // wherever a test needs a later starting point.
    std::string before;
};

// Runs the command with the script acting on its sheet, then OK or Cancel;
// the current folder while the sheet runs.
template <class Sheet>
std::string Drive(int (*command)(QWidget*, QVXOptionSheetContext&), QVXOptionSheetContext& context,
                  std::function<void(Sheet&)> script, bool ok, int* result) {
    // Filled in from inside the script, so it stays empty if the sheet never opens.
    std::string during;
    // The script has to be queued before the command starts, because the command returns only
    // after the sheet has closed. Capturing by reference works for the same reason: this frame is
    // still alive while the script runs.
    platform::ui::PushDialogScript([&](Dialog& d) {
        // The cast to a reference throws if a dialog other than the expected sheet takes the
        // script.
        auto& sheet = dynamic_cast<Sheet&>(d);
        during = platform::fs::CurrentFolder();
        script(sheet);
        // The button is pressed after the script has ended, so the answer to a message that OK
        // itself may raise must be queued as the script's last step.
        sheet.PressButton(ok ? platform::ui::PSBTN_OK : platform::ui::PSBTN_CANCEL);
    });
    *result = command(nullptr, context);
    return during;
}

// Answers the next catalogue message with OK, keeping its text.
[[maybe_unused]] void AnswerMessage(std::vector<std::string>* seen) {
    // Scripts are taken in the order they were queued, one for each dialog. A dialog that is not
    // the message box is closed too but leaves no text, so the comparison of the seen messages
    // exposes it.
    platform::ui::PushDialogScript([seen](Dialog& d) {
        if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
            seen->push_back(LinesOf(platform::ui::FromQString(
                d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
        d.EndDialog(IDOK);
    });
}

// Searches the active page only, so the page must be switched first. The result is null if the
// control is absent or of another type.
CListCtrlEx* ListOf(platform::ui::PropertySheet& sheet, int id) {
    return dynamic_cast<CListCtrlEx*>(sheet.GetActivePage()->GetDlgItem(id));
}
// Finds the first row whose text matches exactly, or gives -1. The cells hold Shift JIS text, so
// Japanese names must be converted before the search.
int RowOf(CListCtrlEx* list, int column, const std::string& text) {
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, column) == text) return i;
    return -1;
}
// The old selection is cleared first because setting the state of one row leaves the others
// selected, and the buttons would then act on more than the wanted row.
void Select(CListCtrlEx* list, int row) {
    list->clearSelection();
    list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}
void Type(QWidget* parent, int id, const std::string& text) {
    dynamic_cast<QLineEdit*>(platform::ui::FindControl(parent, id))->setText(platform::ui::ToQString(text));
}
// Answers the next document settings dialog: the script, the name, OK.
void NameDialog(const std::string& name, std::function<void(Dialog&)> script = {}) {
    // The name and the script are captured by value, since the dialog opens after this function
    // has returned. The extra script runs before OK because OK closes the dialog it works on.
    platform::ui::PushDialogScript([name, script](Dialog& d) {
        if (script) script(d);
        Type(&d, CQVXDocNameSettingDlg::IDC_NEW_NAME, name);
        platform::ui::ClickControl(&d, IDOK);
    });
}

// Makes all the edits in one run of the sheet, so the golden difference shows a rename, a copy and
// two template choices stored by a single OK.
TEST_P(OptionCommands, CommonOptionsRenameCopyAndTemplates) {
    QVXOptionSheetContext context;
    const std::string folder = platform::fs::CurrentFolder();
    int result = 0;
    const std::string during = Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            // A renamed design document.
            NameDialog(sjis("構造図（受注）"));
            CListCtrlEx* list = ListOf(s, 1116);
            Select(list, RowOf(list, 1, sjis("モジュール構造図")));
            // The click opens the name dialog and returns when it is closed, which is why its
            // script was queued above.
            platform::ui::ClickControl(s.GetActivePage(), 1120);
            // A list copy with one more keyword item.
            platform::ui::ClickControl(s.GetActivePage(), 1118);
            // Three dialogs are nested here: the sheet, the name dialog and the keyword dialog.
            // The keyword script is queued only once the name dialog is running, just before the
            // button that opens the next one.
            NameDialog(sjis("受注プログラム一覧"), [](Dialog& d) {
                platform::ui::PushDialogScript([](Dialog& k) {
                    auto* keywords =
                        dynamic_cast<CListCtrlEx*>(k.GetDlgItem(CQVXSelectKeywordDlg::IDC_KEYWORD_LIST));
                    Select(keywords, RowOf(keywords, 0, "LIBRARY-NAME"));
                    platform::ui::ClickControl(&k, IDOK);
                });
                platform::ui::ClickControl(&d, CQVXDocNameSettingDlg::IDC_ADD);
            });
            Select(list, RowOf(list, 1, sjis("プログラム一覧")));
            platform::ui::ClickControl(s.GetActivePage(), 1119);
            // Templates: one from the folder, one from the catalogue.
            s.SetActivePage(1);
            CListCtrlEx* docs = ListOf(s, 1123);
            auto* box = s.GetActivePage()->GetDlgItemAs<QComboBox>(1127);
            Select(docs, RowOf(docs, 1, sjis("クラス定義")));
            // A file from the folder is listed under its file name, while the catalogue template
            // below is found by its template name.
            box->setCurrentIndex(box->findText("own.DOT"));
            platform::ui::ClickControl(s.GetActivePage(), 1128);
            Select(docs, RowOf(docs, 1, sjis("データレイアウト")));
            box->setCurrentIndex(box->findText(platform::ui::ToQString(sjis("レイアウト用"))));
            platform::ui::ClickControl(s.GetActivePage(), 1128);
        },
        true, &result);
    EXPECT_EQ(result, IDOK);
    // The command makes the temporary folder current while the sheet is open and puts the caller's
    // folder back afterwards.
    EXPECT_EQ(during, platform::fs::TempFolder());
    EXPECT_EQ(platform::fs::CurrentFolder(), folder);
    EXPECT_TRUE(context.bRefreshTree);
    ExpectGolden("common_rename_copy_templates");
}

TEST_P(OptionCommands, The251stCopyIsRefusedAndChangesNothing) {
    {
        // The copies are written through the app's own open and close calls, and the baseline is
        // dumped again after the close so that it already contains them.
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        ASSERT_NE(open, nullptr);
        for (int i = 0; i < 250; ++i) {
            CQVXDataLink node;
            // Keys run from COPY0 to COPY249, so no two of the 250 copies share one.
            node.SetKey("COPY" + std::to_string(i));
            node.SetUser(8);
            ASSERT_EQ(open->GetDataMap()->AddDivertDoc(2, sjis("画面一覧"), &node), 0);
        }
        app->m_CommonProc.CloseActiveSystem(open);
        before = Dump();
    }
    std::vector<std::string> seen;
    QVXOptionSheetContext context;
    int result = 0;
    Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            platform::ui::ClickControl(s.GetActivePage(), 1118);
            CListCtrlEx* list = ListOf(s, 1116);
            Select(list, RowOf(list, 1, sjis("プログラム一覧")));
            // Only a message answer is queued, with no script for the name dialog: the refusal
            // comes before a name is asked for.
            AnswerMessage(&seen);
            platform::ui::ClickControl(s.GetActivePage(), 1119);
        },
        true, &result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, std::vector<std::string>{QVXFormatCatalogueText(Text("MS_COM_ERR_0508"), {"250"})});
    // OK is still accepted after the refusal, but it must not store anything.
    EXPECT_EQ(Difference(), "");
}

TEST_P(OptionCommands, TemplateInitialize) {
    QVXOptionSheetContext context;
    int result = 0;
    std::vector<std::string> seen;
    Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            s.SetActivePage(1);
            // The button asks before it acts; answering OK lets the initialization go on.
            AnswerMessage(&seen);
            platform::ui::ClickControl(s.GetActivePage(), 1126);
        },
        true, &result);
    EXPECT_EQ(seen, std::vector<std::string>{Text("MS_ADM_0002")});
    ExpectGolden("common_template_initialize");
}

TEST_P(OptionCommands, ProductType2AndTheOfficeFormats) {
    std::string error;
    // The product type is imported before the sheet opens so that the sheet finds it when it sets
    // up its pages.
    ASSERT_EQ(platform::registry::ImportRegText(
                  std::string("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\") +
                      CQVXRegAccess::kProductKey + "]\n\"ProductType\"=hex:02\n",
                  &error),
              0)
        << error;
    QVXOptionSheetContext context;
    // The context asks for subject 1, yet the sheet is expected to show the second choice, checked
    // and locked, and SubjectSub ends up as 2: the product type wins.
    context.nSubject = 1;
    int result = 0;
    Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            s.SetActivePage(2);
            EXPECT_FALSE(platform::ui::IsControlChecked(s.GetActivePage(), 1130));
            EXPECT_TRUE(platform::ui::IsControlChecked(s.GetActivePage(), 1131));
            EXPECT_FALSE(s.GetActivePage()->GetDlgItem(1131)->isEnabled());
            s.SetActivePage(3);
            // This choice matches the office type 1 set in the constructor. Clicking the other
            // button gives format 0.
            EXPECT_TRUE(platform::ui::IsControlChecked(s.GetActivePage(), 1290));
            platform::ui::ClickControl(s.GetActivePage(), 1291);
        },
        true, &result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(app->m_OutInfo.SubjectSub, 2);
    EXPECT_EQ(context.nOfficeFormat, 0);
    ExpectGolden("common_product_type2_office0");

    // And back to the newer formats.
    before = Dump();
    // The baseline was just renewed, so the second golden holds only the way back. Finding 1291
    // checked shows that the first run's choice was kept.
    Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            s.SetActivePage(3);
            EXPECT_TRUE(platform::ui::IsControlChecked(s.GetActivePage(), 1291));
            platform::ui::ClickControl(s.GetActivePage(), 1290);
        },
        true, &result);
    EXPECT_EQ(context.nOfficeFormat, 1);
    ExpectGolden("common_office1");
}

TEST_P(OptionCommands, ListOptionsDecorateCode) {
    QVXOptionSheetContext context;
    context.nDocCategory = 2;
    int result = 0;
    Drive<CQVXLstOptSheet>(
        QVXRunListOptionSheet, context,
        [&](CQVXLstOptSheet& s) {
            platform::ui::CheckControl(s.GetActivePage(), 1181, false);
            platform::ui::CheckControl(s.GetActivePage(), 1182, true);
            platform::ui::CheckControl(s.GetActivePage(), 1143, false);
        },
        true, &result);
    EXPECT_EQ(result, IDOK);
    // The choices must reach the running app's output settings as well as the system file, which
    // the golden covers.
    EXPECT_EQ(app->m_OutInfo.LineShadow, 0);
    EXPECT_EQ(app->m_OutInfo.DrawFrame, 1);
    EXPECT_EQ(app->m_OutInfo.TitleShadow, 0);
    ExpectGolden("list_decorate_2");
}

TEST_P(OptionCommands, DesignOptionsLayoutLimitsModeAndCallResolution) {
    std::vector<std::string> seen;
    QVXOptionSheetContext context;
    int result = 0;
    Drive<CQVXSpcOptSheet>(
        QVXRunDesignOptionSheet, context,
        [&](CQVXSpcOptSheet& s) {
            // The cover off.
            platform::ui::CheckControl(s.GetActivePage(), 1142, false);
            // A call resolution that differs only in case is refused.
            s.SetActivePage(2);
            // The constructor stored PAYMAIN with WS-PROG. The third name differs here and the
            // entry is still refused, so only the first two names decide what is a duplicate.
            platform::ui::PushDialogScript([](Dialog& d) {
                Type(&d, 1178, "paymain");
                Type(&d, 1179, "Ws-Prog");
                Type(&d, 1180, "OTHER");
                platform::ui::ClickControl(&d, IDOK);
            });
            // Queued after the entry's script because the message appears once that dialog's OK
            // has been clicked.
            AnswerMessage(&seen);
            platform::ui::ClickControl(s.GetActivePage(), 1151);
            platform::ui::PushDialogScript([](Dialog& d) {
                Type(&d, 1178, "EMPREG");
                Type(&d, 1179, "CALL-NAME");
                Type(&d, 1180, "EMPCHK");
                platform::ui::ClickControl(&d, IDOK);
            });
            platform::ui::ClickControl(s.GetActivePage(), 1151);
            // Levels and bytes beyond, then at their limits; the last level.
            s.SetActivePage(9);
            // 21 levels are one too many while 500 bytes are allowed, so the first refusal
            // concerns the levels alone. The second try turns this round with 20 and 501.
            Type(s.GetActivePage(), 1175, "21");
            Type(s.GetActivePage(), 1173, "500");
            AnswerMessage(&seen);
            // Values are checked on leaving the page: a refused value makes the switch fail and
            // the page stays active, so the fields can be typed again.
            EXPECT_FALSE(s.SetActivePage(0));
            Type(s.GetActivePage(), 1175, "20");
            Type(s.GetActivePage(), 1173, "501");
            AnswerMessage(&seen);
            EXPECT_FALSE(s.SetActivePage(0));
            // Now both fields stand exactly at their limits, 20 and 500, and OK must accept them.
            Type(s.GetActivePage(), 1173, "500");
            platform::ui::ClickControl(s.GetActivePage(), 1171);
        },
        true, &result);
    EXPECT_EQ(result, IDOK);
    // The order matters: first the duplicate entry, then the levels, then the bytes.
    EXPECT_EQ(seen,
              (std::vector<std::string>{Text("MS_TOP_ERR_0310"), Text("MS_ADM_0129"), Text("MS_ADM_0130")}));
    EXPECT_TRUE(context.bForgetListDocument);
    ExpectGolden("design_cover_layout_calls");
}

TEST_P(OptionCommands, AnUnknownModeReadsAsTheLastLevel) {
    {
        CQVXSysManage* open = app->m_CommonProc.OpenActiveSystem();
        ASSERT_NE(open, nullptr);
        std::vector<CQVXDocument*> docs;
        // The search is by original name and can return several documents, so each gets the odd
        // value. The check for an empty result keeps the test from passing without having changed
        // anything.
        open->GetDataMap()->GetOriginalNameDocument(sjis("データレイアウト"), &docs);
        ASSERT_FALSE(docs.empty());
        for (CQVXDocument* doc : docs) doc->GetEachOutOp()->SetOutput(0x12345);
        app->m_CommonProc.CloseActiveSystem(open);
        before = Dump();
    }
    QVXOptionSheetContext context;
    int result = 0;
    Drive<CQVXSpcOptSheet>(
        QVXRunDesignOptionSheet, context,
        [&](CQVXSpcOptSheet& s) {
            s.SetActivePage(9);
            // Nothing is edited before OK, so the golden records what the sheet stores when it
            // falls back to this level.
            EXPECT_TRUE(platform::ui::IsControlChecked(s.GetActivePage(), 1171));
        },
        true, &result);
    ExpectGolden("design_mode_fallback");
}

// Runs the three sheets one after another with a shared context and compares once at the end, so a
// change leaked by any of them fails the test.
TEST_P(OptionCommands, CancelOfEverySheetLeavesTheSystemUnchanged) {
    const std::string folder = platform::fs::CurrentFolder();
    QVXOptionSheetContext context;
    int result = 0;
    Drive<CQVXComOptSheet>(
        QVXRunCommonOptionSheet, context,
        [&](CQVXComOptSheet& s) {
            NameDialog(sjis("改名"));
            CListCtrlEx* list = ListOf(s, 1116);
            Select(list, RowOf(list, 1, sjis("クラス定義")));
            platform::ui::ClickControl(s.GetActivePage(), 1120);
            s.SetActivePage(3);
            platform::ui::ClickControl(s.GetActivePage(), 1291);
        },
        false, &result);
    EXPECT_EQ(result, platform::ui::IDCANCEL);
    Drive<CQVXLstOptSheet>(
        QVXRunListOptionSheet, context,
        [&](CQVXLstOptSheet& s) { platform::ui::CheckControl(s.GetActivePage(), 1182, true); }, false,
        &result);
    Drive<CQVXSpcOptSheet>(
        QVXRunDesignOptionSheet, context,
        [&](CQVXSpcOptSheet& s) {
            s.SetActivePage(2);
            platform::ui::PushDialogScript([](Dialog& d) {
                Type(&d, 1178, "NEWPROG");
                Type(&d, 1179, "ID");
                Type(&d, 1180, "SUB");
                platform::ui::ClickControl(&d, IDOK);
            });
            platform::ui::ClickControl(s.GetActivePage(), 1151);
            CListCtrlEx* list = ListOf(s, 1150);
            // Uses the entry from the constructor, so the cancelled edits touch an existing row as
            // well as a new one.
            Select(list, RowOf(list, 0, "PAYMAIN"));
            platform::ui::ClickControl(s.GetActivePage(), 1152);
            // Leaving the page does not store the edits.
            s.SetActivePage(9);
            Type(s.GetActivePage(), 1175, "3");
        },
        false, &result);
    EXPECT_EQ(Difference(), "");
    EXPECT_EQ(platform::fs::CurrentFolder(), folder);
    EXPECT_FALSE(context.bRefreshTree);
}

// The system sheet of a system as it starts: the extension page shows the
// extensions of a COBOL system's sources, every page lets the user go on,
// and OK without a change leaves the system file as it was.
TEST_P(OptionCommands, TheSystemSheetOfANewSystemTakesOkUntouched) {
    QVXOptionSheetContext context;
    context.isCommentRuleUsable = [](CQVXSysManage*) { return 0; };
    int result = 0;
    std::vector<std::string> seen;
    std::map<int, std::string> extensions;
    Drive<CQVXSysOptSheet>(
        QVXRunSystemOptionSheet, context,
        [&](CQVXSysOptSheet& s) {
            // A switch fails when the page being left refuses its values, so walking through the
            // pages checks each one as it is left, and the jump after the loop covers the last.
            for (int i = 0; i < s.GetPageCount(); ++i) EXPECT_TRUE(s.SetActivePage(i)) << i;
            // A failed assertion leaves only this lambda. Drive still presses OK, and the empty
            // map then fails the comparison below.
            ASSERT_TRUE(s.SetActivePage(&s.m_Page2));
            for (int id = 1066; id <= 1073; ++id)
                extensions[id] = platform::ui::FromQString(
                    dynamic_cast<QLineEdit*>(platform::ui::FindControl(s.GetActivePage(), id))->text());
            // Queued for the OK that follows the script. No message is expected, but an unexpected
            // one is recorded and closed instead of leaving the test waiting.
            AnswerMessage(&seen);
        },
        true, &result);
    EXPECT_EQ(result, platform::ui::IDOK);
    EXPECT_EQ(seen, std::vector<std::string>{});
    // The last two fields hold several extensions each, every one in its own quotes with no
    // separator between them.
    EXPECT_EQ(extensions, (std::map<int, std::string>{{1066, "cob"},
                                                      {1067, "cob"},
                                                      {1068, "cob"},
                                                      {1069, "cbl"},
                                                      {1070, "ffd"},
                                                      {1071, "smd"},
                                                      {1072, "\"pmd\"\"pxd\"\"smd\""},
                                                      {1073, "\"smu\"\"pmu\""}}));
    EXPECT_EQ(Difference(), "");
}

// Supplies the parameters for the tests above; without such an instantiation the bodies of
// parameterized tests do not run.
HOME_TEST_ON_STARTING_SYSTEMS(OptionCommands);

}  // namespace
}  // namespace hometest
