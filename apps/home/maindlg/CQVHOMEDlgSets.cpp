// The main window's document kind list and document sets: choosing a
// category or a set in the list, applying a stored set, and registering the
// current choice as a set.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/docsets/CQVXDocumentSetFile.h"
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "platform/text/sjis.h"
#include "platform/ui/command_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// Positions of the design-document settings in the option table.
enum SetKey {
    // The numbers go straight to GetOptionValue(1, key) as positions, so a changed or inserted one
    // would make ApplyDocumentSet read a different setting.
    keySubject = 0,
    keySubjectSub = 1,
    keyCover = 2,
    keyTitleShadow = 3,
    keyLineShadow = 4,
    keyDrawFrame = 5,
    keyFullPath = 6,
    keyCopyName = 7,
    keyComment = 8,
    keyJapanese = 9,
    keyDelivery = 10,
    keyAllResources = 11,
    keyFormat = 12,
    keyOutputFolder = 13,
};

// The text m_strCount holds while no target is chosen. It is made at the first call and kept, so
// the returned reference stays valid.
const std::string& NotSelected() {
    static const std::string text = sjis("未選択");
    return text;
}

bool IsWindows(const std::string& platform) {
    return platform::text::CompareNoCase(platform, "Windows") == 0;
}

// A null item is passed over, so callers can hand in a root or a parent without testing it first.
void SetChecked(QTreeWidgetItem* item, bool check) {
    if (item) item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
}

// A set's line "number:name" names the item when both parts match, case
// aside.
bool LineNamesItem(const std::string& line, unsigned number, const std::string& text) {
    // Only the first colon splits the line, so a name may hold colons itself: "12:A:B" gives
    // number "12" and name "A:B". The number is compared as text, so "012" does not match 12.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    return platform::text::EqualsNoCase(line.substr(0, colon), std::to_string(number)) &&
           platform::text::EqualsNoCase(line.substr(colon + 1), text);
}

}  // namespace

void CQVHOMEDlg::OnSelchangeDocumentKind() {
    m_strKindCombo = FromQString(m_pKindCombo->currentText());
    const std::string& text = m_strKindCombo;
    const bool windows = IsWindows(m_strPlatform);
    bool revert = false;

    // The three categories start from the system's settings, with nothing
    // ticked.
    auto category = [&](int kind) {
        m_strDocumentSetName.clear();
        m_nDocumentKind = kind;
        RefreshDocumentTree(kind, 0);
        m_nDelivery = 0;
        m_pDelivery->setChecked(false);
        // Delivery opens up for design documents about subject 1. With another subject the box
        // keeps the state it had.
        if (kind == 1) {
            if (m_nSubject == 1) m_pDelivery->setEnabled(true);
        } else {
            m_pDelivery->setEnabled(false);
        }
        m_nHtml = 0;
        m_pHtml->setChecked(false);
        m_pHtml->setEnabled(false);
        m_strChosenDocument.clear();
        m_pChosenItem = nullptr;
        platform::ui::EnableCommand(this, ID_REGISTER_DOCUMENT_SET, kind == 1);
        SetCheckRecursive(GetRootItem(), false);
        StoreOptionValues(kind);
        m_CommonProc.GetOptionList(kind, m_OptionNames, m_OptionValues);
        if (windows) {
            m_pSubjectProgram->setEnabled(true);
            m_pSubjectCopy->setEnabled(true);
            if (kind != 3 && m_nSubject == 2) {
                m_pSubjectList->setEnabled(true);
                m_pSubjectLabel->setEnabled(true);
            }
        }
    };

    if (text == sjis("設計書")) {
        category(1);
    } else if (text == sjis("一覧表")) {
        category(2);
    } else if (text == sjis("調査用資料")) {
        // This category is refused for subject 2 and for target kind 2. Nothing has been changed
        // at this point, so putting the list back is enough.
        if (m_nSubject == 2) {
            ShowMessage("MS_TOP_WAR_0750");
            revert = true;
        } else if (m_nTargetKind == 2) {
            ShowMessage("MS_TOP_WAR_0250");
            revert = true;
        } else {
            category(3);
        }
    } else {
        // ApplyDocumentSet returns nothing; an empty m_DocumentLines afterwards tells that the set
        // could not be read or names no documents, and the choice is then put back.
        ApplyDocumentSet(text);
        if (m_DocumentLines.empty()) {
            revert = true;
        } else {
            platform::ui::EnableCommand(this, ID_REGISTER_DOCUMENT_SET, true);
            m_strDocumentSetName = text;
        }
    }

    if (revert) {
        // Goes back to the index and text noted at the end of this handler. Both have to be
        // restored together, as the tooltip below is taken from m_strKindCombo.
        m_pKindCombo->setCurrentIndex(m_nKindIndex);
        m_strKindCombo = m_strKindText;
    }

    GatherOutputSettings();
    if (CQVHOMEApp* app = CQVHOMEApp::GetApp()) app->m_OutInfo.ReleaseSystem();
    UpdateBatchMenu(true);
    // Noted after a possible revert, so the next refused choice returns to the entry that is in
    // force now.
    m_nKindIndex = m_pKindCombo->currentIndex();
    m_strKindText = FromQString(m_pKindCombo->currentText());
    m_pKindCombo->setToolTip(ToQString(m_strKindCombo));
}

// Reads the set into locals first, so a failed read clears m_DocumentLines and leaves the other
// settings alone. After that the options go into the table, from there into the output settings
// and the controls, and last the tree is rebuilt and ticked from the set's lines.
void CQVHOMEDlg::ApplyDocumentSet(const std::string& name) {
    std::vector<std::string> documents, keys, values;
    int subject = 0;
    CQVXDocumentSetFile set;
    set.SetName(name);
    if (!set.Read(documents, keys, values, subject)) {
        m_DocumentLines.clear();
        return;
    }
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return;
    CQVXOutInfomation& info = app->m_OutInfo;

    m_DocumentLines = documents;
    m_OptionNames = keys;
    m_OptionValues = values;
    const int previousSubject = m_nSubject;
    m_nSubject = subject;

    // Targets of the other subject, none chosen.
    if (m_nSubject != previousSubject) {
        // The user is told only when chosen targets are about to be lost; with none chosen the
        // subject changes silently.
        if (m_strCount != NotSelected()) ShowMessage("MS_TOP_INF_0170");
        ReadKnownResources(m_nSubject);
        m_strCount = NotSelected();
        m_pCountEdit->setText(ToQString(m_strCount));
        m_nTargetKind = 0;
    }

    // The table has to be filled before the three helpers below are used, since they read from it
    // and not from the local vectors. Position 1 serves delivery sets too, although their document
    // kind becomes 4.
    m_CommonProc.SetOptionValues(1, keys, values);
    auto value = [&](SetKey key) { return m_CommonProc.GetOptionValue(1, key); };
    auto code = [&](SetKey key) { return CQVXCommonProc::TextAfterColon(value(key)); };
    // Only the exact text "ON" counts; a missing or different value is taken as off.
    auto on = [&](SetKey key) { return code(key) == "ON"; };

    m_pDelivery->setEnabled(false);
    // Delivery with format "HTML" gives kind 4, m_nHtml 1 and OutputFormat 4; delivery with
    // another format keeps kind 4 but gives m_nHtml 0 and OutputFormat 2. Without delivery the
    // format option is not looked at.
    if (on(keyDelivery)) {
        m_nDocumentKind = 4;
        m_nDelivery = 1;
        m_pHtml->setEnabled(true);
        const bool html = code(keyFormat) == "HTML";
        m_nHtml = html ? 1 : 0;
        info.OutputFormat = html ? 4 : 2;
        info.DesignOutputMethod = 1;
        info.OutputPackage = 1;
    } else {
        m_nDocumentKind = 1;
        m_nDelivery = 0;
        m_nHtml = 0;
        m_pHtml->setEnabled(false);
        info.OutputFormat = 2;
        info.DesignOutputMethod = 2;
        info.OutputPackage = 2;
    }
    m_pDelivery->setChecked(m_nDelivery != 0);
    m_pHtml->setChecked(m_nHtml != 0);

    m_pSubjectProgram->setChecked(m_nSubject == 1);
    m_pSubjectCopy->setChecked(m_nSubject != 1);
    // The buttons show the set's subject but cannot be used, because the set fixes it. Choosing a
    // category on Windows enables them again.
    m_pSubjectProgram->setEnabled(false);
    m_pSubjectCopy->setEnabled(false);
    info.DatabaseKind = static_cast<uint8_t>(m_nSubject == 1 ? 1 : 2);

    info.Subject = code(keySubject) == "PROGRAM" ? 1 : 2;

    const std::string kinds = code(keySubjectSub);
    const struct {
        const char* code;
        uint8_t bits;
        int listItem;
    } subjectKinds[] = {
        {"PROGRAM", 1, -1}, {"CLASS", 2, -1}, {"COBCOPY", 4, 0}, {"FORMDEF", 16 | 32, 1}, {"FILEDEF", 8, 2},
    };
    uint8_t mask = 0;
    // The names are searched for inside the option text, so several can apply: PROGRAM and CLASS
    // together give 1 | 2 = 3, FORMDEF alone gives 16 | 32 = 48. If more than one has a list item,
    // the last in table order stays selected. With no match the mask is 0 and the list is left as
    // it was.
    for (const auto& kind : subjectKinds) {
        if (kinds.find(kind.code) == std::string::npos) continue;
        mask |= kind.bits;
        if (kind.listItem >= 0) {
            m_pSubjectList->setCurrentIndex(kind.listItem);
            m_strSubjectText = FromQString(m_pSubjectList->currentText());
        }
        m_pSubjectList->setEnabled(false);
        m_pSubjectLabel->setEnabled(false);
    }
    info.SubjectSub = mask;

    // Stored the other way round from the switches below: "ON" gives 0.
    info.AllResources = on(keyAllResources) ? 0 : 1;
    info.OutputCover = on(keyCover) ? 1 : 0;
    info.TitleShadow = on(keyTitleShadow) ? 1 : 0;
    info.LineShadow = on(keyLineShadow) ? 1 : 0;
    info.DrawFrame = on(keyDrawFrame) ? 1 : 0;
    info.FullPathName = on(keyFullPath) ? 1 : 0;
    info.CopyNameType = code(keyCopyName) == "FILENAME" ? 2 : 1;

    // A set can ask for comments when the rule for them is not usable here. The user is then
    // warned and the set is applied without them; the Japanese names below are treated alike, with
    // 1 for off and 2 for on.
    if (!on(keyComment)) {
        info.OutputComment = 0;
    } else if (IsCommentRuleUsable(nullptr)) {
        info.OutputComment = 1;
    } else {
        ShowMessage("MS_TOP_WAR_0830");
        info.OutputComment = 0;
    }
    if (!on(keyJapanese)) {
        info.OutputJapanese = 1;
    } else if (IsItemDictionaryUsable(nullptr)) {
        info.OutputJapanese = 2;
    } else {
        ShowMessage("MS_TOP_WAR_0840");
        info.OutputJapanese = 1;
    }

    // Taken with value and not code, as a path such as C:\out has a colon of its own.
    m_strOutputFolderText = value(keyOutputFolder);
    {
        // The set's folder is no typing of the user's.
        QSignalBlocker quiet(m_pOutputFolder);
        m_pOutputFolder->setText(ToQString(m_strOutputFolderText));
    }
    info.OutputFolder = m_strOutputFolderText;
    info.DocumentFamily = 1;
    info.ExternalMainProgram = 0;

    // The tree is rebuilt only now because its contents depend on the subject, package and family
    // settings written above. The ticks must follow the rebuild.
    RefreshDocumentTree(m_nDocumentKind, 1);
    m_strChosenDocument.clear();
    m_pChosenItem = nullptr;

    QTreeWidgetItem* root = GetRootItem();
    SetChecked(root, true);
    for (QTreeWidgetItem* item : VisibleItemsBelowRoot()) {
        // Each item is cleared at its own turn, and a matching document ticks its group again.
        // This needs VisibleItemsBelowRoot to list a group before its documents, or the group's
        // tick would be lost.
        SetChecked(item, false);
        const unsigned number = ItemData(item);
        if (number <= kGroupItem) continue;
        const std::string text = FromQString(item->text(0));
        for (const std::string& line : m_DocumentLines)
            if (LineNamesItem(line, number, text)) {
                SetChecked(item, true);
                SetChecked(item->parent(), true);
                break;
            }
    }
}

// Writes "number:name" lines, the form LineNamesItem takes apart when a set is applied. The result
// is 1 even without an application object, so callers must test m_DocumentLines instead.
int CQVHOMEDlg::BuildDocumentLines() {
    m_DocumentLines.clear();
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 1;
    for (const auto& category : app->m_OutInfo.OutputCategories)
        for (const auto& document : category->m_Documents)
            m_DocumentLines.push_back(std::to_string(document->m_nNumber) + ":" + document->m_strName);
    return 1;
}

void CQVHOMEDlg::OnRegisterDocumentSet() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    UpdateData(true);
    GatherOutputSettings();
    if (app) app->m_OutInfo.ReleaseSystem();

    // Reads the application's OutputCategories, so it follows GatherOutputSettings and relies on
    // the lists still being there after ReleaseSystem.
    BuildDocumentLines();
    if (m_DocumentLines.empty()) {
        ShowMessage("MS_TOP_WAR_0130");
        return;
    }
    // Sets carry the design-document settings whatever the kind.
    StoreOptionValues(1);
    m_CommonProc.GetOptionList(1, m_OptionNames, m_OptionValues);

    CQVXMakeDocSetDlg dialog(this);
    dialog.m_bAskOverwrite = m_nSetRegistered;
    dialog.m_nSubject = m_nSubject;
    dialog.m_saDocuments = m_DocumentLines;
    dialog.m_saKeys = m_OptionNames;
    dialog.m_saValues = m_OptionValues;
    // Offers the name of the set last applied or registered. Choosing a category clears it, and
    // the dialog then keeps its own initial name.
    if (!m_strDocumentSetName.empty()) dialog.m_strName = m_strDocumentSetName;
    if (dialog.DoModal() != platform::ui::IDOK) return;

    FillDocumentKindCombo(dialog.m_strName);
    m_nSetRegistered = 1;
    // The window now stands on a set, so the subject and delivery controls are locked as they are
    // after ApplyDocumentSet.
    m_pSubjectProgram->setEnabled(false);
    m_pSubjectCopy->setEnabled(false);
    m_pSubjectList->setEnabled(false);
    m_pSubjectLabel->setEnabled(false);
    m_pDelivery->setEnabled(false);
    m_strDocumentSetName = dialog.m_strName;
    UpdateBatchMenu(true);
}
