// The common-resource folder dialog.
#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::ToQString;

namespace {

// Lets the user confirm the folders of common modules and common areas held in the system's
// common-source settings. Initialisation splits each stored text into a folder list and fills a
// list box; the add and delete buttons change only the boxes. OnOK joins the entries again and
// writes them into the settings. A group whose source set is not in use stays disabled and is
// neither loaded nor written. If the settings cannot be reached, the dialog closes itself as
// cancelled, which DoModal checks before showing anything.
void ShowMessage(const char* id) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

void ShowHelp(const char* id) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(id);
}

// Walks from the application to the common-source settings and gives null as soon as one link is
// missing, so callers test one pointer only. It is looked up again in OnOK instead of being kept
// from initialisation.
CQVXSysOpCommonSource* CommonSource() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXSysManage* sys = app ? app->m_OutInfo.m_pSysManage : nullptr;
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    return option ? option->GetSysOpCommonSource() : nullptr;
}

// The selected entry of a single-selection list, if any.
void DeleteSelected(CQVXFolderListBox* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    // takeItem hands ownership of the item to the caller, so it must be deleted here. The extent
    // is set afresh because the removed entry may have been the widest.
    delete list->takeItem(list->row(selected.front()));
    SetListExtent(list);
}

}  // namespace

CQVXInputComResFolderDlg::CQVXInputComResFolderDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXInputComResFolderDlg::~CQVXInputComResFolderDlg() = default;

// Initialisation is forced first because it may call Cancel. In that case m_bClosed is already set
// and IDCANCEL is returned without the dialog being shown.
int CQVXInputComResFolderDlg::DoModal() {
    EnsureInitialised();
    if (m_bClosed) return platform::ui::IDCANCEL;
    return platform::ui::Dialog::DoModal();
}

// EndDialog alone would not be enough during initialisation, as the modal run has not started yet;
// the flag carries the result over to DoModal.
void CQVXInputComResFolderDlg::Cancel() {
    m_bClosed = true;
    EndDialog(platform::ui::IDCANCEL);
}

bool CQVXInputComResFolderDlg::OnInitDialog() {
    setWindowTitle(ToQString(sjis("共通資産格納フォルダ指定")));
    auto* layout = new QVBoxLayout(this);
    // Builds one group: a list box with an add and a delete button beside it. The list parameter
    // is a reference to the member pointer, so each call also sets m_pModuleList or m_pAreaList,
    // which the handlers use later.
    auto group = [&](int groupId, int listId, int addId, int delId, const char* addText, const char* delText,
                     const char* title, CQVXFolderListBox*& list, void (CQVXInputComResFolderDlg::*add)(),
                     void (CQVXInputComResFolderDlg::*del)()) {
        auto* box = platform::ui::MakeControl<QGroupBox>(this, groupId, ToQString(sjis(title)));
        auto* row = new QHBoxLayout(box);
        list = platform::ui::MakeControl<CQVXFolderListBox>(box, listId);
        row->addWidget(list);
        auto* col = new QVBoxLayout;
        auto* a = platform::ui::MakeControl<QPushButton>(box, addId, ToQString(sjis(addText)));
        auto* d = platform::ui::MakeControl<QPushButton>(box, delId, ToQString(sjis(delText)));
        // The member-function pointer is captured by value, because the connection outlives this
        // call of the lambda.
        connect(a, &QPushButton::clicked, this, [this, add] { (this->*add)(); });
        connect(d, &QPushButton::clicked, this, [this, del] { (this->*del)(); });
        col->addWidget(a);
        col->addWidget(d);
        col->addStretch(1);
        row->addLayout(col);
        layout->addWidget(box);
    };
    group(IDC_MODULE_GROUP, IDC_MODULE_LIST, IDC_ADD_MODULE, IDC_DEL_MODULE, "追加(&O)", "削除(&D)",
          "共通モジュール", m_pModuleList, &CQVXInputComResFolderDlg::OnAddModule,
          &CQVXInputComResFolderDlg::OnDeleteModule);
    group(IDC_AREA_GROUP, IDC_AREA_LIST, IDC_ADD_AREA, IDC_DEL_AREA, "追加(&R)", "削除(&E)", "共通領域",
          m_pAreaList, &CQVXInputComResFolderDlg::OnAddArea, &CQVXInputComResFolderDlg::OnDeleteArea);
    auto* buttons = new QHBoxLayout;
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QStringLiteral("OK"));
    auto* cancel =
        platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = platform::ui::MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // The settings are read only after all controls exist, since the steps below enable, disable
    // and fill them.
    CQVXSysOpCommonSource* common = CommonSource();
    CQVXSysOpComSourceSet* modules = common ? common->GetComModuleSource() : nullptr;
    if (!modules) {
        Cancel();
        return false;
    }
    // Loads one source set into its group. Both flags must be 1: with a set flag of 1 and a how-to
    // flag of 0, inUse becomes 0, the four controls are disabled and the folder text is not read.
    auto take = [&](CQVXSysOpComSourceSet* set, CQVXFolderListBox* list, std::initializer_list<int> ids,
                    std::string& text, std::vector<std::string>& folders, int& inUse) {
        inUse = set->GetSetFlag() == 1 && set->GetHowtoFlag() == 1 ? 1 : 0;
        for (int id : ids)
            if (QWidget* w = GetDlgItem(id)) w->setEnabled(inUse != 0);
        if (!inUse) return;
        text = set->GetFolder();
        SplitFolders(text, folders);
        for (const std::string& folder : folders) list->AddFolder(folder);
        SetListExtent(list);
    };
    take(modules, m_pModuleList, {IDC_MODULE_GROUP, IDC_MODULE_LIST, IDC_ADD_MODULE, IDC_DEL_MODULE},
         m_strModuleFolders, m_ModuleFolders, m_bModuleInUse);
    // Both sets are required, even if one is not in use: a missing area set cancels the dialog
    // although the modules have been loaded by now.
    CQVXSysOpComSourceSet* areas = common->GetComAreaSource();
    if (!areas) {
        Cancel();
        return false;
    }
    take(areas, m_pAreaList, {IDC_AREA_GROUP, IDC_AREA_LIST, IDC_ADD_AREA, IDC_DEL_AREA}, m_strAreaFolders,
         m_AreaFolders, m_bAreaInUse);
    return true;
}

// Handles both add buttons; a nonzero argument means modules. The base file's extension is
// replaced to find the candidate list, so a base file "X.abc" leads to "X.pps" for modules and
// "X.cps" for areas. With candidates the selection dialog opens, otherwise the folder browser.
void CQVXInputComResFolderDlg::AddFolders(int module) {
    std::string listFile;
    ReplaceExtension(m_strBaseFile, module ? ".pps" : ".cps", listFile);
    std::vector<std::string> lines, added;
    bool hasEntry = false;
    // An unreadable file and one holding nothing but blank lines both count as no candidates and
    // lead to the browser.
    if (QVXReadTextFileLines(listFile, lines))
        for (const std::string& line : lines) hasEntry = hasEntry || !line.empty();
    if (hasEntry) {
        CQVXSelComResFolderDlg select(this);
        if (module)
            select.SetModule();
        else
            select.SetArea();
        select.SetBaseFile(m_strBaseFile);
        if (select.DoModal() == platform::ui::IDOK) select.GetSelected(added);
    } else {
        const char* prompt = module ? "共通モジュール格納フォルダを選択して下さい。"
                                    : "共通領域格納フォルダを選択して下さい。";
        // Kept as the browser spells it: the folder on disk.
        if (std::optional<std::string> folder = platform::ui::BrowseForFolder(this, sjis(prompt), ""))
            added.push_back(*folder);
    }
    CQVXFolderListBox* list = module ? m_pModuleList : m_pAreaList;
    // Folders already in the list are skipped, including duplicates within the new ones, because
    // each is added before the next is looked up. If the user cancelled, the vector is empty and
    // the list stays as it is.
    for (const std::string& folder : added)
        if (list->FindFolder(folder, m_bUpperCase != 0) < 0) list->AddFolder(folder);
    SetListExtent(list);
}

void CQVXInputComResFolderDlg::OnAddModule() {
    AddFolders(1);
}
void CQVXInputComResFolderDlg::OnAddArea() {
    AddFolders(0);
}
void CQVXInputComResFolderDlg::OnDeleteModule() {
    DeleteSelected(m_pModuleList);
}
void CQVXInputComResFolderDlg::OnDeleteArea() {
    DeleteSelected(m_pAreaList);
}
void CQVXInputComResFolderDlg::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens the help; with a modifier such as Shift the key goes on to the base
    // class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}
void CQVXInputComResFolderDlg::OnHelp() {
    ShowHelp("HP_TOP_5020");
}

// Takes the folders from the list boxes, not from the vectors filled at initialisation, because
// adding and deleting change only the boxes. The dialog ends with IDOK only when each group in use
// has at least one folder.
void CQVXInputComResFolderDlg::OnOK() {
    CQVXSysOpCommonSource* common = CommonSource();
    if (!common) return Cancel();
    if (m_bModuleInUse) {
        m_ModuleFolders = m_pModuleList->Folders();
        // Returning without EndDialog leaves the dialog open, so the user can add a folder after
        // the message.
        if (m_ModuleFolders.empty()) return ShowMessage("MS_TOP_WAR_0800");
        CQVXSysOpComSourceSet* modules = common->GetComModuleSource();
        if (!modules) return Cancel();
        JoinFolders(m_ModuleFolders, m_strModuleFolders);
        modules->SetFolder(m_strModuleFolders);
    }
    if (m_bAreaInUse) {
        m_AreaFolders = m_pAreaList->Folders();
        if (m_AreaFolders.empty()) return ShowMessage("MS_TOP_WAR_0800");
        CQVXSysOpComSourceSet* areas = common->GetComAreaSource();
        if (!areas) return Cancel();
        JoinFolders(m_AreaFolders, m_strAreaFolders);
        areas->SetFolder(m_strAreaFolders);
    }
    EndDialog(platform::ui::IDOK);
}
