// Output-method page of the wizards.
#include "apps/filelink/wizards/CQVXDocumentFormPage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentMainSelPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXDatabase.h"

using platform::ui::MakeControl;

// Lets the user choose between the delivery format and the single format, and for the latter
// between the whole database and selected sources. OnInitDialog derives the allowed choices from
// the record, and the click handlers keep the two scope buttons in line with the chosen format.
// OnWizardNext writes the choice back to the record and returns the id of the page to jump to, 0
// for the normal next page, or -1 to stay here.
CQVXDocumentFormPage::CQVXDocumentFormPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXDocumentFormPage::OnInitDialog() {
    auto* delivery = MakeControl<QRadioButton>(this, IDC_DELIVERY, QString::fromUtf8("納品形式で出力(&A) "));
    auto* note = MakeControl<QLabel>(this, IDC_DELIVERY_NOTE,
                                     QString::fromUtf8("-納品用として一括でドキュメントを出力します。"));
    auto* single = MakeControl<QRadioButton>(this, IDC_SINGLE, QString::fromUtf8("単一形式で出力(&T) "));
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    auto* database = MakeControl<QRadioButton>(
        group, IDC_DATABASE, QString::fromUtf8("選択されている保守用データベースの全資産が対象です。(&D)"));
    auto* sources = MakeControl<QRadioButton>(
        group, IDC_SOURCES,
        QString::fromUtf8("COBOL開発マネージャ上から選択したフォルダファイルが対象です。(&F)"));
    inner->addWidget(database);
    inner->addWidget(sources);
    // The two formats form one exclusive pair. The scope buttons belong to the group box instead,
    // so choosing a scope does not clear the format.
    auto* forms = new QButtonGroup(this);
    forms->addButton(delivery);
    forms->addButton(single);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(delivery);
    layout->addWidget(note);
    layout->addWidget(single);
    layout->addWidget(group);
    layout->addStretch(1);
    // The clicked signal comes from user action and not from setting a button in code, so the
    // starting state below has to be set control by control.
    connect(delivery, &QRadioButton::clicked, this, [this] { OnDelivery(); });
    connect(single, &QRadioButton::clicked, this, [this] { OnSingle(); });

    CQVXOutInfomation& info = Info();
    const bool list = info.m_nDocFamily == 2;
    const bool have = info.m_bDevMgrSources != 0;
    Show(IDC_DELIVERY_NOTE, !list);
    Enable(IDC_DELIVERY, !list);
    Enable(IDC_SINGLE, true);
    Enable(IDC_DATABASE, list || have);
    Enable(IDC_SOURCES, have);
    // A design run without development-manager sources starts on delivery, with both scope buttons
    // disabled until the single format is clicked. Otherwise the single format is preselected,
    // with the sources when there are any and else the database.
    if (!list && !have) {
        Check(IDC_DELIVERY, true);
    } else {
        Check(IDC_SINGLE, true);
        Check(have ? IDC_SOURCES : IDC_DATABASE, true);
    }
    // These databases allow no delivery format: creation bit 2 is set, or OCOBOL is on without
    // COBOL. The block comes after the general defaults because it overrides them.
    if ((info.m_nDbCreate & 2) || (info.m_bOcobolFlag == 1 && info.m_bCobolFlag == 0)) {
        Enable(IDC_DELIVERY, false);
        Enable(IDC_DELIVERY_NOTE, false);
        Enable(IDC_SINGLE, true);
        Check(IDC_DELIVERY, false);
        Check(IDC_SINGLE, true);
        if (have) {
            Enable(IDC_SOURCES, true);
            Check(IDC_DATABASE, false);
            Check(IDC_SOURCES, true);
        } else {
            Enable(IDC_DATABASE, true);
            Check(IDC_SOURCES, false);
            Check(IDC_DATABASE, true);
            Enable(IDC_SOURCES, false);
        }
    }
    return true;
}

// Delivery has no scope of its own, so both scope buttons are disabled; OnWizardNext tests the
// delivery button first and does not look at them then.
void CQVXDocumentFormPage::OnDelivery() {
    Enable(IDC_DATABASE, false);
    Enable(IDC_SOURCES, false);
    Check(IDC_DATABASE, false);
    Check(IDC_SOURCES, false);
}

// A scope that is already checked is kept, and the database is chosen only when there is none, so
// the single format does not go on without a scope.
void CQVXDocumentFormPage::OnSingle() {
    Enable(IDC_DATABASE, true);
    Enable(IDC_SOURCES, Info().m_bDevMgrSources == 1);
    if (!IsChecked(IDC_DATABASE) && !IsChecked(IDC_SOURCES)) Check(IDC_DATABASE, true);
}

bool CQVXDocumentFormPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(2, 2, 0);
    return true;
}

int CQVXDocumentFormPage::OnWizardNext() {
    CQVFILELINKApp& app = App();
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_DELIVERY)) {
        if (info.m_nDocFamily == 1) {
            info.m_nOutputForm = 1;
            info.m_nOutputMethod = 1;
            info.m_nAssetKind = 0;
            info.m_nMainType = 0;
            return CQVXDocumentMainSelPage::IDD;
        }
        return 0;
    }
    info.m_nOutputForm = 2;
    // Method 2 stands for the whole database and 4 for the chosen sources; MakeExtractInf later
    // sends them as output styles 2 and 3.
    info.m_nOutputMethod = IsChecked(IDC_DATABASE) ? 2 : 4;
    if (info.m_nDbDefState != 2) return 0;
    // With m_nDbDefState at exactly 2 the main type and asset kind are fixed here from the product
    // type, and the wizard jumps to the document selection.
    if (app.m_nProductType == 4) {
        info.m_nMainType = 2;
        info.m_nAssetKind = 0x30;
    } else {
        info.m_nMainType = 1;
        info.m_nAssetKind = 1;
    }
    // Going back and pressing Next again runs this code a second time, so earlier sources are
    // removed first.
    info.m_SelectedSources.clear();
    if (info.m_nOutputMethod != 4) return CQVXDocumentSelectWnd::IDD;
    // Product type 4 asks for sources of the asset kind just set, 0x30; the other products ask
    // with 64.
    CQVXDatabase* chosen =
        app.m_pEntInterface
            ? app.m_pEntInterface->GetSelectedSources(app.m_nProductType == 4 ? info.m_nAssetKind : 64)
            : nullptr;
    if (chosen)
        for (const auto& source : *chosen->GetAllDbSource())
            if (source) info.m_SelectedSources.push_back(source->GetSource());
    if (!info.m_SelectedSources.empty()) return CQVXDocumentSelectWnd::IDD;
    // Without a single source the message is shown and -1 keeps the wizard on this page.
    Message("MS_WRK_0105");
    return -1;
}
