// The design-document option sheet driven through its controls: the call
// resolutions of the module page (a copy, stored only on OK), the data
// layout limits and modes, the file and form pages, and the layout pages'
// paths and browses.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "apps/home/settings/CQVXCallSolutionDlg.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXOutOpCommon.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDOK;

// The id must name a line edit on the given parent: the cast yields null for another kind of
// control and the call would crash. The text goes in through setText, so a length limit set on the
// edit cuts it here as well.
void Type(QWidget* parent, int id, const std::string& text) {
    dynamic_cast<QLineEdit*>(platform::ui::FindControl(parent, id))->setText(platform::ui::ToQString(text));
}
std::string Text(QWidget* parent, int id) {
    return platform::ui::FromQString(dynamic_cast<QLineEdit*>(platform::ui::FindControl(parent, id))->text());
}

// Answers the next call-resolution dialog with the three names.
platform::ui::DialogScript Resolution(const std::string& program, const std::string& ident,
                                      const std::string& sub) {
    // The names are captured by value because the script runs later, when the dialog opens, and by
    // then the caller's temporary strings are gone.
    return [=](Dialog& d) {
        Type(&d, 1178, program);
        Type(&d, 1179, ident);
        Type(&d, 1180, sub);
        platform::ui::ClickControl(&d, IDOK);
    };
}

// Holds a sheet wired to a recording host and to a set of call resolutions. Tests queue scripts
// first and then open the sheet. Checks inside a script see the controls, while checks after Run
// see what was stored in the options.
class DesignSheet : public testing::Test {
protected:
    // Both entries go in before the set is handed to the module page. A test that adds more
    // entries hands it over again.
    DesignSheet() {
        AddEntry("PAYMAIN", "WS-PROG", "PAYCALC");
        AddEntry("EMPREG", "CALL-NAME", "EMPCHK");
        sheet.m_Page3.SetOutOpCommon(&common);
    }
    // The script queues are reached through free functions and not held by the fixture, so a
    // script that a failed test left unused could otherwise answer a dialog of the next test.
    ~DesignSheet() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFileDialogScripts();
        platform::ui::ClearFolderBrowseScripts();
    }
    // The key is built from program and identifier, so one program may appear several times with
    // different identifiers. The called subprogram is not part of the key.
    void AddEntry(const std::string& program, const std::string& ident, const std::string& sub) {
        CQVXIdentiferOutOp op;
        op.SetKeyName(program, ident);
        op.SetProgramName(program);
        op.SetIdentName(ident);
        op.SetSubPrgName(sub);
        common.AddIdentifer(&op);
    }
    // Reads the stored options and not the page's list. The result is sorted by byte value to be
    // independent of the container's order, which puts lower case after upper case: "accept"
    // follows "PAYMAIN".
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (auto& [key, op] : *common.GetAllIdentifer())
            out.push_back(op->GetProgramName() + "/" + op->GetIdentName() + "/" + op->GetSubPrgName());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Queues the script and then opens the sheet, so the script runs inside DoModal while the
    // pages exist. The closing button is pressed after the script, so a script passed in need not
    // end the sheet itself. Pass false for ok to leave through Cancel.
    int Run(std::function<void(CQVXSpcOptSheet&)> script, bool ok = true) {
        platform::ui::PushDialogScript([this, script, ok](Dialog&) {
            script(sheet);
            sheet.PressButton(ok ? platform::ui::PSBTN_OK : platform::ui::PSBTN_CANCEL);
        });
        return sheet.DoModal();
    }
    // Looks on the active page, so the module page, index 2, must be showing; elsewhere the cast
    // has no list to return.
    CListCtrlEx* ModuleList() { return dynamic_cast<CListCtrlEx*>(sheet.GetActivePage()->GetDlgItem(1150)); }
    // Keeps the order shown on screen, unlike Entries, so a comparison also checks how the list
    // sorts its rows.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        CListCtrlEx* list = ModuleList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + "/" + list->GetItemText(i, 1) + "/" +
                           list->GetItemText(i, 2));
        return rows;
    }

    qvtest::TempDir temp;
    // Must stay below temp, whose path it reads while being built.
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXOutOpCommon common;
    RecordingHost host;
    // Declared last because it is given the address of host, and the constructor body hands its
    // page the address of common. Members are destroyed in reverse order, so both outlive the
    // sheet.
    CQVXSpcOptSheet sheet{&host};
};

TEST_F(DesignSheet, ADuplicateCallResolutionIsRefusedWithoutRegardToCase) {
    Run([&](CQVXSpcOptSheet& s) {
        s.SetActivePage(2);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPREG/CALL-NAME/EMPCHK", "PAYMAIN/WS-PROG/PAYCALC"}));
        // Differs from PAYMAIN/WS-PROG in case and in the subprogram. It is still a duplicate,
        // since program and identifier decide.
        platform::ui::PushDialogScript(Resolution("paymain", "ws-prog", "OTHER"));
        // The click opens the resolution dialog and returns once that is closed, so its script has
        // to be queued beforehand.
        platform::ui::ClickControl(s.GetActivePage(), 1151);
        // Another identifier of the same program is a new entry.
        platform::ui::PushDialogScript(Resolution("PAYMAIN", "WS-NEXT", "PAYOUT"));
        platform::ui::ClickControl(s.GetActivePage(), 1151);
        platform::ui::PushDialogScript(Resolution("accept", "X", "ACCSUB"));
        platform::ui::ClickControl(s.GetActivePage(), 1151);
        // The list sorts without regard to case, so "accept" comes first here, while the byte
        // order of Entries puts it last in the check after OK.
        EXPECT_EQ(Rows(), (std::vector<std::string>{"accept/X/ACCSUB", "EMPREG/CALL-NAME/EMPCHK",
                                                    "PAYMAIN/WS-NEXT/PAYOUT", "PAYMAIN/WS-PROG/PAYCALC"}));
        // Nothing reaches the options before OK.
        EXPECT_EQ(common.GetAllIdentifer()->size(), 2u);
    });
    // Three additions give one message, so the two that followed the duplicate went through.
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_TOP_ERR_0310"});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"EMPREG/CALL-NAME/EMPCHK", "PAYMAIN/WS-NEXT/PAYOUT",
                                                   "PAYMAIN/WS-PROG/PAYCALC", "accept/X/ACCSUB"}));
}

TEST_F(DesignSheet, CancelKeepsTheEntriesAlsoAfterLeavingTheModulePage) {
    Run(
        [&](CQVXSpcOptSheet& s) {
            s.SetActivePage(2);
            platform::ui::PushDialogScript(Resolution("NEWPROG", "ID", "SUB"));
            platform::ui::ClickControl(s.GetActivePage(), 1151);
            CListCtrlEx* list = ModuleList();
            // The row is looked up by its program name because the entry just added may have
            // shifted the row numbers.
            ClickRow(list, FindRow(list, 0, "EMPREG"));
            platform::ui::ClickControl(s.GetActivePage(), 1152);
            // The deleted row was the selected one, so nothing is left for the delete button to
            // act on.
            EXPECT_FALSE(s.GetActivePage()->GetDlgItem(1152)->isEnabled());
            // Leaving the page with one addition and one deletion pending must not write them to
            // the options; the Cancel that follows has to drop both.
            s.SetActivePage(0);
        },
        false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"EMPREG/CALL-NAME/EMPCHK", "PAYMAIN/WS-PROG/PAYCALC"}));
}

TEST_F(DesignSheet, DeletingSeveralRowsAndStoringOnOk) {
    AddEntry("C", "I3", "S3");
    AddEntry("D", "I4", "S4");
    // The constructor handed the set over when it held two entries; doing it again lets the page
    // start from all four.
    sheet.m_Page3.SetOutOpCommon(&common);
    Run([&](CQVXSpcOptSheet& s) {
        s.SetActivePage(2);
        CListCtrlEx* list = ModuleList();
        // Starts from an empty selection, so that exactly the three rows chosen below are deleted.
        list->clearSelection();
        // In the sorted list C, D, EMPREG, PAYMAIN these are rows 0, 2 and 3, with D left standing
        // between them. Removing row 0 moves the others up by one, so the deletion has to cope
        // with shifting row numbers.
        for (const char* program : {"C", "EMPREG", "PAYMAIN"})
            list->SetItemState(FindRow(list, 0, program), CListCtrlEx::LVIS_SELECTED,
                               CListCtrlEx::LVIS_SELECTED);
        EXPECT_TRUE(s.GetActivePage()->GetDlgItem(1152)->isEnabled());
        platform::ui::ClickControl(s.GetActivePage(), 1152);
        EXPECT_EQ(Rows(), std::vector<std::string>{"D/I4/S4"});
        // A cancelled dialog adds nothing.
        platform::ui::PushDialogScript([](Dialog& d) { d.EndDialog(platform::ui::IDCANCEL); });
        platform::ui::ClickControl(s.GetActivePage(), 1151);
    });
    EXPECT_EQ(Entries(), std::vector<std::string>{"D/I4/S4"});
}

TEST_F(DesignSheet, TheCallResolutionDialogWantsAllThreeNames) {
    // With all three names empty the focus goes to the first edit; otherwise it goes to the one
    // that is empty. A single space counts as a name and is kept untrimmed, so the last case
    // closes with OK.
    const struct {
        std::string program, ident, sub;
        int focus;  // the edit holding the focus, 0: closed with OK
    } cases[] = {{"", "", "", 1178}, {"P", "", "S", 1179}, {"P", "I", "", 1180}, {" ", " ", " ", 0}};
    for (const auto& c : cases) {
        RecordingHost h;
        CQVXCallSolutionDlg dlg(&h);
        // Stays at -1 if no control holds the focus, which matches none of the expected ids.
        int focus = -1;
        platform::ui::PushDialogScript([&](Dialog& d) {
            Type(&d, 1178, c.program);
            Type(&d, 1179, c.ident);
            Type(&d, 1180, c.sub);
            d.activateWindow();
            platform::ui::ClickControl(&d, IDOK);
            // Read after the OK click, because it is the refusal that moves the focus to the empty
            // edit.
            QWidget* f = d.focusWidget();
            focus = f ? platform::ui::ControlId(f) : -1;
        });
        const int result = dlg.DoModal();
        if (c.focus == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dlg.GetIdentName(), " ");
            EXPECT_TRUE(h.messages.empty());
        } else {
            EXPECT_NE(result, IDOK);
            EXPECT_EQ(h.messages, std::vector<std::string>{"MS_ADM_ERR_0230"});
            EXPECT_EQ(focus, c.focus);
        }
    }
    // 61 characters cannot be typed.
    CQVXCallSolutionDlg dlg(&host);
    platform::ui::PushDialogScript([&](Dialog& d) {
        // QLineEdit applies its maximum length to text set from code too, so 61 letters go in and
        // 60 can be read back.
        Type(&d, 1178, std::string(61, 'P'));
        EXPECT_EQ(Text(&d, 1178).size(), 60u);
        d.EndDialog(platform::ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DesignSheet, DataLayoutLevelsAndBytesAtAndBeyondTheirLimits) {
    // Levels run from 1 to 20 and bytes from 10 to 500, both ends included, and an empty field is
    // refused like a number out of range. Levels are checked first: with "0" and "9" both are
    // wrong, yet the one message is that for the levels.
    const struct {
        const char* levels;
        const char* bytes;
        const char* message;  // "" accepted
    } cases[] = {{"1", "10", ""},
                 {"20", "500", ""},
                 {"0", "50", "MS_ADM_0129"},
                 {"21", "50", "MS_ADM_0129"},
                 {"", "50", "MS_ADM_0129"},
                 {"10", "9", "MS_ADM_0130"},
                 {"10", "501", "MS_ADM_0130"},
                 {"0", "9", "MS_ADM_0129"},
                 {"10", "", "MS_ADM_0130"}};
    for (const auto& c : cases) {
        RecordingHost h;
        CQVXSpcOptSheet s(&h);
        // Valid start values that differ from both accepted cases. After a refusal they must still
        // be there, and after an accepted OK they must have been replaced.
        s.m_Page11.SetNumstep(10);
        s.m_Page11.SetNumbyte(50);
        platform::ui::PushDialogScript([&](Dialog&) {
            // The tab index does not follow the member's number: m_Page11 is tab 9, as m_Page10 is
            // tab 8 and m_Page8 is tab 6.
            s.SetActivePage(9);
            Type(s.GetActivePage(), 1175, c.levels);
            Type(s.GetActivePage(), 1173, c.bytes);
            s.PressButton(platform::ui::PSBTN_OK);
            // A refused OK leaves the sheet open, so Cancel has to end it.
            if (*c.message) s.PressButton(platform::ui::PSBTN_CANCEL);
        });
        const int result = s.DoModal();
        if (*c.message) {
            EXPECT_NE(result, IDOK) << c.levels << "/" << c.bytes;
            EXPECT_EQ(h.messages, std::vector<std::string>{c.message}) << c.levels << "/" << c.bytes;
            EXPECT_EQ(s.m_Page11.GetNumstep(), 10);
            EXPECT_EQ(s.m_Page11.GetNumbyte(), 50);
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(h.messages.empty());
            EXPECT_EQ(s.m_Page11.GetNumstep(), std::stoi(c.levels));
            EXPECT_EQ(s.m_Page11.GetNumbyte(), std::stoi(c.bytes));
        }
    }
}

TEST_F(DesignSheet, OutputModeRoundTripAndTheFallbackToTheLastLevel) {
    // Three stored values have a radio button of their own. Others, such as 0 or the mixed
    // 0x10102, show 1171, and OK then stores 0x20202 even though nothing was clicked. A sheet that
    // is merely opened and confirmed can therefore change the stored value.
    const struct {
        uint32_t stored;
        int checked;  // radio id
        int click;    // 0 none
        uint32_t result;
    } cases[] = {{0x10101, 1170, 0, 0x10101},   {0x20202, 1171, 0, 0x20202}, {0x40404, 1172, 0, 0x40404},
                 {0, 1171, 0, 0x20202},         {0x10102, 1171, 0, 0x20202}, {0x20202, 1171, 1172, 0x40404},
                 {0x40404, 1172, 1170, 0x10101}};
    for (const auto& c : cases) {
        CQVXSpcOptSheet s(&host);
        // Both numbers lie within the page's limits, so OK is not refused because of them.
        s.m_Page11.SetNumstep(5);
        s.m_Page11.SetNumbyte(40);
        s.m_Page11.SetOutput(c.stored);
        platform::ui::PushDialogScript([&](Dialog&) {
            s.SetActivePage(9);
            // Checks all three buttons, so that a second one left checked would fail too.
            for (int id : {1170, 1171, 1172})
                EXPECT_EQ(platform::ui::IsControlChecked(s.GetActivePage(), id), id == c.checked) << c.stored;
            if (c.click) platform::ui::ClickControl(s.GetActivePage(), c.click);
            s.PressButton(platform::ui::PSBTN_OK);
        });
        EXPECT_EQ(s.DoModal(), IDOK);
        EXPECT_EQ(s.m_Page11.GetOutput(), c.result) << c.stored;
    }
}

TEST_F(DesignSheet, FileListModeAndFormPage) {
    // Modes 0 to 2 each have a radio button. Mode 5 has none, so the page opens with no button
    // checked, and the click on 1147 then gives mode 1.
    for (int mode : {0, 1, 2, 5}) {
        CQVXSpcOptSheet s(&host);
        s.m_Page2.SetFileListMode(mode);
        s.m_Page10.SetCommonProcList(1);
        s.m_Page10.SetHvnZentCommonProc(1);
        s.m_Page10.SetControlScope(-1);
        platform::ui::PushDialogScript([&](Dialog&) {
            s.SetActivePage(1);
            const int ids[] = {1146, 1147, 1148};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(platform::ui::IsControlChecked(s.GetActivePage(), ids[i]), i == mode);
            if (mode == 5) platform::ui::ClickControl(s.GetActivePage(), 1147);
            // Switches tabs before OK, so the choice made on the file page must survive being
            // left.
            s.SetActivePage(8);
            EXPECT_TRUE(s.GetActivePage()->GetDlgItem(1165)->isEnabled());
            // The box starts checked, so one click clears it, and that disables 1165.
            platform::ui::ClickControl(s.GetActivePage(), 1164);
            EXPECT_FALSE(s.GetActivePage()->GetDlgItem(1165)->isEnabled());
            s.PressButton(platform::ui::PSBTN_OK);
        });
        EXPECT_EQ(s.DoModal(), IDOK);
        EXPECT_EQ(s.m_Page2.GetFileListMode(), mode == 5 ? 1 : mode);
        // The disabled box keeps its state.
        EXPECT_EQ(s.m_Page10.GetCommonProcList(), 0);
        EXPECT_EQ(s.m_Page10.GetHvnZentCommonProc(), 1);
        // The page shows no objection to -1 and must hand it back unchanged.
        EXPECT_EQ(s.m_Page10.GetControlScope(), -1);
    }
}

TEST_F(DesignSheet, BrowsesLeaveTheCurrentFolderAndAddOverlayFolders) {
    qvtest::TempDir system, overlays;
    std::filesystem::create_directories(overlays.path() / "one");
    std::filesystem::create_directories(overlays.path() / "two");
    qvtest::WriteFile(system.file("logo.bmp"), "BM");
    const std::string before = platform::fs::CurrentFolder();
    // The image browse on page 4 should start in this folder, while the overlay browse on page 6
    // should prefer the overlay folder already entered.
    sheet.m_Page6.SetFolder(system.str());
    sheet.m_Page8.SetFolder(system.str());
    sheet.m_Page8.SetOverlayFolder(overlays.file("one"));
    std::vector<std::string> startedIn;
    Run([&](CQVXSpcOptSheet& s) {
        s.SetActivePage(4);
        platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
            // Notes the process's current folder while the file dialog is up. It is expected to be
            // the system folder at this point and the earlier folder again once the sheet has
            // closed.
            startedIn.push_back(platform::fs::CurrentFolder());
            EXPECT_EQ(r.defaultExtension, "bmp");
            return std::optional<std::vector<std::string>>{{system.file("logo.bmp")}};
        });
        platform::ui::ClickControl(s.GetActivePage(), 1155);
        EXPECT_EQ(Text(s.GetActivePage(), 1154), system.file("logo.bmp"));
        s.SetActivePage(6);
        platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
            startedIn.push_back(r.startFolder);
            return std::optional<std::string>(overlays.file("two"));
        });
        platform::ui::ClickControl(s.GetActivePage(), 1159);
        // The same folder again, in other case.
        platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest&) {
            // Spelled TWO against the "two" already in the list. The comparison ignores case, so
            // the folder is refused with a message and not added again.
            std::string upper = overlays.file("TWO");
            return std::optional<std::string>(upper);
        });
        platform::ui::ClickControl(s.GetActivePage(), 1159);
    });
    EXPECT_EQ(startedIn, (std::vector<std::string>{system.str(), overlays.file("one")}));
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
    EXPECT_EQ(sheet.m_Page6.GetImageFile(), system.file("logo.bmp"));
    // Each folder stands in its own quotes with nothing between them. The first one was set
    // without quotes and gains them when the second is added.
    EXPECT_EQ(sheet.m_Page8.GetOverlayFolder(),
              "\"" + overlays.file("one") + "\"\"" + overlays.file("two") + "\"");
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_DBM_ERR_0203"});
}

TEST_F(DesignSheet, LayoutPagesCheckTheirPathsWhenLeft) {
    qvtest::TempDir system;
    std::filesystem::create_directories(system.path() / "ovl");
    qvtest::WriteFile(system.file("logo.bmp"), "BM");
    // Each refused row holds one fault, so the message can be tied to it. The image must be a full
    // path to an existing file: a missing file, a folder and a bare file name all give the same
    // message. On page 6 both fields may be empty together, but a folder without the text in 1160
    // is refused.
    const struct {
        int page;
        std::vector<std::pair<int, std::string>> texts;
        const char* message;  // "" accepted
    } cases[] = {
        {4, {{1154, system.file("missing.bmp")}}, "MS_ADM_0107"},
        {4, {{1154, system.str()}}, "MS_ADM_0107"},
        {4, {{1154, "logo.bmp"}}, "MS_ADM_0107"},
        {4, {{1154, system.file("logo.bmp")}}, ""},
        {6, {{1158, system.file("none")}, {1160, "ovd"}}, "MS_ADM_0106"},
        {6, {{1158, "\"" + system.file("ovl") + "*\""}, {1160, "ovd"}}, "MS_ADM_0108"},
        {6, {{1158, system.file("ovl")}, {1160, ""}}, "MS_COM_0115"},
        {6, {{1158, system.file("ovl")}, {1160, "o-d"}}, "MS_COM_0111"},
        {6, {{1158, ""}, {1160, ""}}, ""},
        {6, {{1158, system.file("ovl")}, {1160, "ovd"}, {1161, "rel.bmp"}}, "MS_COM_0118"},
        {6, {{1158, system.file("ovl")}, {1160, "ovd"}, {1161, system.file("logo.bmp")}}, ""},
    };
    for (const auto& c : cases) {
        RecordingHost h;
        CQVXSpcOptSheet s(&h);
        platform::ui::PushDialogScript([&](Dialog&) {
            s.SetActivePage(c.page);
            for (const auto& [id, text] : c.texts) Type(s.GetActivePage(), id, text);
            // SetActivePage returns false when the page being left refuses its contents, so moving
            // to tab 0 is what sets off the check.
            EXPECT_EQ(s.SetActivePage(0), *c.message == 0) << c.texts[0].second;
            // Cancel ends the sheet even while a refused page still holds the bad text. It must
            // not check again, since exactly one message is expected.
            s.PressButton(platform::ui::PSBTN_CANCEL);
        });
        s.DoModal();
        if (*c.message)
            EXPECT_EQ(h.messages, std::vector<std::string>{c.message}) << c.texts[0].second;
        else
            EXPECT_TRUE(h.messages.empty()) << c.texts[0].second;
    }
}

TEST_F(DesignSheet, TenTabsEachWithHelp) {
    Run([&](CQVXSpcOptSheet& s) {
        EXPECT_EQ(s.GetPageCount(), 10);
        for (int i = 0; i < s.GetPageCount(); ++i) {
            s.SetActivePage(i);
            EXPECT_TRUE(s.GetButton(platform::ui::ID_APPLY_NOW)->isHidden());
            s.PressButton(platform::ui::PSBTN_HELP);
        }
    });
    // Listed in tab order, which is not numeric order: 0433 comes before 0431.
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0429", "HP_ADM_0433", "HP_ADM_0431", "HP_ADM_0434",
                                                   "HP_ADM_0435", "HP_ADM_0436", "HP_ADM_0437", "HP_ADM_0438",
                                                   "HP_ADM_0442", "HP_ADM_0444"}));
}

}  // namespace
}  // namespace settingstest
