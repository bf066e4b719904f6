// Test fixture of the main window: a Windows COBOL system offering the
// supplied documents, the window run modally with a body that drives it
// through its control and command numbers, and presses on its tree.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/home/maindlg/CQVXSplashWnd.h"
#include "platform/ui/command_id.h"
#include "platform/ui/control_id.h"

namespace hometest {

class MainWindowTest : public HomeTest {
public:
    enum class Press { checkBox, label, space };

protected:
    MainWindowTest() {
        sys.SetPlatForm(0);
        RegisterSystem("PAY");
        NewApp();
    }
    ~MainWindowTest() override { CQVXSplashWnd::DestroyCurrent(); }

    // Runs the window; body sees it initialised, with the splash gone
    // unless keepSplash.
    void Run(const std::function<void(CQVHOMEDlg&)>& body, bool keepSplash = false) {
        dialogs.OnDialog(CQVHOMEDlg::IDD, [&](platform::ui::Dialog& d) {
            if (!keepSplash) CQVXSplashWnd::DestroyCurrent();
            body(static_cast<CQVHOMEDlg&>(d));
        });
        CQVHOMEDlg dialog;
        dialog.DoModal();
        dialogs.OnDialog(CQVHOMEDlg::IDD, [](platform::ui::Dialog&) {});
    }

    // The item reached by the texts below the root (none: the root).
    static QTreeWidgetItem* Item(CQVHOMEDlg& d, std::initializer_list<const char*> path) {
        QTreeWidgetItem* item = d.GetRootItem();
        for (const char* text : path) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount() && !next; ++i)
                if (item->child(i)->text(0) == QString::fromUtf8(text)) next = item->child(i);
            item = next;
        }
        EXPECT_NE(item, nullptr);
        return item;
    }

    static void Do(CQVHOMEDlg& d, QTreeWidgetItem* item, Press how) {
        if (!item) return;
        QTreeWidget* tree = d.GetTree();
        if (how == Press::space) {
            tree->setCurrentItem(item);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QCoreApplication::sendEvent(tree, &key);
            return;
        }
        const QPoint at = how == Press::checkBox ? d.CheckBoxPoint(item) : d.LabelPoint(item);
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &release);
    }

    // The ticked items in display order, as "group/document" (the root as
    // "root", a group by its name).
    static std::vector<std::string> Ticks(CQVHOMEDlg& d) {
        std::vector<std::string> out;
        QTreeWidgetItem* root = d.GetRootItem();
        if (!root) return out;
        if (CQVHOMEDlg::IsChecked(root)) out.push_back("root");
        for (int g = 0; g < root->childCount(); ++g) {
            QTreeWidgetItem* group = root->child(g);
            if (CQVHOMEDlg::IsChecked(group)) out.push_back(group->text(0).toStdString());
            for (int i = 0; i < group->childCount(); ++i)
                if (CQVHOMEDlg::IsChecked(group->child(i)))
                    out.push_back(group->text(0).toStdString() + "/" +
                                  group->child(i)->text(0).toStdString());
        }
        return out;
    }

    static QString Text(CQVHOMEDlg& d, int id) {
        if (auto* edit = platform::ui::FindControlAs<QLineEdit>(&d, id)) return edit->text();
        return {};
    }
    static bool Enabled(CQVHOMEDlg& d, int id) {
        QWidget* w = d.GetDlgItem(id);
        EXPECT_NE(w, nullptr) << id;
        return w && w->isEnabled();
    }

    // Shows the kind as the kind list's handler will: the list's text, then
    // a first gathering.
    static void ChooseKind(CQVHOMEDlg& d, const char* kind) {
        d.FillDocumentKindCombo(sjis(kind));
        d.RefreshDocumentTree(d.m_nDocumentKind, 0);
    }

    std::vector<std::string> ShownSince(size_t from) const {
        std::vector<std::string> all = Shown();
        return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
    }

    CQVXOutInfomation& Info() { return app->m_OutInfo; }

    // The batch option dialog finished: the result and update-time folders
    // and the option file given, then OK.
    static void FinishBatchOptionDialog(platform::ui::Dialog& s, const std::string& folder,
                                        const std::string& optionFile) {
        s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_RESULTFOLDER)
            ->setText(platform::ui::ToQString(folder));
        s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_UPDATEFOLDER)
            ->setText(platform::ui::ToQString(folder));
        s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_OPTIONFILE)
            ->setText(platform::ui::ToQString(optionFile));
        platform::ui::ClickControl(&s, platform::ui::IDOK);
    }
};

}  // namespace hometest
