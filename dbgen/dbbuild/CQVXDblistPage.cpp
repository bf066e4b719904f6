// Source selection page: files and folders added to the entry's display
// sources, their removal, and the expansion into entry files.
#include "dbgen/dbbuild/CQVXDblistPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <ctime>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/message/CQVXFileDialog.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/QVXPrintDefUTF32.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// Collects the texts between pairs of double quotes and ignores whatever stands between the pairs,
// so `"cbl","cob"` gives `cbl` and `cob`. A list without a quote is one item as it stands, and an
// empty list gives none.
std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> items;
    if (list.find('"') == std::string::npos) {
        if (!list.empty()) items.push_back(list);
        return items;
    }
    size_t pos = 0;
    while ((pos = list.find('"', pos)) != std::string::npos) {
        const size_t end = list.find('"', pos + 1);
        // A last quote without a partner ends the scan, and the text after it is dropped.
        if (end == std::string::npos) break;
        // An empty pair of quotes gives no item; otherwise BuildMask would make the bare mask `*.`
        // of it.
        if (end > pos + 1) items.push_back(list.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return items;
}

// Gives the folder of the system marked active in the registry's system list. A missing list or
// entry yields an empty text.
std::string SystemFolder() {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    const CQVXEntrySystem* entry = list ? list->GetEntrySystem(list->GetActiveSystem()) : nullptr;
    return entry ? entry->GetFolder() : std::string();
}

// Each step down to the environment options may be null. The result is then empty, which
// StartFolder takes as the sign to fall back to SystemFolder.
std::string CurrentFolderOf(CQVXSysManage* sys) {
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
    return env ? env->GetCurrentFolder() : std::string();
}

// Fills the "%s" of a filter text from the masks in order.
std::string FillFilter(const std::string& filter, const std::vector<std::string>& masks) {
    return QVXDbFormatMessage(filter, masks);
}

}  // namespace

// The page keeps no sources of its own. The list widget mirrors the display sources in the
// database of the sheet's own interface: the add and delete handlers change both sides together,
// and OnWizardNext expands the stored sources, not the rows. The sheet pointer is used without a
// null test throughout.
CQVXDblistPage::CQVXDblistPage(CQVXDbPropSheet* sheet) : PropertyPage(IDD), m_pSheet(sheet) {
    // A project without its member list is told as the page opens.
    SetInitialisedOnActivation();
}

CQVXDblistPage::~CQVXDblistPage() = default;

// Reads the sheet's pointer anew on each call, so the page follows when the sheet gets another
// interface. The result may be null: the button handlers test it first, and Append relies on them
// having done so.
CQVXEntInterface* CQVXDblistPage::Interface() const {
    return m_pSheet->m_pOwnInterface;
}

// Turns `"cbl","cob"` into `*.cbl;*.cob` and the unquoted `smd` into `*.smd`. An empty list gives
// an empty mask.
std::string CQVXDblistPage::BuildMask(const std::string& list) {
    std::string mask;
    if (list.find('"') == std::string::npos) return list.empty() ? std::string() : "*." + list;
    for (const std::string& ext : Items(list)) mask += (mask.empty() ? "" : ";") + ("*." + ext);
    return mask;
}

// Masks keep the order and spelling of their first appearance: `*.smd;*.pmd` merged with
// `*.PMD;*.txt` gives `*.smd;*.pmd;*.txt`.
std::string CQVXDblistPage::MergeMasks(const std::string& a, const std::string& b) {
    std::vector<std::string> out;
    auto add = [&](const std::string& masks) {
        size_t pos = 0;
        while (pos <= masks.size()) {
            size_t semi = masks.find(';', pos);
            // The last mask has no semicolon after it, so its end is the end of the text; the step
            // to `semi + 1` then goes past the size and ends the loop.
            if (semi == std::string::npos) semi = masks.size();
            const std::string mask = masks.substr(pos, semi - pos);
            // An empty piece counts as already seen, so leading, doubled or trailing semicolons
            // leave no empty mask in the result.
            bool seen = mask.empty();
            for (const std::string& m : out) seen = seen || platform::text::EqualsNoCase(m, mask);
            if (!seen) out.push_back(mask);
            pos = semi + 1;
        }
    };
    add(a);
    add(b);
    std::string joined;
    for (const std::string& m : out) joined += (joined.empty() ? "" : ";") + m;
    return joined;
}

// The quotes tie the match to a whole entry: `cb` is not found in `"cbl","cob"`, but `CBL` is,
// since both sides are lower-cased.
bool CQVXDblistPage::IsListedExtension(const std::string& list, const std::string& ext) {
    if (ext.empty()) return false;
    const std::string lower = platform::text::ToLowerAscii(list);
    return lower.find("\"" + platform::text::ToLowerAscii(ext) + "\"") != std::string::npos;
}

void CQVXDblistPage::SplitFormMasks(const std::string& formList, std::string& formMask,
                                    std::string& utf32Mask) {
    // The marker in any letter case, but not at the very start.
    std::string plain, utf32;
    if (!QVXSplitUTF32(formList, plain, utf32, true, false)) {
        // Without a split the whole list serves as the form mask, and the UTF32 mask comes from
        // the string table as `*.smu;*.pmu`.
        formMask = BuildMask(formList);
        utf32Mask = "*." + QVXDbString(IDS_DBB_SUFFIX_SMU) + ";*." + QVXDbString(IDS_DBB_SUFFIX_PMU);
        return;
    }
    formMask = BuildMask(plain);
    utf32Mask = BuildMask(utf32);
}

bool CQVXDblistPage::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    m_pList = platform::ui::MakeControl<QListWidget>(this, IDC_LIST);
    // Several rows can be selected at once; OnDeleteSources walks them all, and OnAddFiles takes
    // its start folder from the first.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* addFiles =
        platform::ui::MakeControl<QPushButton>(this, IDC_ADD_FILES, QString::fromUtf8("ファイル追加(&F)..."));
    auto* addFolder = platform::ui::MakeControl<QPushButton>(this, IDC_ADD_FOLDER,
                                                             QString::fromUtf8("フォルダ追加(&O)..."));
    auto* remove = platform::ui::MakeControl<QPushButton>(this, IDC_DELETE, QString::fromUtf8("削除(&D)"));
    auto* sub = platform::ui::MakeControl<QCheckBox>(this, IDC_SUBFOLDER,
                                                     QString::fromUtf8("サブフォルダを含む(&S)"));
    grid->addWidget(m_pList, 0, 0, 4, 1);
    grid->addWidget(addFiles, 0, 1);
    grid->addWidget(addFolder, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(sub, 4, 0);
    connect(addFiles, &QPushButton::clicked, this, [this] { OnAddFiles(); });
    connect(addFolder, &QPushButton::clicked, this, [this] { OnAddFolder(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteSources(); });

    CQVXEntInterface* ent = Interface();
    CQVXDatabase* db = ent ? ent->m_pDatabase.get() : nullptr;
    if (db) {
        // An existing entry, or a start type other than 1, shows the stored display sources. A new
        // entry of start type 1 shows the single project that GetProjectOnly returns, and a
        // message appears when there is none.
        if (m_pSheet->m_bExistingEntry || db->GetStartType() != 1) {
            for (const auto& s : *db->GetAllDisplay()) m_pList->addItem(ToQString(s->GetSource()));
        } else if (std::unique_ptr<CQVXDbSource> project = ent->GetProjectOnly()) {
            m_pList->addItem(ToQString(project->GetSource()));
        } else if (m_pSheet->m_pMsgMap) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_0003");
        }
    }
    // A new entry starts with the box ticked. An existing entry shows its stored flag and is
    // unticked when it has no database. OnWizardNext writes the state back.
    sub->setChecked(!m_pSheet->m_bExistingEntry || (db && db->GetSubFolder() == 1));
    return true;
}

// Decides on each activation whether the sources may be edited, so a create type changed on
// another page takes effect here. With create type 3 the add and delete buttons are disabled,
// while the subfolder box stays usable.
bool CQVXDblistPage::OnSetActive() {
    if (GetSheet()) GetSheet()->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    CQVXEntInterface* ent = Interface();
    const bool team = ent && ent->m_pDatabase && ent->m_pDatabase->GetCreateType() == 3;
    for (int id : {IDC_ADD_FILES, IDC_DELETE, IDC_ADD_FOLDER})
        if (QWidget* b = GetDlgItem(id)) b->setEnabled(!team);
    return true;
}

std::string CQVXDblistPage::StartFolder() const {
    std::string folder = CurrentFolderOf(m_pSheet->m_pSysManage);
    if (folder.empty()) folder = SystemFolder();
    return folder;
}

// Adds the source to the database and the row to the list in one place, so the two stay in step.
// The interface and its database must exist. The new row ends as the sole selection, which makes
// its folder the start folder of the next OnAddFiles.
void CQVXDblistPage::Append(const CQVXDbSource& source) {
    CQVXDatabase* db = Interface()->m_pDatabase.get();
    db->AddDisplay(&source);
    m_pList->addItem(ToQString(source.GetSource()));
    m_pList->clearSelection();
    QListWidgetItem* item = m_pList->item(m_pList->count() - 1);
    item->setSelected(true);
    m_pList->setCurrentItem(item);
    m_pList->scrollToItem(item);
}

// Builds the dialog filter from the interface's extension lists, then judges each chosen path by
// itself: length, extension, duplicate. A refused path gets its message and the loop goes on, so
// the other chosen files are still added.
void CQVXDblistPage::OnAddFiles() {
    CQVXEntInterface* ent = Interface();
    if (!ent || !ent->m_pDatabase) return;
    const std::string copyMask = BuildMask(ent->m_strCopyExt);
    const std::string fileMask = BuildMask(ent->m_strFileDefExt);
    std::string formMask, utf32Mask;
    SplitFormMasks(ent->m_strFormDefExt, formMask, utf32Mask);
    const std::string screenFormMask = MergeMasks(BuildMask(ent->m_strScreenDefExt), formMask);

    std::string folder = StartFolder();
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // A selected row overrides the default start folder. For a folder row this is its parent:
    // `/src/app` opens the dialog at `/src`.
    if (!selected.isEmpty()) folder = QVXFolderOf(FromQString(selected.front()->text()));

    const uint8_t platform = m_pSheet->m_pSysManage ? m_pSheet->m_pSysManage->GetPlatForm() : 0;
    const bool copyDb = m_pSheet->m_nDbKind == 1;
    std::string filter, initial;
    // The filter depends first on the database kind. Outside a copy database, platform 0 offers
    // projects and SAI files and other platforms offer SAI files alone; a copy database offers
    // screen and form masks for the reduced product and the full set otherwise.
    if (!copyDb && platform == 0) {
        filter = QVXDbString(IDS_DBB_FILTER_PROGRAM);
        initial = "*.prj;*.hlv";
    } else if (!copyDb) {
        filter = QVXDbString(IDS_DBB_FILTER_SAI);
        initial = "*.sai";
    } else if (m_pSheet->m_byProductType == QVX_PRODUCT_REDUCED) {
        filter = FillFilter(QVXDbString(IDS_DBB_FILTER_REDUCED), {screenFormMask, screenFormMask});
        initial = screenFormMask;
    } else {
        // Each mask is passed twice because the filter text holds it once in the visible label and
        // once as the pattern. The order must follow the eight placeholders of the text: copy,
        // screen and form, UTF32 form, file definition.
        filter = FillFilter(
            QVXDbString(IDS_DBB_FILTER_COPY),
            {copyMask, copyMask, screenFormMask, screenFormMask, utf32Mask, utf32Mask, fileMask, fileMask});
        initial = "*.prj";
    }
    CQVXFileDialog dialog(true, nullptr, initial.c_str(),
                          platform::ui::OFN_ALLOWMULTISELECT | platform::ui::OFN_PATHMUSTEXIST |
                              platform::ui::OFN_FILEMUSTEXIST | platform::ui::OFN_HIDEREADONLY |
                              platform::ui::OFN_EXPLORER,
                          filter.c_str(), this);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != platform::ui::IDOK) return;

    for (const std::string& path : dialog.GetSelectedPaths()) {
        // A path of 256 bytes still passes and one of 257 is refused, the same limit as for
        // folders in OnAddFolder.
        if (path.size() >= 257) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_COM_0105");
            continue;
        }
        const std::string ext = platform::text::ToLowerAscii(QVXGetExtensionText(path));
        // Stays -1 unless the extension fits the database kind and platform. The test is needed
        // although the dialog has a filter, since a name can also be typed in.
        int type = -1;
        if (!copyDb) {
            if (platform != 0) {
                if (ext == "sai") type = QVX_SRC_SAI;
            } else if (ext == "prj") {
                type = QVX_SRC_PROJECT;
            } else if (ext == "sai") {
                type = QVX_SRC_SAI;
            } else if (ext == "hlv") {
                type = QVX_SRC_HLV;
            }
        } else if (ext == "prj") {
            type = QVX_SRC_PROJECT;
        } else if (ext == "hlv") {
            type = QVX_SRC_HLV;
        } else if (IsListedExtension(ent->m_strCopyExt, ext) ||
                   IsListedExtension(ent->m_strFileDefExt, ext) ||
                   IsListedExtension(ent->m_strScreenDefExt, ext) ||
                   IsListedExtension(ent->m_strFormDefExt, ext)) {
            type = QVX_SRC_OTHER;
        }
        if (type < 0) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0234");
            continue;
        }
        bool listed = false;
        // The check reads the database, which Append extends within this loop, so a path also
        // counts as listed when it was added earlier in the same selection.
        for (const auto& s : *ent->m_pDatabase->GetAllDisplay())
            listed = listed || platform::text::EqualsNoCase(s->GetSource(), path);
        if (listed) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0202");
            continue;
        }
        CQVXDbSource source;
        source.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
        // The add mark is what lets OnDeleteSources remove the source again; without it the row
        // would be refused there.
        source.SetAdd(1);
        source.SetSourceType(static_cast<uint8_t>(type));
        source.SetSource(path);
        Append(source);
    }
}

// Takes one folder at a time, so a refusal ends the method. The folder is stored as a single
// source here; its files are looked up when OnWizardNext expands the sources.
void CQVXDblistPage::OnAddFolder() {
    CQVXEntInterface* ent = Interface();
    if (!ent || !ent->m_pDatabase) return;
    CQVXSelFolder browser(this, StartFolder());
    if (!browser.Browse()) return;
    const std::string folder = browser.m_strFolder;
    if (folder.size() > 256) {
        m_pSheet->m_pMsgMap->ShowMessageWindow("MS_COM_0105");
        return;
    }
    for (const auto& s : *ent->m_pDatabase->GetAllDisplay()) {
        if (platform::text::EqualsNoCase(s->GetSource(), folder)) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0203");
            return;
        }
    }
    CQVXDbSource source;
    source.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
    source.SetAdd(1);
    source.SetSourceType(QVX_SRC_FOLDER);
    source.SetSource(folder);
    Append(source);
}

// Removes the selected rows from list and database after a confirmation. Sources without the add
// mark stay, each with its own message, and the remaining rows are still handled.
void CQVXDblistPage::OnDeleteSources() {
    CQVXEntInterface* ent = Interface();
    if (!ent || !ent->m_pDatabase) return;
    if (m_pList->selectedItems().isEmpty()) {
        m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_0103");
        return;
    }
    if (m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_0005") != platform::ui::IDOK) return;
    CQVXDatabase& db = *ent->m_pDatabase;
    // Runs from the last row up because taking a row moves the later ones: with rows 1 and 3
    // selected, removing 3 first leaves row 1 at its number.
    for (int row = m_pList->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_pList->item(row);
        if (!item->isSelected()) continue;
        const std::string text = FromQString(item->text());
        CQVXDbSource* source = nullptr;
        for (const auto& s : *db.GetAllDisplay())
            if (!source && platform::text::EqualsNoCase(s->GetSource(), text)) source = s.get();
        if (source && source->GetAdd()) {
            // Copies the path first, so the argument of DelDisplay does not depend on the source
            // object it is asked to remove.
            const std::string stored = source->GetSource();
            // takeItem hands the item over to the caller, so it has to be deleted here; `item`
            // must not be used after this.
            delete m_pList->takeItem(row);
            db.DelDisplay(stored);
        } else {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0237");
        }
    }
}

// Stores the page's choices, expands the display sources into entry files and filters those by
// type and platform. Each failed step returns -1, which keeps the wizard on this page; 0 lets it
// go on.
int CQVXDblistPage::OnWizardNext() {
    CQVXEntInterface* ent = Interface();
    if (!ent || !ent->m_pDatabase) return -1;
    // Clears the results of an earlier Next, so going back and forward does not mix old entry
    // files with new ones.
    ent->m_EntryFiles.clear();
    CQVXDatabase& db = *ent->m_pDatabase;
    if (db.GetAllDisplay()->empty()) {
        m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_0105");
        return -1;
    }
    db.SetSubFolder(GetDlgItemAs<QCheckBox>(IDC_SUBFOLDER)->isChecked() ? 1 : 0);
    db.SetCreate(m_pSheet->m_nDbKind == 1 ? 2 : 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The mode is set before the expansion because a negative value found in it afterwards is read
    // as failure, as is a null result.
    ent->m_nMode = m_pSheet->m_nDbKind;
    CQVXDatabase* expanded = ent->ExpandAllSources(m_pSheet->m_nDbKind);
    QApplication::restoreOverrideCursor();
    if (!expanded || ent->m_nMode < 0) return -1;
    // Set only after a successful expansion; CQVXDbsailistPage reads its entry files through this
    // pointer.
    m_pSheet->m_pExpInterface = ent;

    bool needsBuilder = false;
    const bool unix = m_pSheet->m_byPlatform == 1 || m_pSheet->m_byPlatform == 2;
    auto& files = ent->m_EntryFiles;
    // Counts down so that erasing an entry does not shift those still to be visited. The decrement
    // sits in the condition because `i` is unsigned: three files give 2, 1, 0, and an empty list
    // never enters the loop.
    for (size_t i = files.size(); i-- > 0;) {
        CQVXEntEntryFiles& e = *files[i];
        e.m_byMark = 0;
        e.m_bySection = 3;
        bool keep = true;
        switch (e.m_bySourceType) {
            case QVX_SRC_SAI: break;
            // Project entries are dropped for each database kind and platform.
            case QVX_SRC_PROJECT: keep = false; break;
            case QVX_SRC_HLV:
                // Halvern entries stay only when the database is not a copy database and the
                // platform is neither 1 nor 2. One that stays makes the registry check below
                // necessary.
                keep = !(m_pSheet->m_nDbKind == 1 || unix);
                needsBuilder = needsBuilder || keep;
                break;
            default: keep = !unix; break;
        }
        if (!keep) files.erase(files.begin() + static_cast<long>(i));
    }
    if (needsBuilder) {
        CQVXRegAccess reg;
        if (!reg.ReadHalvern(std::string(), 1)) {
            m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0307");
            return -1;
        }
    }
    // Tested again after the filter, since a non-empty source list can still leave no usable entry
    // file.
    if (files.empty()) {
        m_pSheet->m_pMsgMap->ShowMessageWindow("MS_DBM_ERR_0236");
        return -1;
    }
    return 0;
}

bool CQVXDblistPage::OnCommandHelp() {
    if (m_pSheet->m_pHelpMap)
        m_pSheet->m_pHelpMap->ShowHelpWindow(m_pSheet->m_nDbKind == 1 ? "HP_WRK_0302" : "HP_WRK_0202");
    return true;
}
