// The fixture the tests of the output wizards share: a wizard run by script
// as the main window runs it, a button as the user sees it, the file-name
// method dialog, help pages and the fit on a small screen.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/layout_check.h"
#include "platform/ui/testing/shell_open_recorder.h"

namespace hometest {

// A button as the user sees it: "V" shown or "H" hidden, "E" enabled or "D"
// disabled, "+" checked or "-" not.
inline std::string ButtonState(const QWidget& parent, int id) {
    auto* box = platform::ui::FindControlAs<QAbstractButton>(&parent, id);
    if (!box) return "none";
    return std::string(box->isVisible() ? "V" : "H") + (box->isEnabled() ? "E" : "D") +
           (box->isChecked() ? "+" : "-");
}

// The texts of a window's labels and the titles of its groups, in their
// order.
inline QStringList LabelTexts(const QWidget& window) {
    QStringList texts;
    for (QLabel* l : window.findChildren<QLabel*>()) texts << l->text();
    return texts;
}
inline QStringList GroupTitles(const QWidget& window) {
    QStringList titles;
    for (QGroupBox* g : window.findChildren<QGroupBox*>()) titles << g->title();
    return titles;
}

inline void PressF1(QWidget& window) {
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &f1);
}

// What the file-name method dialog showed when it opened.
struct FileNameDialogSeen {
    std::string caption;
    int mask = -1;
    // Radios checked: full path, file only, source name, copy file.
    std::vector<bool> shown;
};

// A script for the file-name method dialog: notes what it shows, makes the
// clicks and ends it with the answer.
inline std::function<void(platform::ui::Dialog&)> FileNameDialogScript(FileNameDialogSeen& seen,
                                                                       std::vector<int> clicks, int answer) {
    return [&seen, clicks = std::move(clicks), answer](platform::ui::Dialog& d) {
        using D = CQVXDods541Dlg;
        auto& dlg = static_cast<D&>(d);
        seen.caption = platform::ui::FromQString(dlg.windowTitle());
        seen.mask = dlg.Get_MuskStatus();
        for (int id :
             {D::IDC_RADIO_FULLPATH, D::IDC_RADIO_FILEONLY, D::IDC_RADIO_SOURCENAME, D::IDC_RADIO_COPYFILE})
            seen.shown.push_back(platform::ui::IsControlChecked(&dlg, id));
        for (int id : clicks) platform::ui::ClickControl(&dlg, id);
        platform::ui::ClickControl(&dlg, answer);
    };
}

// The file-name method dialog confirmed with the other path form.
inline void ChooseTheOtherPathForm(platform::ui::Dialog& d) {
    const bool full = platform::ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_FULLPATH);
    platform::ui::ClickControl(
        &d, full ? CQVXDods541Dlg::IDC_RADIO_FILEONLY : CQVXDods541Dlg::IDC_RADIO_FULLPATH);
    platform::ui::ClickControl(&d, platform::ui::IDOK);
}

// The layout faults of a shown window; a picture of it as well when asked
// for (QV_WIZARD_SHOTS names a folder).
inline std::vector<std::string> FaultsAndShot(QWidget& window, const std::string& name) {
    std::vector<std::string> faults = platform::ui::testing::ShownLayoutFaults(&window);
    if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    return faults;
}

// The file names of the targets the shell was asked to open.
inline std::vector<std::string> FileNames(const std::vector<std::string>& targets) {
    std::vector<std::string> names;
    for (const std::string& target : targets)
        names.push_back(std::filesystem::path(target).filename().string());
    return names;
}

// A wizard of the output settings, made with its caption's id as the main
// window makes it.
template <class Sheet, int CaptionId>
class WizardTest : public MainWindowTest {
protected:
    using Drive = std::function<void(Sheet&)>;

    // Runs the wizard as the main window does, driven by the script.
    static int RunSheet(const Drive& drive) {
        platform::ui::ClearDialogScripts();
        platform::ui::PushDialogScript([drive](platform::ui::Dialog& d) {
            QCoreApplication::processEvents();
            drive(static_cast<Sheet&>(d));
        });
        Sheet sheet(CaptionId, nullptr, 0);
        return sheet.DoModal();
    }

    // A wizard of one page: Finish alone, with help, and nothing else to
    // press.
    static void ExpectFinishAloneWithHelp(Sheet& s) {
        namespace ui = platform::ui;
        EXPECT_EQ(s.GetWizardButtons(), static_cast<unsigned>(ui::PSWIZB_FINISH));
        EXPECT_TRUE(s.GetButton(ui::ID_WIZFINISH)->isEnabled());
        for (int id : {ui::ID_WIZBACK, ui::ID_WIZNEXT, ui::ID_APPLY_NOW})
            if (QPushButton* b = s.GetButton(id)) {
                EXPECT_FALSE(b->isVisible() && b->isEnabled()) << id;
            }
        EXPECT_TRUE(s.GetButton(ui::IDHELP)->isVisible());
    }

    // Runs the wizard from the main window's button, driven by the script;
    // false when the button could not be pressed.
    static bool RunFromMainWindow(CQVHOMEDlg& d, const Drive& drive) {
        platform::ui::ClearDialogScripts();
        platform::ui::PushDialogScript([&drive](platform::ui::Dialog& dialog) {
            QCoreApplication::processEvents();
            drive(static_cast<Sheet&>(dialog));
        });
        return platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT_SETTINGS);
    }

    // The holder's file-name choice, the clicks on the file-name method
    // dialog and its answer; what it showed and what the holder then holds.
    struct FileNameCase {
        int fullPath, copyName;
        std::vector<int> clicks;
        int answer;
        // Radios checked when it opened: full path, file only, source name, copy file.
        std::vector<bool> shown;
        int storedFullPath, storedCopyName;
    };

    // The file-name method dialog opened by the option page's button, with
    // its caption: it shows the holder's choice and stores its own at once.
    void ExpectTheFileNameDialogStoresAtOnce(const std::vector<FileNameCase>& cases, int button,
                                             const char* caption) {
        for (const FileNameCase& c : cases) {
            Info().FullPathName = c.fullPath;
            Info().CopyNameType = c.copyName;
            FileNameDialogSeen seen;
            RunSheet([&](Sheet& s) {
                platform::ui::PushDialogScript(FileNameDialogScript(seen, c.clicks, c.answer));
                EXPECT_TRUE(platform::ui::ClickControl(&s.m_OptionPage, button));
                s.PressButton(platform::ui::PSBTN_CANCEL);
            });
            EXPECT_EQ(seen.caption, sjis(caption));
            EXPECT_EQ(seen.mask, 0);
            EXPECT_EQ(seen.shown, c.shown) << c.fullPath << "/" << c.copyName;
            EXPECT_EQ(Info().FullPathName, c.storedFullPath) << "the dialog writes at once";
            EXPECT_EQ(Info().CopyNameType, c.storedCopyName);
        }
    }

    // The document ticked on the main window and the output settings
    // gathered as its button gathers them; before: the holder as it then is.
    void TickAndGather(CQVHOMEDlg& d, std::initializer_list<const char*> document,
                       CQVXOutInfomation& before) {
        QTreeWidgetItem* item = Item(d, document);
        if (!CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
        d.GatherOutputSettings();
        Info().ReleaseSystem();
        before = Info();
    }

    // A help page installed in the product folder.
    void InstallHelpPage(const std::string& file) {
        fs::create_directories(product.path() / "help");
        qvtest::WriteFile(product.file("help/" + file), "<html></html>");
    }

    // The system file open for writing in the holder, with a change in
    // memory: the sheet, ended by the button, closes it without writing it
    // and lets go of its lock.
    void ExpectTheSheetClosesTheSystemFileUnwritten(int button) {
        const std::string before = qvtest::ReadFile(SmfPath());
        auto access = std::make_unique<CQVXSmfAccess>();
        ASSERT_EQ(access->OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
        Info().SysManage = access->ReadSmf(nullptr);
        ASSERT_NE(Info().SysManage, nullptr);
        Info().SysManage->SetSystemId("CHANGED");
        Info().SmfAccess = std::move(access);
        RunSheet([button](Sheet& s) { s.PressButton(button); });
        EXPECT_EQ(Info().SmfAccess, nullptr);
        EXPECT_EQ(Info().SysManage, nullptr);
        EXPECT_EQ(qvtest::ReadFile(SmfPath()), before);
        CQVXSmfAccess again;
        EXPECT_EQ(again.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
        again.CloseSmf();
    }
};

}  // namespace hometest
