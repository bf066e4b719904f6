// The system option sheet's comment page.
#include "apps/home/settings/CQVXSysOptP6Comment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/home/settings/CRMCRFComboBox.h"
#include "apps/home/settings/QVXCommentLibrary.h"
#include "commentui/qvcmtdlg.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Caption of the entry that both boxes get first, with an empty path and origin 0. It passes
// through sjis() wherever it is added, like the other captions here.
const char* const kNoRuleFile = "(指定なし)";
}

// The owner sets the two rule files, the line comment flag and the tab width before the page is
// shown. OnInitDialog copies them into the controls, and OnApply writes the controls back into the
// same members, where the getters find them. Leaving the page without OnApply keeps the old
// values.
CQVXSysOptP6Comment::CQVXSysOptP6Comment(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nCommentPage, sjis("コメント利用"), "HP_ADM_0500"), m_ids(ids) {
    // Opening the page reads the product's grammars, and a failure there
    // ends the sheet: not before the user opens it.
    SetInitialisedOnActivation();
}

// Read through the pointer on every call, so a folder changed elsewhere in the sheet is seen at
// the next activation. Without a source the folder counts as empty.
std::string CQVXSysOptP6Comment::SheetTemplateFolder() const {
    return m_pSheetTemplateFolder ? *m_pSheetTemplateFolder : std::string();
}

// Builds the controls first, then shows the stored values, then fills the boxes and selects in
// them. The boxes must hold their entries before SelectRuleFile can look for a path.
bool CQVXSysOptP6Comment::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* files = new QGroupBox(ToQString(sjis("コメント文法定義ファイル")), this);
    auto* grid = new QGridLayout(files);
    m_pHFBox = MakeControl<CRMCRFComboBox>(files, m_ids.nRuleHF);
    m_pBodyBox = MakeControl<CRMCRFComboBox>(files, m_ids.nRuleBody);
    auto* hfLabel = new QLabel(ToQString(sjis("ヘッダ/フッタ用(&H):")), files);
    auto* bodyLabel = new QLabel(ToQString(sjis("本文用(&D):")), files);
    hfLabel->setBuddy(m_pHFBox);
    bodyLabel->setBuddy(m_pBodyBox);
    m_pHFBox->setMinimumWidth(320);
    grid->addWidget(hfLabel, 0, 0);
    grid->addWidget(m_pHFBox, 0, 1);
    grid->addWidget(bodyLabel, 1, 0);
    grid->addWidget(m_pBodyBox, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(files);
    auto* line = MakeControl<QCheckBox>(
        this, m_ids.nLineComment, ToQString(sjis("データ項目に対する行内注記をドキュメントに反映する(&L)")));
    layout->addWidget(line);
    auto* extract = new QGroupBox(ToQString(sjis("抽出オプション")), this);
    auto* tabs = new QHBoxLayout(extract);
    auto* tab4 = MakeControl<QRadioButton>(extract, m_ids.nTab4, ToQString(sjis("４バイトとして扱う")));
    auto* tab8 = MakeControl<QRadioButton>(extract, m_ids.nTab8, ToQString(sjis("８バイトとして扱う")));
    auto* tabLabel = new QLabel(ToQString(sjis("タブの扱い(&T):")), extract);
    tabLabel->setBuddy(tab4);
    tabs->addWidget(tabLabel);
    tabs->addWidget(tab4);
    tabs->addWidget(tab8);
    tabs->addStretch();
    layout->addWidget(extract);
    layout->addStretch();
    connect(line, &QCheckBox::clicked, this, [this] { SetModified(); });
    for (CRMCRFComboBox* box : {m_pHFBox, m_pBodyBox})
        connect(box, &QComboBox::activated, this, [this] { SetModified(); });

    // Any nonzero flag shows as checked and comes back from OnApply as 1. For the tab width only 8
    // picks the second button: a stored 0 or 2 shows as 4, and OnApply then stores 4.
    m_nCheck = m_nLineCommentFlag;
    line->setChecked(m_nCheck != 0);
    (m_nTabSize == 8 ? tab8 : tab4)->setChecked(true);
    for (CRMCRFComboBox* box : {m_pHFBox, m_pBodyBox}) box->AddRuleFile(sjis(kNoRuleFile), {}, 0);
    // Must be set before the first AddRuleFiles, which loads the library from this folder
    // whichever folder it lists.
    m_strProductFolder = QVXProductFolder();
    m_strProductTemplateFolder = QVXProductTemplateFolder(m_strProductFolder);
    m_strUserTemplateFolder = SheetTemplateFolder();
    // Only -1 counts as failure; a product folder without grammar files returns 0 and the page
    // opens with the empty-path entry alone.
    if (AddRuleFiles(m_strProductTemplateFolder, CRMCRFComboBox::kProduct) < 0) {
        Message("MS_COM_ERR_0320");
        // Nothing is stored: the whole sheet ends.
        if (platform::ui::PropertySheet* sheet = GetSheet()) sheet->EndDialog(-1);
        return true;
    }
    // The separator is added before the folder is kept, because OnSetActive compares against this
    // form. When both folders are the same, case ignored, the second pass is skipped, or each file
    // would be listed twice. A failure in the user folder does not end the sheet.
    if (!m_strUserTemplateFolder.empty()) {
        m_strUserTemplateFolder = QVXWithSeparator(m_strUserTemplateFolder);
        if (!platform::text::EqualsNoCase(m_strUserTemplateFolder, m_strProductTemplateFolder))
            AddRuleFiles(m_strUserTemplateFolder, CRMCRFComboBox::kUser);
    }
    // Selected only after both folders are in, since the stored path may lie in either of them.
    m_pHFBox->SelectRuleFile(m_strHFRuleFile);
    m_pBodyBox->SelectRuleFile(m_strBodyRuleFile);
    return true;
}

// Lists the folder's grammar files, asks the library for each description and adds path and
// description to both boxes. An empty folder returns 0 without loading the library. A failure
// stops the loop but takes nothing back: if the third of five files fails, the first two stay in
// the boxes and the result is -1.
int CQVXSysOptP6Comment::AddRuleFiles(const std::string& folder, int origin) {
    if (folder.empty()) return 0;
    CQVXDllControl table;
    if (!table.Load(m_strProductFolder.c_str())) return -1;
    const std::string dir = QVXWithSeparator(folder);
    int added = 0;
    for (const std::string& name : QVXListGrammarFiles(dir)) {
        const std::string path = platform::text::Format("%s%s", dir.c_str(), name.c_str());
        // A fresh zeroed block for each file, so nothing from the file before reaches the library.
        tagQVXDLGPARAM block{};
        QVXPutBlockField(block.szPathA, path);
        std::string description;
        if (table.GetDescriptionCommentRuleFile(&block, &description, LibraryHelpCallback,
                                                LibraryMessageCallback) != 0)
            return -1;
        if (m_pHFBox->AddRuleFile(path, description, origin) < 0) return -1;
        if (m_pBodyBox->AddRuleFile(path, description, origin) < 0) return -1;
        ++added;
    }
    return added;
}

// Refills both boxes after the user folder has changed. The selections are read from the boxes
// before DeleteAllItems empties them, not from the stored rule files, so a choice not yet applied
// survives if its file is still listed. An empty user folder adds nothing.
void CQVXSysOptP6Comment::RebuildLists() {
    const std::string hf = m_pHFBox->GetSelectedRuleFile();
    const std::string body = m_pBodyBox->GetSelectedRuleFile();
    for (CRMCRFComboBox* box : {m_pHFBox, m_pBodyBox}) {
        box->DeleteAllItems();
        box->AddRuleFile(sjis(kNoRuleFile), {}, 0);
    }
    AddRuleFiles(m_strProductTemplateFolder, CRMCRFComboBox::kProduct);
    if (!platform::text::EqualsNoCase(m_strProductTemplateFolder, m_strUserTemplateFolder))
        AddRuleFiles(m_strUserTemplateFolder, CRMCRFComboBox::kUser);
    m_pHFBox->SelectRuleFile(hf);
    m_pBodyBox->SelectRuleFile(body);
}

bool CQVXSysOptP6Comment::OnSetActive() {
    // The boxes exist only once OnInitDialog has run; before that there is nothing to refill.
    if (!m_pHFBox) return true;
    const std::string sheet = SheetTemplateFolder();
    bool rebuild = false;
    // Refills only when the folder really differs from the one the lists were built with: set
    // where there was none, cleared, or changed. "D:\Work" against "d:\work" counts as unchanged,
    // so the boxes are left alone.
    if (m_strUserTemplateFolder.empty()) {
        if (!sheet.empty()) {
            m_strUserTemplateFolder = QVXWithSeparator(sheet);
            rebuild = true;
        }
    } else if (sheet.empty()) {
        m_strUserTemplateFolder.clear();
        rebuild = true;
    } else {
        const std::string folder = QVXWithSeparator(sheet);
        if (!platform::text::EqualsNoCase(folder, m_strUserTemplateFolder)) {
            // Rebuilt also when the new folder is the product's, so that the
            // files of the folder left are no longer offered.
            m_strUserTemplateFolder = folder;
            rebuild = true;
        }
    }
    if (rebuild) RebuildLists();
    return true;
}

bool CQVXSysOptP6Comment::OnApply() {
    m_nCheck = IsChecked(m_ids.nLineComment) ? 1 : 0;
    const std::string hf = m_pHFBox->GetSelectedRuleFile();
    // A path that differs from the stored one only in case keeps the stored spelling, so the owner
    // sees no change.
    if (!platform::text::EqualsNoCase(hf, m_strHFRuleFile)) m_strHFRuleFile = hf;
    const std::string body = m_pBodyBox->GetSelectedRuleFile();
    if (!platform::text::EqualsNoCase(body, m_strBodyRuleFile)) m_strBodyRuleFile = body;
    m_nLineCommentFlag = m_nCheck;
    // Falls back to 4 when neither button is checked, so the stored width is 4 or 8.
    m_nTabSize = IsChecked(m_ids.nTab4) ? 4 : IsChecked(m_ids.nTab8) ? 8 : 4;
    return CQVXSettingsPage::OnApply();
}
