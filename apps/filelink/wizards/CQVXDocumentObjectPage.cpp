// Subject page.
#include "apps/filelink/wizards/CQVXDocumentObjectPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXDatabase.h"

using platform::ui::MakeControl;

// Turns the user's choice of subject into the codes m_nMainType and m_nAssetKind in Info().
// OnInitDialog sets the first state from the bits of m_nDbCreate, and the two click handlers then
// keep just one half of the page enabled. ApplyLanguages runs after the program boxes have been
// enabled and takes away those whose language flag is 0. OnWizardNext reads the controls, stores
// the codes and, for output method 4, also collects the chosen sources.
CQVXDocumentObjectPage::CQVXDocumentObjectPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXDocumentObjectPage::OnInitDialog() {
    auto* program = MakeControl<QRadioButton>(
        this, IDC_PROGRAM,
        QString::fromUtf8("プログラム主体(&S) - プログラムから見たドキュメントの出力が行えます。"));
    auto* copy = MakeControl<QRadioButton>(
        this, IDC_COPY, QString::fromUtf8("登録集主体(&V) - 登録集に関するドキュメントの出力が行えます。"));
    // All five radio buttons have the same parent, and Qt would treat them as one exclusive set.
    // The two button groups separate them, so choosing a kind does not clear the subject.
    auto* subjects = new QButtonGroup(this);
    subjects->addButton(program);
    subjects->addButton(copy);
    auto* programFiles =
        MakeControl<QCheckBox>(this, IDC_PROGRAM_FILES, QString::fromUtf8("プログラム定義ファイル(&P)"));
    auto* classFiles =
        MakeControl<QCheckBox>(this, IDC_CLASS_FILES, QString::fromUtf8("クラス定義ファイル(&C)"));
    auto* cobol = MakeControl<QRadioButton>(this, IDC_COBOL_COPY, QString::fromUtf8("COBOL登録集(&T)"));
    auto* screen = MakeControl<QRadioButton>(this, IDC_SCREEN_FORM, QString::fromUtf8("画面帳票定義体(&M)"));
    auto* file = MakeControl<QRadioButton>(this, IDC_FILE_DEF, QString::fromUtf8("ファイル定義体(&F)"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(cobol);
    kinds->addButton(screen);
    kinds->addButton(file);
    auto* layout = new QGridLayout(this);
    layout->addWidget(program, 0, 0, 1, 2);
    layout->addWidget(programFiles, 1, 1);
    layout->addWidget(classFiles, 2, 1);
    layout->addWidget(copy, 3, 0, 1, 2);
    layout->addWidget(cobol, 4, 1);
    layout->addWidget(screen, 5, 1);
    layout->addWidget(file, 6, 1);
    layout->setColumnMinimumWidth(0, 24);
    layout->setRowStretch(7, 1);
    connect(program, &QRadioButton::clicked, this, [this] { OnProgramSubject(); });
    connect(copy, &QRadioButton::clicked, this, [this] { OnCopySubject(); });

    // Bit 1 starts the page on the program subject and leaves the copy button free to click. Bit 2
    // starts it on the copy subject and disables the program controls. The blocks run in this
    // order, so with both bits set (value 3) the state left by the second one stands.
    const uint8_t create = Info().m_nDbCreate;
    if (create & 1) {
        for (int id : {IDC_PROGRAM, IDC_PROGRAM_FILES, IDC_CLASS_FILES}) Check(id, true);
        Enable(IDC_PROGRAM_FILES, true);
        Enable(IDC_CLASS_FILES, true);
        for (int id : {IDC_COBOL_COPY, IDC_SCREEN_FORM, IDC_FILE_DEF}) Enable(id, false);
    }
    if (create & 2) {
        Check(IDC_COPY, true);
        Check(IDC_COBOL_COPY, true);
        for (int id : {IDC_PROGRAM, IDC_PROGRAM_FILES, IDC_CLASS_FILES}) Enable(id, false);
        for (int id : {IDC_COBOL_COPY, IDC_SCREEN_FORM, IDC_FILE_DEF}) Enable(id, true);
    }
    // Has to come last: the blocks above check and enable the program boxes without looking at the
    // language flags.
    ApplyLanguages();
    return true;
}

// Only switches boxes off, never on. A caller that wants them available must enable them before
// calling this.
void CQVXDocumentObjectPage::ApplyLanguages() {
    if (Info().m_bCobolFlag == 0) {
        Check(IDC_PROGRAM_FILES, false);
        Enable(IDC_PROGRAM_FILES, false);
    }
    if (Info().m_bOcobolFlag == 0) {
        Check(IDC_CLASS_FILES, false);
        Enable(IDC_CLASS_FILES, false);
    }
}

void CQVXDocumentObjectPage::OnProgramSubject() {
    if (!IsChecked(IDC_PROGRAM)) return;
    Enable(IDC_PROGRAM_FILES, true);
    Enable(IDC_CLASS_FILES, true);
    for (int id : {IDC_COBOL_COPY, IDC_SCREEN_FORM, IDC_FILE_DEF}) Enable(id, false);
    ApplyLanguages();
}

void CQVXDocumentObjectPage::OnCopySubject() {
    if (!IsChecked(IDC_COPY)) return;
    // A screen or file choice made earlier is kept. If neither is set, the COBOL button is
    // checked, so the copy subject has a kind.
    if (!IsChecked(IDC_SCREEN_FORM) && !IsChecked(IDC_FILE_DEF)) Check(IDC_COBOL_COPY, true);
    Enable(IDC_PROGRAM_FILES, false);
    Enable(IDC_CLASS_FILES, false);
    for (int id : {IDC_COBOL_COPY, IDC_SCREEN_FORM, IDC_FILE_DEF}) Enable(id, true);
}

bool CQVXDocumentObjectPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(4, 3, 0);
    return true;
}

int CQVXDocumentObjectPage::OnWizardNext() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_PROGRAM)) {
        info.m_nMainType = 1;
        const bool programs = IsChecked(IDC_PROGRAM_FILES), classes = IsChecked(IDC_CLASS_FILES);
        if (!programs && !classes) {
            Message("MS_WRK_0001");
            return -1;
        }
        // The kinds add up as bits: programs give 1, classes give 2, both give 3.
        info.m_nAssetKind = programs && classes ? 3 : programs ? 1 : 2;
    } else if (IsChecked(IDC_COPY)) {
        info.m_nMainType = 2;
        // The kind buttons exclude each other, and 4 is the result when neither of the first two
        // is checked.
        info.m_nAssetKind = IsChecked(IDC_SCREEN_FORM) ? 0x30 : IsChecked(IDC_FILE_DEF) ? 8 : 4;
    }
    // Cleared for every output method, so sources gathered on an earlier pass do not remain after
    // the user changes the method.
    info.m_SelectedSources.clear();
    if (info.m_nOutputMethod == 4) {
        int kinds = info.m_nAssetKind;
        // The extra bit goes into the local copy only, and m_nAssetKind stays as stored. With kind
        // 3 and bit 2 of m_nDbDefState set, the request is made with 0x43.
        if ((info.m_nDbDefState & 2) && info.m_nMainType == 1 && (info.m_nAssetKind & 1)) kinds |= 0x40;
        CQVFILELINKApp& app = App();
        if (CQVXDatabase* chosen =
                app.m_pEntInterface ? app.m_pEntInterface->GetSelectedSources(kinds) : nullptr)
            for (const auto& source : *chosen->GetAllDbSource())
                if (source) info.m_SelectedSources.push_back(source->GetSource());
        // Reached with an empty list when there is no interface, when it returns no database, or
        // when that database yields no source. All three cases stop the wizard here with the same
        // message.
        if (info.m_SelectedSources.empty()) {
            Message("MS_WRK_0105");
            return -1;
        }
    }
    return 0;
}
