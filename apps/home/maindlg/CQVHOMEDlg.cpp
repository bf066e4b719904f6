// The main window: its controls and menu, the subject and format switches,
// the check rules of the document tree, the enabling of controls and
// commands, and the gathering of the output settings behind the tree.
#include "apps/home/maindlg/CQVHOMEDlg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/docsets/CQVXDocumentSetFile.h"
#include "apps/home/maindlg/CQVXDocInfoCtrl.h"
#include "apps/home/maindlg/CQVXSplashWnd.h"
#include "apps/home/optcmds/QVXDictionaryCommands.h"
#include "apps/home/optcmds/QVXOptionCommands.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/targets/QVXTargetSelection.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/message/QVXCatalogueText.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/command_id.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// The number kept under this role tells what a tree item is: kRootItem, kGroupItem, or, above
// kGroupItem, the number of a document. The check rules, the restoring of ticks and the gathering
// of settings all decide by this number, while the item's text serves to match names. An item
// added without it would be handled wrongly by all three.
constexpr int kItemDataRole = Qt::UserRole;

// The text is shown in the window and is also tested as a state: a count equal to it means that no
// targets are chosen, and a system id equal to it means that there is no system. Fields must
// therefore be set from this function and not from a copy of the words. The conversion runs once,
// on the first call.
const std::string& NotSelected() {
    static const std::string text = sjis("未選択");
    return text;
}

bool SameNoCase(const std::string& a, const char* b) {
    return platform::text::CompareNoCase(a, b) == 0;
}

CQVHOMEApp* App() {
    return CQVHOMEApp::GetApp();
}

// The version box of command 16.
class CAboutDlg : public platform::ui::Dialog {
public:
    static constexpr int IDD = 100;
    explicit CAboutDlg(QWidget* parent) : Dialog(parent, IDD) {}

protected:
    bool OnInitDialog() override {
        setWindowTitle(QString::fromUtf8("バージョン情報"));
        std::string level;
        // When no machine entry can be read the level stays empty and the box still opens, with
        // the bare caption in place of a version.
        if (CQVXLocalMachine* machine = m_reg.ReadLocalMachine()) level = machine->GetVersionLevel();
        auto* name = new QLabel(QStringLiteral("BALDORE QV-MIRVEL"), this);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        auto* version = new QLabel(ToQString(sjis("バージョン ") + level), this);
        auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QStringLiteral("OK"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(version);
        layout->addWidget(ok, 0, Qt::AlignRight);
        return true;
    }

private:
    CQVXRegAccess m_reg;
};

// The parent owns the field, so callers keep the pointer without deleting it.
QLineEdit* ReadOnlyEdit(QWidget* parent, int id) {
    auto* edit = platform::ui::MakeControl<QLineEdit>(parent, id);
    edit->setReadOnly(true);
    return edit;
}

// With a buddy, the letter after & in the label's text moves the focus to that control. Without a
// buddy the label only shows its text.
QLabel* Label(QWidget* parent, const char* utf8, QWidget* buddy = nullptr) {
    auto* label = new QLabel(QString::fromUtf8(utf8), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

}  // namespace

CQVHOMEDlg::CQVHOMEDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD), m_EnableOwner(this) {
    setWindowTitle(QStringLiteral("BALDORE QV-MIRVEL"));
    // This call replaces the whole set of window flags, so each wanted button has to be listed; no
    // maximise button is asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The framework's help command (F1) goes to the application.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    platform::ui::SetCommandId(help, CQVHOMEApp::kHelpCommand);
    connect(help, &QAction::triggered, this, [] {
        if (CQVHOMEApp* app = App()) app->OnHelp();
    });
    addAction(help);
    // The controls must come before the menu: BuildControls gives the window its layout, and
    // BuildMenu puts the menu bar into layout(), which would still be null.
    BuildControls();
    BuildMenu();
}

// Covers a window that is destroyed without having ended through done. After a normal end
// PostNcDestroy runs a second time here, and it acts only if there is still a current splash
// window that it may remove.
CQVHOMEDlg::~CQVHOMEDlg() {
    PostNcDestroy();
}

// Takes over the scope that holds the process in the folder. OnOptionCommand later enters another
// folder through the same scope, or makes one if none was handed over.
void CQVHOMEDlg::SetSystemFolder(const std::string& folder,
                                 std::unique_ptr<platform::fs::CurrentFolderScope> scope) {
    m_strSystemFolder = folder;
    m_pFolderScope = std::move(scope);
}

// Creates the controls group by group, lays them out and connects the handlers last. Every control
// gets a parent, which deletes it, so the members are plain pointers that stay valid as long as
// the window does.
void CQVHOMEDlg::BuildControls() {
    using platform::ui::MakeControl;
    auto* input = new QGroupBox(QString::fromUtf8("入力資産"), this);
    auto* system = new QGroupBox(QString::fromUtf8("選択システム"), input);
    m_pSystemIdEdit = ReadOnlyEdit(system, IDC_SYSTEM_ID);
    m_pPlatformEdit = ReadOnlyEdit(system, IDC_PLATFORM);
    auto* systemGrid = new QGridLayout(system);
    systemGrid->addWidget(Label(system, "システムID：", m_pSystemIdEdit), 0, 0);
    systemGrid->addWidget(m_pSystemIdEdit, 0, 1);
    systemGrid->addWidget(Label(system, "プラットフォーム：", m_pPlatformEdit), 1, 0);
    systemGrid->addWidget(m_pPlatformEdit, 1, 1);

    auto* subject = new QGroupBox(QString::fromUtf8("資産区分"), input);
    m_pSubjectProgram =
        MakeControl<QRadioButton>(subject, IDC_SUBJECT_PROGRAM, QString::fromUtf8("プログラム・クラス(&P)"));
    m_pSubjectCopy = MakeControl<QRadioButton>(subject, IDC_SUBJECT_COPY, QString::fromUtf8("登録集(&C)"));
    // The handlers decide the checks themselves.
    m_pSubjectProgram->setAutoExclusive(false);
    m_pSubjectCopy->setAutoExclusive(false);
    m_pSubjectList = MakeControl<QComboBox>(subject, IDC_SUBJECT_KIND);
    m_pSubjectLabel = MakeControl<QLabel>(subject, IDC_SUBJECT_KIND_LABEL, QString::fromUtf8("主体(&B)："));
    m_pSubjectLabel->setBuddy(m_pSubjectList);
    auto* subjectGrid = new QGridLayout(subject);
    subjectGrid->addWidget(m_pSubjectProgram, 0, 0, 1, 2);
    subjectGrid->addWidget(m_pSubjectCopy, 1, 0, 1, 2);
    subjectGrid->addWidget(m_pSubjectLabel, 2, 0);
    subjectGrid->addWidget(m_pSubjectList, 2, 1);

    auto* targets = new QGroupBox(QString::fromUtf8("対象資産選択"), input);
    m_pSelectTargets =
        MakeControl<QPushButton>(targets, IDC_SELECT_TARGETS, QString::fromUtf8("対象選択(&I)..."));
    m_pCountEdit = ReadOnlyEdit(targets, IDC_TARGET_COUNT);
    auto* targetGrid = new QGridLayout(targets);
    targetGrid->addWidget(m_pSelectTargets, 0, 0, 1, 2);
    targetGrid->addWidget(Label(targets, "選択本数：", m_pCountEdit), 1, 0);
    targetGrid->addWidget(m_pCountEdit, 1, 1);

    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->addWidget(system);
    inputLayout->addWidget(subject);
    inputLayout->addWidget(targets);
    inputLayout->addStretch(1);

    auto* output = new QGroupBox(QString::fromUtf8("出力ドキュメント"), this);
    m_pKindCombo = MakeControl<QComboBox>(output, IDC_DOCUMENT_KIND);
    // The closed list is sized for twelve characters whatever it contains, so a long document set
    // name cannot widen the window. FillDocumentKindCombo widens the opened list instead.
    m_pKindCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pKindCombo->setMinimumContentsLength(12);
    m_pDelivery = MakeControl<QCheckBox>(output, IDC_DELIVERY, QString::fromUtf8("納品形式(&N)"));
    m_pTree = MakeControl<QTreeWidget>(output, IDC_DOCUMENT_TREE);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setItemsExpandable(true);
    m_pTree->setExpandsOnDoubleClick(false);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setMinimumSize(300, 280);
    // No Japanese conversion while the tree has the focus.
    m_pTree->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Two filters are needed: mouse events arrive at the tree's viewport and key presses at the
    // tree itself. eventFilter tells them apart by the watched object.
    m_pTree->viewport()->installEventFilter(this);
    m_pTree->installEventFilter(this);

    auto* settings = new QGroupBox(QString::fromUtf8("出力設定"), output);
    m_pOutputSettings =
        MakeControl<QPushButton>(settings, IDC_OUTPUT_SETTINGS, QString::fromUtf8("出力設定(&S)..."));
    m_pHtml = MakeControl<QCheckBox>(settings, IDC_HTML, QString::fromUtf8("HTML形式で出力(&W)"));
    auto* settingsRow = new QHBoxLayout(settings);
    settingsRow->addWidget(m_pOutputSettings);
    settingsRow->addWidget(m_pHtml, 1);

    m_pOutputFolder = MakeControl<QLineEdit>(output, IDC_OUTPUT_FOLDER);
    m_pBrowseOutput = MakeControl<QPushButton>(output, IDC_BROWSE_OUTPUT, QStringLiteral("..."));
    m_pBrowseOutput->setAutoDefault(false);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(Label(output, "種類(&T)：", m_pKindCombo));
    kindRow->addWidget(m_pKindCombo, 1);
    kindRow->addWidget(m_pDelivery);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Label(output, "出力先(&U)：", m_pOutputFolder));
    folderRow->addWidget(m_pOutputFolder, 1);
    folderRow->addWidget(m_pBrowseOutput);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addLayout(kindRow);
    outputLayout->addWidget(m_pTree, 1);
    outputLayout->addWidget(settings);
    outputLayout->addLayout(folderRow);

    m_pOutput = MakeControl<QPushButton>(this, IDC_OUTPUT, QString::fromUtf8("ドキュメント出力(&D)"));
    // Return starts the output. Push buttons in a dialog are auto-default unless told otherwise
    // and would take Return while they have the focus, so the three other buttons have this turned
    // off.
    m_pOutput->setDefault(true);
    for (QPushButton* b : {m_pSelectTargets, m_pOutputSettings}) b->setAutoDefault(false);

    auto* columns = new QHBoxLayout;
    columns->addWidget(input);
    columns->addWidget(output, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOutput);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // Buttons use clicked and lists use activated, which only user actions raise. The code can
    // therefore set checks and indexes without running these handlers. The output folder is the
    // exception: textChanged also follows setText, which is why UpdateData blocks the signal.
    connect(m_pSubjectProgram, &QRadioButton::clicked, this, [this] { OnSubjectProgram(); });
    connect(m_pSubjectCopy, &QRadioButton::clicked, this, [this] { OnSubjectCopyLibrary(); });
    connect(m_pSubjectList, &QComboBox::activated, this, [this] { OnSubjectChange(); });
    connect(m_pDelivery, &QCheckBox::clicked, this, [this] { OnDeliveryFormat(); });
    connect(m_pHtml, &QCheckBox::clicked, this, [this] { OnHtmlOutput(); });
    connect(m_pOutputFolder, &QLineEdit::textChanged, this, [this] { OnOutputFolderChange(); });
    connect(m_pOutput, &QPushButton::clicked, this, [this] { OnDocumentOutput(); });
    connect(m_pOutputSettings, &QPushButton::clicked, this, [this] { OnOutputSettings(); });
    connect(m_pBrowseOutput, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    connect(m_pSelectTargets, &QPushButton::clicked, this, [this] { OnSelectTargets(); });
    connect(m_pKindCombo, &QComboBox::activated, this, [this] { OnSelchangeDocumentKind(); });
}

void CQVHOMEDlg::BuildMenu() {
    m_pMenuBar = new QMenuBar(this);
    layout()->setMenuBar(m_pMenuBar);
    // Makes a menu entry and gives it its command id. The id matters beyond the menu, because the
    // enabling code names commands by id through EnableCommand and keeps no pointer to the action.
    auto command = [this](QMenu* menu, int id, const char* utf8, std::function<void()> handler) {
        QAction* action = menu->addAction(QString::fromUtf8(utf8));
        platform::ui::SetCommandId(action, id);
        connect(action, &QAction::triggered, this, std::move(handler));
        return action;
    };
    // GetMenuAt counts the top menus in the order in which they are added here. A new menu put
    // before the others would shift the positions kMenuComment, kMenuJapanese and kMenuOptions,
    // and the wrong menus would be disabled.
    QMenu* file = m_pMenuBar->addMenu(QString::fromUtf8("ファイル(&F)"));
    command(file, ID_SELECT_SYSTEM, "システム選択(&S)", [this] { OnSelectSystem(); });
    command(file, ID_REGISTER_DOCUMENT_SET, "ドキュメントセットの登録(&D)...",
            [this] { OnRegisterDocumentSet(); });
    QMenu* batch = file->addMenu(QString::fromUtf8("バッチ出力用オプションファイル(&B)"));
    command(batch, ID_CREATE_BATCH_OPTION_FILE, "作成(&N)", [this] { OnCreateBatchOptionFile(); });
    file->addSeparator();
    command(file, ID_APP_EXIT, "BALDORE QV-MIRVELの終了(&X)", [this] { OnAppExit(); });

    QMenu* comment = m_pMenuBar->addMenu(QString::fromUtf8("コメント利用(&E)"));
    command(comment, ID_COMMENT_RULE_CREATE, "コメント文法定義の作成(&M)...",
            [this] { OnCommentCommand(ID_COMMENT_RULE_CREATE); });
    command(comment, ID_COMMENT_RULE_APPLY, "コメント文法定義の適用(&A)...",
            [this] { OnCommentCommand(ID_COMMENT_RULE_APPLY); });

    QMenu* japanese = m_pMenuBar->addMenu(QString::fromUtf8("日本語名標の利用(&J)"));
    command(japanese, ID_JAPANESE_ENVIRONMENT, "環境設定(&E)...",
            [this] { OnCommentCommand(ID_JAPANESE_ENVIRONMENT); });
    command(japanese, ID_ITEM_DICTIONARY_CREATE, "項目ディクショナリの作成(&M)...",
            [this] { OnCommentCommand(ID_ITEM_DICTIONARY_CREATE); });
    command(japanese, ID_ITEM_DICTIONARY_APPLY, "項目ディクショナリの適用(&A)...",
            [this] { OnCommentCommand(ID_ITEM_DICTIONARY_APPLY); });
    command(japanese, ID_CONVERT_RULE, "変換規則指定(&R)...", [this] { OnCommentCommand(ID_CONVERT_RULE); });
    // The function choice is a command without a menu item.
    auto* selectFunction = new QAction(this);
    platform::ui::SetCommandId(selectFunction, QVX_ID_SELECT_ITEMDIC_FUNCTION);
    connect(selectFunction, &QAction::triggered, this,
            [this] { OnCommentCommand(QVX_ID_SELECT_ITEMDIC_FUNCTION); });
    addAction(selectFunction);

    QMenu* options = m_pMenuBar->addMenu(QString::fromUtf8("オプション(&O)"));
    command(options, ID_SYSTEM_OPTIONS, "システムオプション(&S)...",
            [this] { OnOptionCommand(ID_SYSTEM_OPTIONS); });
    QMenu* outputOptions = options->addMenu(QString::fromUtf8("出力オプション(&O)"));
    command(outputOptions, ID_COMMON_OPTIONS, "共通(&C)...", [this] { OnOptionCommand(ID_COMMON_OPTIONS); });
    command(outputOptions, ID_DESIGN_OPTIONS, "設計書(&S)...",
            [this] { OnOptionCommand(ID_DESIGN_OPTIONS); });
    command(outputOptions, ID_LIST_OPTIONS, "一覧表(&L)...", [this] { OnOptionCommand(ID_LIST_OPTIONS); });

    QMenu* help = m_pMenuBar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    command(help, ID_HELP_TOPICS, "QV-MIRVEL ヘルプ(&M)...", [this] { OnCommentCommand(ID_HELP_TOPICS); });
    help->addSeparator();
    command(help, ID_APP_ABOUT, "バージョン情報(&A)...", [this] { OnAppAbout(); });
}

// With the five menus above, positions 0 to 4 give a menu, while -1 or 5 gives null.
QMenu* CQVHOMEDlg::GetMenuAt(int position) const {
    const QList<QAction*> top = m_pMenuBar->actions();
    return position >= 0 && position < top.size() ? top[position]->menu() : nullptr;
}

QString CQVHOMEDlg::GetKindToolTip() const {
    return m_pKindCombo->toolTip();
}

// Does nothing while there is no application or no message map, so callers need not test for
// either.
void CQVHOMEDlg::ShowMessage(const std::string& id) const {
    CQVHOMEApp* app = App();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// Starts from cleared members, then reads the folders of the last session and the active system,
// sets the controls, and finally fills the tree and the option lists. The steps build on each
// other: the kind list sets m_nDocumentKind, and the refresh of the tree reads both that field and
// the controls.
bool CQVHOMEDlg::OnInitDialog() {
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    m_nSetRegistered = 1;
    m_pChosenItem = nullptr;
    m_bSettingsGathered = 0;
    m_strDocumentSetName.clear();
    m_strChosenDocument.clear();
    m_strAppliedListName.clear();
    m_strKindText.clear();
    m_KnownMarks.clear();
    m_KnownTimes.clear();
    m_KnownPaths.clear();
    m_nKindIndex = 0;
    if (CQVHOMEApp* app = App()) app->m_pMainDlg = this;

    m_strResourceFolder = CQVHOMEApp::GetProfileString("ResourceFolder");
    m_strOutputFolder = CQVHOMEApp::GetProfileString("OutputFolder");
    m_strOutputFolderText = m_strOutputFolder;

    // Nothing below can work without a system id and a platform. The end is queued with a zero
    // timer, so it takes place in the event loop after this method has returned.
    if (!m_CommonProc.GetSystemIdAndPlatform(m_strSystemId, m_strPlatform)) {
        // The window ends as if cancelled, and the program with it.
        QTimer::singleShot(0, this, [this] { EndDialog(platform::ui::IDCANCEL); });
        return true;
    }
    // On these platforms the subject buttons are locked and the subject stays at the 1 set just
    // below. The comment menu goes too, in line with IsCommentRuleUsable, which returns 0 for any
    // platform but Windows.
    if (SameNoCase(m_strPlatform, "Solaris") || SameNoCase(m_strPlatform, "Linux")) {
        GetMenuAt(kMenuComment)->menuAction()->setEnabled(false);
        m_pSubjectProgram->setEnabled(false);
        m_pSubjectCopy->setEnabled(false);
    }
    m_pSubjectProgram->setChecked(true);
    m_pSubjectCopy->setChecked(false);
    m_nSubject = 1;
    m_nDelivery = 0;
    m_nHtml = 0;

    m_pSubjectList->clear();
    for (const char* kind : {"COBOL登録集", "画面帳票定義体", "ファイル定義体"})
        m_pSubjectList->addItem(QString::fromUtf8(kind));
    m_pSubjectList->setCurrentIndex(0);
    m_strSubjectText = FromQString(m_pSubjectList->currentText());
    m_pSubjectList->setEnabled(false);
    m_pSubjectLabel->setEnabled(false);

    // For the id DEFAULT the call replaces the id and platform by the "not selected" text, which
    // UpdateBatchMenu later reads as having no system. Known resources are then not read.
    if (SameNoCase(m_strSystemId, "DEFAULT")) {
        EnableSystemControls(false);
        if (CQVHOMEApp* app = App()) app->m_bDefaultSystem = 1;
    } else {
        ReadKnownResources(1);
        m_pDelivery->setEnabled(true);
        m_pHtml->setEnabled(false);
    }
    m_strCount = NotSelected();
    m_nTargetKind = 0;

    m_pKindCombo->setToolTip(QString());
    // This also sets the kind: the text is the first entry and delivery is 0, so m_nDocumentKind
    // becomes 1, the same kind the refresh below is called with.
    FillDocumentKindCombo(sjis("設計書"));
    // The controls must be written before the refresh. GatherOutputSettings begins by reading them
    // back, and an edit field still empty at that point would wipe the output folder just taken
    // from the profile.
    UpdateData(false);
    RefreshDocumentTree(1, 0);
    InitOptionLists();

    CQVXSplashWnd::EnableSplashScreen(true);
    CQVXSplashWnd::ShowSplashScreen(this);
    m_nBatchResultFile = 1;
    if (CQVHOMEApp* app = App()) app->m_BatchOption.ResultFileWanted = 1;
    return true;
}

// Resets the values first, then stores them as the current settings of kinds 1, 2 and 3, and
// fetches the list of kind 1, the kind the window opens with.
void CQVHOMEDlg::InitOptionLists() {
    m_CommonProc.ResetOptionValues();
    for (int kind = 1; kind <= 3; ++kind) m_CommonProc.StoreCurrentSettings(kind);
    m_CommonProc.GetOptionList(1, m_OptionNames, m_OptionValues);
}

// Replaces the three known lists by those stored for the given subject. They run in parallel, one
// path, time and mark per resource, and OnSelectTargets passes them on together. When the lines
// cannot be parsed the user is told, and the application still gets whatever the lists then hold.
void CQVHOMEDlg::ReadKnownResources(int subject) {
    CQVXResourceManegementFile file;
    std::vector<std::string> lines;
    file.Read(subject, lines);
    if (!file.ParseLines(lines, m_KnownPaths, m_KnownTimes, m_KnownMarks)) ShowMessage("MS_TOP_ERR_0870");
    // The application's copies follow, none selected, so that nothing reads
    // the targets of another subject or system as chosen.
    if (CQVHOMEApp* app = App()) {
        app->m_TargetPaths = m_KnownPaths;
        app->m_TargetFlags = m_KnownMarks;
    }
}

// Moves values between controls and members, in one direction per call. A handler that changes a
// member must write it to its control before anything calls this with true, or the old control
// value comes back and the change is lost. The refresh of the tree and UpdateBatchMenu both make
// such a call.
void CQVHOMEDlg::UpdateData(bool fromControls) {
    if (fromControls) {
        m_strOutputFolderText = FromQString(m_pOutputFolder->text());
        m_nDelivery = m_pDelivery->isChecked() ? 1 : 0;
        m_nHtml = m_pHtml->isChecked() ? 1 : 0;
        m_strKindCombo = FromQString(m_pKindCombo->currentText());
        m_strSubjectText = FromQString(m_pSubjectList->currentText());
        return;
    }
    m_pSystemIdEdit->setText(ToQString(m_strSystemId));
    m_pPlatformEdit->setText(ToQString(m_strPlatform));
    m_pCountEdit->setText(ToQString(m_strCount));
    // The field is written only when its text differs, because setText moves the cursor to the
    // end. Each keystroke comes through here by way of UpdateBatchMenu, so the cursor would jump
    // while the user types in the middle. Blocking the signal keeps the write from calling
    // OnOutputFolderChange again.
    if (FromQString(m_pOutputFolder->text()) != m_strOutputFolderText) {
        QSignalBlocker quiet(m_pOutputFolder);
        m_pOutputFolder->setText(ToQString(m_strOutputFolderText));
    }
    m_pDelivery->setChecked(m_nDelivery != 0);
    m_pHtml->setChecked(m_nHtml != 0);
}

void CQVHOMEDlg::OnSubjectProgram() {
    // Without auto-exclusion, a click on the button already checked unchecks it. When the subject
    // is not changing, the handler only puts the check back and leaves the targets and ticks
    // alone.
    if (m_nSubject != 2) {
        m_pSubjectProgram->setChecked(true);
        return;
    }
    m_pSubjectProgram->setChecked(true);
    m_pSubjectCopy->setChecked(false);
    m_nSubject = 1;
    // The switch drops the chosen targets, so the user is told, but only if there was a selection
    // to lose.
    if (m_strCount != NotSelected()) ShowMessage("MS_TOP_INF_0170");
    ReadKnownResources(1);
    m_strCount = NotSelected();
    m_pCountEdit->setText(ToQString(m_strCount));
    m_nTargetKind = 0;
    if (m_nDocumentKind == 1) m_pDelivery->setEnabled(true);
    m_pSubjectList->setEnabled(false);
    m_pSubjectLabel->setEnabled(false);
    // The ticks must go before the refresh. RefreshDocumentTree collects the ticks of the present
    // tree and sets them again in the new one, so ticks left here would survive the change of
    // subject.
    SetCheckRecursive(GetRootItem(), false);
    RefreshDocumentTree(m_nDocumentKind, 0);
    UpdateData(false);
}

void CQVHOMEDlg::OnSubjectCopyLibrary() {
    if (m_nSubject != 1) {
        m_pSubjectCopy->setChecked(true);
        return;
    }
    // Investigation documents are made for programs only, so kind 3 turns the switch down. The
    // click has already changed the check, therefore both buttons are set back before the message
    // appears.
    if (m_nDocumentKind == 3) {
        m_pSubjectProgram->setChecked(true);
        m_pSubjectCopy->setChecked(false);
        m_pSubjectProgram->setFocus();
        ShowMessage("MS_TOP_WAR_0750");
        return;
    }
    m_pSubjectProgram->setChecked(false);
    m_pSubjectCopy->setChecked(true);
    m_nSubject = 2;
    if (m_strCount != NotSelected()) ShowMessage("MS_TOP_INF_0170");
    ReadKnownResources(2);
    m_strCount = NotSelected();
    m_pCountEdit->setText(ToQString(m_strCount));
    m_nTargetKind = 0;
    // Copy libraries have no delivery format. With delivery on, for example, kind 4 becomes 1 and
    // both boxes are cleared and disabled. The controls are cleared along with the members because
    // the refresh below reads the boxes again.
    if (m_nDocumentKind == 1 || m_nDocumentKind == 4) {
        m_nDelivery = 0;
        m_nHtml = 0;
        m_pDelivery->setChecked(false);
        m_pHtml->setChecked(false);
        m_pDelivery->setEnabled(false);
        m_pHtml->setEnabled(false);
        if (m_nDocumentKind == 4) m_nDocumentKind = 1;
    }
    m_pSubjectList->setEnabled(true);
    m_pSubjectLabel->setEnabled(true);
    SetCheckRecursive(GetRootItem(), false);
    RefreshDocumentTree(m_nDocumentKind, 0);
    UpdateData(false);
}

void CQVHOMEDlg::OnSubjectChange() {
    CQVXOutInfomation* info = App() ? &App()->m_OutInfo : nullptr;
    const int index = m_pSubjectList->currentIndex();
    // The values are set here because the refresh below runs with keep at 1, and
    // GatherOutputSettings then leaves the subject as it is. The mapping must match the one in its
    // subjectValues: index 1 gives 48, index 2 gives 8 and any other index gives 4.
    if (info) {
        info->Subject = 2;
        info->SubjectSub = index == 1 ? 48 : index == 2 ? 8 : 4;
    }
    m_strSubjectText = FromQString(m_pSubjectList->currentText());
    StoreOptionValues(m_nDocumentKind);
    m_CommonProc.GetOptionList(m_nDocumentKind, m_OptionNames, m_OptionValues);
    // Keeping the settings also leaves the tree's ticks in place: they are read from the old tree
    // and set again in the new one.
    RefreshDocumentTree(m_nDocumentKind, 1);
}

// Switches between kind 4, with HTML on and every document ticked, and kind 1, with HTML off and
// nothing ticked. The kind and the HTML value must be set before the refresh, since the output
// format is worked out from them.
void CQVHOMEDlg::OnDeliveryFormat() {
    UpdateData(true);
    if (m_nDelivery) {
        m_nDocumentKind = 4;
        m_nHtml = 1;
        // Shown at once: the refresh takes the control values.
        m_pHtml->setChecked(true);
        m_pHtml->setEnabled(true);
        RefreshDocumentTree(4, 0);
        // The ticks are set after the refresh because BuildTree makes new items; ticks set earlier
        // would be on items that no longer exist.
        SetCheckRecursive(GetRootItem(), true);
    } else {
        m_nDocumentKind = 1;
        m_nHtml = 0;
        m_pHtml->setChecked(false);
        m_pHtml->setEnabled(false);
        RefreshDocumentTree(1, 0);
        SetCheckRecursive(GetRootItem(), false);
    }
    // The refresh judged the batch command by the tree as it was before the ticks above were
    // changed, so the command is tested once more.
    UpdateBatchMenu(true);
    UpdateData(false);
}

void CQVHOMEDlg::OnHtmlOutput() {
    UpdateData(true);
}

void CQVHOMEDlg::OnOutputFolderChange() {
    UpdateBatchMenu(true);
}

void CQVHOMEDlg::StoreOptionValues(int documentKind) {
    m_CommonProc.StoreCurrentSettings(documentKind);
}

// ---- enabling ----

void CQVHOMEDlg::EnableSystemControls(bool enable) {
    platform::ui::EnableCommand(this, ID_REGISTER_DOCUMENT_SET, enable);
    for (int position : {kMenuComment, kMenuJapanese, kMenuOptions})
        if (QMenu* menu = GetMenuAt(position)) menu->menuAction()->setEnabled(enable);
    // Without a system both fields hold the "not selected" text. UpdateBatchMenu compares the id
    // with that text, so this also keeps the batch command disabled.
    if (!enable) {
        m_strSystemId = NotSelected();
        m_strPlatform = NotSelected();
        m_pSystemIdEdit->setText(ToQString(m_strSystemId));
        m_pPlatformEdit->setText(ToQString(m_strPlatform));
    }
    m_pSubjectProgram->setEnabled(enable);
    m_pSubjectCopy->setEnabled(enable);
    if (enable) {
        m_nSubject = 1;
        m_pSubjectProgram->setChecked(true);
        m_pSubjectProgram->setFocus();
        m_pSubjectCopy->setChecked(false);
        m_pSubjectList->setCurrentIndex(0);
        m_strSubjectText = FromQString(m_pSubjectList->currentText());
    }
    // The subject list belongs to copy libraries, so it stays off even when the rest is enabled,
    // because the subject then returns to 1. The HTML box below likewise stays off with delivery
    // at 0; OnDeliveryFormat enables it.
    m_pSubjectList->setEnabled(false);
    m_pSubjectLabel->setEnabled(false);
    m_pSelectTargets->setEnabled(enable);
    m_pKindCombo->setEnabled(enable);
    m_nDelivery = 0;
    m_pDelivery->setChecked(false);
    m_pDelivery->setEnabled(enable);
    m_pTree->setEnabled(enable);
    m_pOutputSettings->setEnabled(enable);
    m_nHtml = 0;
    m_pHtml->setChecked(false);
    m_pHtml->setEnabled(false);
    m_pOutputFolder->setEnabled(enable);
    m_pBrowseOutput->setEnabled(enable);
    m_pOutput->setEnabled(enable);
}

// Runs from ApplyDocumentCheck before the item itself is flipped, so the item's own check is still
// the old one and must not decide. For kinds 1 and 4 the other items are asked, whose checks are
// already right: unticking the last document has cleared its group, no group is left and the
// command goes off. For kinds 2 and 3 a document always enables it, since a chosen document stays
// ticked.
void CQVHOMEDlg::UpdateBatchMenuForItem(QTreeWidgetItem* item) {
    bool enable = false;
    if (item) {
        if (m_nDocumentKind == 1 || m_nDocumentKind == 4) {
            if (QTreeWidgetItem* root = GetRootItem())
                for (int i = 0; i < root->childCount() && !enable; ++i)
                    enable = root->child(i) != item && IsChecked(root->child(i));
            for (int i = 0; i < item->childCount() && !enable; ++i) enable = IsChecked(item->child(i));
        } else {
            enable = ItemData(item) > kGroupItem || AnyVisibleCheckedBelowRoot(item) ||
                     (item != GetRootItem() && GetRootItem() && IsChecked(GetRootItem()));
        }
    }
    platform::ui::EnableCommand(this, ID_CREATE_BATCH_OPTION_FILE, enable);
}

// An empty output folder, no system or a subject other than 1 turns the command off in every case.
// Otherwise the ticks decide, but only when asked for: with documentTest false the state set by
// UpdateBatchMenuForItem stands, because during a click the tree still shows the clicked item's
// old check.
void CQVHOMEDlg::UpdateBatchMenu(bool documentTest) {
    UpdateData(true);
    if (m_strOutputFolderText.empty() || m_strSystemId == NotSelected() || m_nSubject != 1)
        platform::ui::EnableCommand(this, ID_CREATE_BATCH_OPTION_FILE, false);
    else if (documentTest)
        platform::ui::EnableCommand(this, ID_CREATE_BATCH_OPTION_FILE, AnyVisibleCheckedBelowRoot());
    UpdateData(false);
}

// ---- the document kind list ----

void CQVHOMEDlg::FillDocumentKindCombo(const std::string& text) {
    m_pKindCombo->clear();
    for (const char* kind : {"設計書", "一覧表", "調査用資料"})
        m_pKindCombo->addItem(QString::fromUtf8(kind));
    // The active system's document sets follow the three kinds.
    std::vector<std::string> setNames;
    CQVXDocumentSetFile().GetSetNames(setNames);
    for (const std::string& name : setNames) m_pKindCombo->addItem(ToQString(name));

    // The first entry with the same text wins, so one of the three built-in kinds comes before a
    // document set of the same name.
    int found = -1;
    for (int i = 0; i < m_pKindCombo->count(); ++i)
        if (FromQString(m_pKindCombo->itemText(i)) == text) {
            found = i;
            break;
        }
    // A text other than the two list kinds counts as design documents, and so does the name of a
    // document set: kind 4 while delivery is on, otherwise 1. When the text is not found the list
    // shows no entry, and the kind and its text stay as they were.
    if (found >= 0) {
        m_pKindCombo->setCurrentIndex(found);
        m_strKindText = text;
        m_nKindIndex = found;
        if (text == sjis("一覧表"))
            m_nDocumentKind = 2;
        else if (text == sjis("調査用資料"))
            m_nDocumentKind = 3;
        else
            m_nDocumentKind = m_nDelivery ? 4 : 1;
    } else {
        m_pKindCombo->setCurrentIndex(-1);
    }
    // Makes the opened list wide enough for its longest entry, as the closed one has a fixed size.
    // A text of 200 with a frame of 1 and a scroll bar of 16 gives 200 + 2 + 10 + 16 = 228.
    int widest = 0;
    const QFontMetrics metrics(m_pKindCombo->font());
    for (int i = 0; i < m_pKindCombo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_pKindCombo->itemText(i)));
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_pKindCombo->view()->setMinimumWidth(widest + 2 * edge + 10 + scroll);
    m_pKindCombo->setToolTip(ToQString(text));
}

// ---- the document tree ----

QTreeWidgetItem* CQVHOMEDlg::GetRootItem() const {
    return m_pTree->topLevelItemCount() > 0 ? m_pTree->topLevelItem(0) : nullptr;
}

unsigned CQVHOMEDlg::ItemData(const QTreeWidgetItem* item) {
    return item ? item->data(0, kItemDataRole).toUInt() : 0;
}

bool CQVHOMEDlg::IsChecked(const QTreeWidgetItem* item) {
    return item && item->checkState(0) == Qt::Checked;
}

// Accepts null, so the rules can pass a parent without first testing whether the item has one.
static void SetChecked(QTreeWidgetItem* item, bool check) {
    if (item) item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
}

// Sets the item itself and everything below it, expanded or not. A null item, as GetRootItem gives
// for an empty tree, is ignored.
void CQVHOMEDlg::SetCheckRecursive(QTreeWidgetItem* item, bool check) {
    if (!item) return;
    SetChecked(item, check);
    for (int i = 0; i < item->childCount(); ++i) SetCheckRecursive(item->child(i), check);
}

void CQVHOMEDlg::ExpandAll(QTreeWidgetItem* item) {
    if (!item) return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) ExpandAll(item->child(i));
}

// Lists the items from top to bottom as they are laid out, going only into expanded items; whether
// a line is scrolled out of view does not matter. With the root collapsed the result is empty, and
// the documents of a collapsed group are left out. BuildTree therefore expands everything before
// it restores ticks.
std::vector<QTreeWidgetItem*> CQVHOMEDlg::VisibleItemsBelowRoot() const {
    std::vector<QTreeWidgetItem*> items;
    QTreeWidgetItem* root = GetRootItem();
    if (!root || !root->isExpanded()) return items;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            items.push_back(child);
            if (child->isExpanded()) walk(child);
        }
    };
    walk(root);
    return items;
}

// The excepted item is left out because, while a click is being handled, it still carries the
// check it is about to lose or gain.
bool CQVHOMEDlg::AnyVisibleCheckedBelowRoot(const QTreeWidgetItem* except) const {
    for (QTreeWidgetItem* item : VisibleItemsBelowRoot())
        if (item != except && IsChecked(item)) return true;
    return false;
}

// Puts back the six values that the choice of a document may have changed; TicksToOutputList
// raises some of them for particular documents. Without this, the line number 3 set for one
// document would stay in force for the next. They equal the first values of kind 3 in
// GatherOutputSettings, and the two places must agree.
void CQVHOMEDlg::ResetInvestigationSettings() {
    CQVHOMEApp* app = App();
    if (!app) return;
    CQVXOutInfomation& info = app->m_OutInfo;
    info.LineNumber = 1;
    info.CopyExtraction = 2;
    info.SourcePathForm = 1;
    info.DestinationPathForm = 1;
    info.SourceNameType = 2;
    info.DestinationNameType = 2;
}

// Brings the other items and the batch command in line with a coming flip, and leaves the item
// itself in the opposite of its final state. Every caller must flip the item afterwards. That is
// why an item that must end up unticked is set to checked here, and one that must stay ticked is
// set to unchecked.
void CQVHOMEDlg::ApplyDocumentCheck(QTreeWidgetItem* item) {
    if (!item) return;
    const unsigned data = ItemData(item);
    const bool becomesChecked = !IsChecked(item);
    if (m_nDocumentKind == 2 || m_nDocumentKind == 3) {
        if (data > kGroupItem) {
            if (becomesChecked) {
                // Clears the tree except for the new choice, as kinds 2 and 3 allow one document
                // at a time. The clicked item is passed over because it is unchecked already and
                // the caller's flip will tick it.
                std::function<void(QTreeWidgetItem*)> clear = [&](QTreeWidgetItem* parent) {
                    for (int i = 0; i < parent->childCount(); ++i) {
                        QTreeWidgetItem* child = parent->child(i);
                        if (child != item) SetChecked(child, false);
                        clear(child);
                    }
                };
                if (QTreeWidgetItem* root = GetRootItem()) {
                    SetChecked(root, false);
                    clear(root);
                }
                if (m_pChosenItem && m_pChosenItem != item) SetChecked(m_pChosenItem, false);
                m_pChosenItem = item;
                m_strChosenDocument = FromQString(item->text(0));
            } else {
                // A checked document stays checked: the flip sets it again.
                SetChecked(item, false);
            }
        } else {
            // The root and the groups never become checked.
            SetChecked(item, true);
        }
        if (m_nDocumentKind == 3) ResetInvestigationSettings();
    } else if (data == kRootItem) {
        // A click on the root carries its new state to all groups and documents, while the root
        // itself waits for the caller's flip.
        for (int i = 0; i < item->childCount(); ++i) SetCheckRecursive(item->child(i), becomesChecked);
    } else if (data == kGroupItem) {
        for (int i = 0; i < item->childCount(); ++i) SetCheckRecursive(item->child(i), becomesChecked);
        QTreeWidgetItem* root = item->parent();
        // A ticked group ticks the root. When it is unticked the root keeps its check only if
        // another group is still ticked; the group itself is skipped because it still shows its
        // old check.
        if (becomesChecked) {
            SetChecked(root, true);
        } else if (root) {
            bool other = false;
            for (int i = 0; i < root->childCount() && !other; ++i)
                other = root->child(i) != item && IsChecked(root->child(i));
            SetChecked(root, other);
        }
    } else {
        QTreeWidgetItem* group = item->parent();
        QTreeWidgetItem* root = group ? group->parent() : nullptr;
        if (becomesChecked) {
            SetChecked(group, true);
            SetChecked(root, true);
        } else {
            // The group stays ticked while another of its documents is. With A and B ticked,
            // unticking A leaves the group on and unticking B then turns it off. The root is
            // worked out afterwards from the groups, whose checks are final by then, so no group
            // has to be skipped.
            if (group) {
                bool other = false;
                for (int i = 0; i < group->childCount() && !other; ++i)
                    other = group->child(i) != item && IsChecked(group->child(i));
                SetChecked(group, other);
            }
            if (root) {
                bool any = false;
                for (int i = 0; i < root->childCount() && !any; ++i) any = IsChecked(root->child(i));
                SetChecked(root, any);
            }
        }
    }
    // The order matters: the first call decides from the ticks, and the second can only turn the
    // command off, for want of a folder, a system or the program subject.
    UpdateBatchMenuForItem(item);
    UpdateBatchMenu(false);
}

// The way of the space key: the same rules as for a mouse press, followed by the flip they rely
// on.
void CQVHOMEDlg::FlipItemCheck(QTreeWidgetItem* item) {
    if (!item) return;
    ApplyDocumentCheck(item);
    SetChecked(item, !IsChecked(item));
}

// The middle of the item's check box in viewport coordinates. With the item at 40 and an indicator
// of 14 this is 40 + 2 + 7 = 49, inside the range below 58 that OnTreePress takes as the box. The
// two calculations must be changed together.
QPoint CQVHOMEDlg::CheckBoxPoint(QTreeWidgetItem* item) const {
    const QRect rect = m_pTree->visualItemRect(item);
    const int indicator = m_pTree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pTree);
    return QPoint(rect.left() + 2 + indicator / 2, rect.center().y());
}

// The middle of the item's text. With the item at 40, an indicator of 14 and a text 60 wide, x is
// 40 + 14 + 8 + 30 = 92, beyond the check box range of OnTreePress. For a text cut off at the edge
// the point is kept inside the item.
QPoint CQVHOMEDlg::LabelPoint(QTreeWidgetItem* item) const {
    const QRect rect = m_pTree->visualItemRect(item);
    const int indicator = m_pTree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pTree);
    const int text = QFontMetrics(m_pTree->font()).horizontalAdvance(item->text(0));
    return QPoint(std::min(rect.right() - 1, rect.left() + indicator + 8 + text / 2), rect.center().y());
}

// Returns true when the press has been dealt with, which keeps it from the tree. Presses on empty
// space or with another button are left to the tree.
bool CQVHOMEDlg::OnTreePress(QMouseEvent* event) {
    QTreeWidgetItem* item = m_pTree->itemAt(event->position().toPoint());
    if (!item || event->button() != Qt::LeftButton) return false;
    const QRect rect = m_pTree->visualItemRect(item);
    const int x = event->position().toPoint().x();
    // Presses left of the item (its expander) keep their default action.
    if (x < rect.left()) return false;
    // The root of these kinds can be selected but not ticked, so the rules are not run at all.
    if ((m_nDocumentKind == 2 || m_nDocumentKind == 3) && ItemData(item) == kRootItem) {
        m_pTree->setCurrentItem(item);
        return true;
    }
    const int indicator = m_pTree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pTree);
    // The box reaches four pixels past the indicator. Both branches end in the same checks and
    // differ only in whether the selection moves before or after the flip.
    if (x < rect.left() + indicator + 4) {
        // The check box: the rules, the selection, then the flip.
        ApplyDocumentCheck(item);
        m_pTree->setCurrentItem(item);
        SetChecked(item, !IsChecked(item));
    } else {
        // The label: the rules, the flip, then the selection.
        ApplyDocumentCheck(item);
        SetChecked(item, !IsChecked(item));
        m_pTree->setCurrentItem(item);
    }
    return true;
}

bool CQVHOMEDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pTree->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: return OnTreePress(static_cast<QMouseEvent*>(event));
            // The press has already flipped the check. Passed on, the release would let the view
            // toggle the box itself and undo the flip.
            case QEvent::MouseButtonRelease: return true;
            // A double click neither expands nor collapses.
            case QEvent::MouseButtonDblClick: return true;
            default: break;
        }
    } else if (watched == m_pTree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the plain space key is taken. Returning true keeps the tree from toggling the box
        // in its own way, which would pass by the rules.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            FlipItemCheck(m_pTree->currentItem());
            return true;
        }
    }
    return platform::ui::Dialog::eventFilter(watched, event);
}

// Builds the tree from the categories that GatherOutputSettings has put into m_OutInfo, so a
// gathering has to come first. After a failed one the categories are empty and only the root
// appears.
void CQVHOMEDlg::BuildTree(int documentKind) {
    m_pTree->clear();
    // Clearing the tree deletes its items, so the remembered choice would point to a deleted one.
    // RestoreTicks sets it again when the document is still on offer.
    m_pChosenItem = nullptr;
    CQVHOMEApp* app = App();
    const char* rootText = documentKind == 1   ? "設計書"
                           : documentKind == 2 ? "一覧表"
                           : documentKind == 3 ? "調査用資料"
                           : documentKind == 4 ? "設計書・一覧表"
                                               : "";
    auto* root = new QTreeWidgetItem(m_pTree, QStringList(QString::fromUtf8(rootText)));
    root->setData(0, kItemDataRole, kRootItem);
    SetChecked(root, false);
    if (app)
        for (const auto& category : app->m_OutInfo.DocumentCategories) {
            auto* group = new QTreeWidgetItem(root, QStringList(ToQString(category->m_strName)));
            group->setData(0, kItemDataRole, kGroupItem);
            SetChecked(group, false);
            for (const auto& document : category->m_Documents) {
                auto* item = new QTreeWidgetItem(group, QStringList(ToQString(document->m_strName)));
                item->setData(0, kItemDataRole, static_cast<unsigned>(document->m_nNumber));
                SetChecked(item, false);
            }
        }
    // Must come before RestoreTicks, which looks through expanded items only.
    ExpandAll(root);
    // Lists and investigation documents are chosen one at a time: the items
    // above them are greyed.
    if (documentKind == 2 || documentKind == 3) {
        const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
        std::function<void(QTreeWidgetItem*)> paint = [&](QTreeWidgetItem* item) {
            if (item->childCount() > 0) item->setForeground(0, grey);
            for (int i = 0; i < item->childCount(); ++i) paint(item->child(i));
        };
        paint(root);
    }
    RestoreTicks(documentKind);
    m_pTree->scrollToItem(root);
}

// Ticks the documents recorded in the output categories, as far as the new tree has them. Both the
// number and the name must agree, the name without regard to case. For kinds 2 and 3 the document
// becomes the remembered choice and the items above stay unticked; for the others its group and
// the root are ticked as well.
void CQVHOMEDlg::RestoreTicks(int documentKind) {
    CQVHOMEApp* app = App();
    if (!app) return;
    const std::vector<QTreeWidgetItem*> items = VisibleItemsBelowRoot();
    for (const auto& category : app->m_OutInfo.OutputCategories)
        for (const auto& document : category->m_Documents)
            for (QTreeWidgetItem* item : items) {
                const unsigned data = ItemData(item);
                if (data <= kGroupItem || data != document->m_nNumber ||
                    platform::text::CompareNoCase(FromQString(item->text(0)), document->m_strName) != 0)
                    continue;
                SetChecked(item, true);
                if (documentKind == 2 || documentKind == 3) {
                    m_pChosenItem = item;
                    m_strChosenDocument = FromQString(item->text(0));
                } else {
                    SetChecked(item->parent(), true);
                    SetChecked(GetRootItem(), true);
                }
                break;
            }
}

// ---- settings gathering ----

void CQVHOMEDlg::TicksToOutputList(CQVXDocInfoCtrl& builder) {
    // Without a tick nothing is reported, so the output categories stay empty and the next tree
    // starts without ticks.
    if (!AnyVisibleCheckedBelowRoot()) return;
    CQVXOutInfomation& info = App()->m_OutInfo;
    const std::vector<QTreeWidgetItem*> items = VisibleItemsBelowRoot();
    for (QTreeWidgetItem* item : items) {
        const unsigned number = ItemData(item);
        if (number <= kGroupItem) continue;
        const bool ticked = IsChecked(item);
        // Unticked documents are reported too, with 0, so that the builder learns the state of
        // each listed document and not just of the chosen ones.
        builder.SetDocumentSelect(FromQString(item->parent()->text(0)), FromQString(item->text(0)),
                                  ticked ? 1 : 0);
        if (!ticked) continue;
        // Some documents need their own path form or line number. 10630050, for example, sets both
        // the destination path form and the line number to 3, and a number not named here leaves
        // the values alone.
        switch (number) {
            case 10230010:
            case 10230030:
            case 10230050:
            case 10630010:
            case 10630030: info.SourcePathForm = 3; break;
            case 10630050:
                info.DestinationPathForm = 3;
                info.LineNumber = 3;
                break;
            case 10230060:
            case 10930010:
            case 10930020: info.LineNumber = 3; break;
            default: break;
        }
    }
    // A group counts when one of its documents is ticked. Its own check cannot be used, because
    // for kinds 2 and 3 a group is never ticked.
    for (QTreeWidgetItem* item : items) {
        if (ItemData(item) != kGroupItem) continue;
        bool any = false;
        for (int i = 0; i < item->childCount() && !any; ++i) any = IsChecked(item->child(i));
        if (any) builder.AddOutputCategory(FromQString(item->text(0)));
    }
}

// Fills m_OutInfo from the active system, the options and the controls, and returns 1, or 0 after
// a failure. After success the system stays open in m_OutInfo, and the caller has to call
// ReleaseSystem when done with it. Values set only on the first gathering can be changed by the
// user and survive later calls; the others are worked out afresh each time.
int CQVHOMEDlg::GatherOutputSettings() {
    CQVHOMEApp* app = App();
    if (!app) return 0;
    CQVXOutInfomation& info = app->m_OutInfo;
    // Zero in the field asks for the starting values. RefreshDocumentTree writes its keep argument
    // there, so keep 0 resets the settings and keep 1 leaves them.
    const bool first = m_bSettingsGathered == 0;
    UpdateData(true);

    CQVXDocInfoCtrl builder(info);
    // Both lists are emptied before the system is opened, so a failure further down leaves no
    // documents of an earlier system or kind behind.
    info.OutputCategories.clear();
    info.DocumentCategories.clear();
    info.ReleaseSystem();
    info.SmfAccess = std::make_unique<CQVXSmfAccess>();

    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    const std::string id = list ? list->GetActiveSystem() : std::string();
    CQVXEntrySystem* entry = list && !id.empty() ? list->GetEntrySystem(id) : nullptr;
    const std::string path = entry ? entry->GetFolderPath() : std::string();
    // The path is empty whenever a link is missing: no system list, no active id or no entry for
    // that id. One test and one message cover all three.
    if (path.empty()) {
        ShowMessage("MS_COM_ERR_0201");
        info.ReleaseSystem();
        return 0;
    }
    const size_t slash = path.rfind('/');
    // For "/data/PAY/x" the folder is "/data/PAY". For "/x" the part before the slash is empty,
    // and the next step makes it "/".
    std::string systemFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // A file directly in the root keeps the root.
    if (systemFolder.empty()) systemFolder = "/";

    // Anything but 0 is a failure. Its code must be read before the access object is dropped
    // below; a file not found and a sharing conflict have messages of their own.
    if (info.SmfAccess->OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1) != 0) {
        const uint32_t code = info.SmfAccess->GetErrorCode();
        ShowMessage(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_COM_ERR_0202"
                    : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                       : "MS_COM_ERR_0305");
        info.SmfAccess.reset();
        info.SysManage = nullptr;
        return 0;
    }
    CQVXSysManage* sys = info.SmfAccess->ReadSmf(list->GetBaseinfoPath().c_str());
    if (!sys) {
        ShowMessage("MS_COM_ERR_0306");
        info.ReleaseSystem();
        return 0;
    }
    info.SysManage = sys;
    info.SystemId = id;
    info.SystemFolder = systemFolder;
    const int kind = m_nDocumentKind;
    if (kind == 1 || kind == 4)
        info.DocumentFamily = info.TypeCategory = 1;
    else if (kind == 2)
        info.DocumentFamily = info.TypeCategory = 2;
    else if (kind == 3)
        info.DocumentFamily = info.TypeCategory = 3;

    info.PreparationTexts[0].clear();
    info.PreparationTexts[1].clear();
    info.PreparationFlag = 1;

    // The kind of targets chosen in the selection dialog sets the composition: 2 and 3 are taken
    // over and anything else, such as the 0 after a change of subject, gives 1. Further down,
    // composition 2 switches off comments and the item dictionary.
    switch (m_nTargetKind) {
        case 2:
            info.ResourceComposition = 2;
            info.DatabaseKind = 1;
            info.Subject = 1;
            info.SubjectSub = 1;
            break;
        case 3: info.ResourceComposition = 3; break;
        default: info.ResourceComposition = 1; break;
    }
    info.PreparationMode = 4;

    CQVXOutputOption* out = sys->GetOutOption();
    CQVXOutOpCommon* common = out ? out->GetOutOpCommon() : nullptr;
    if (CQVXOutOpLanguage* language = common ? common->GetOutOpLanguage() : nullptr) {
        info.CobolFlag = language->GetCobolFlag();
        info.OcobolFlag = language->GetOcobolFlag();
        info.TargetFlag = language->GetTargetFlag();
    }
    // The first flag counts 1 and the second 2, so both give 3. Composition 2 replaces the mask by
    // 4, while composition 3 adds 4 to it, which makes 7 out of 3.
    info.LanguageMask = (info.CobolFlag == 1 ? 1 : 0) | (info.OcobolFlag == 1 ? 2 : 0);
    if (info.ResourceComposition == 2) info.LanguageMask = 4;
    if (info.ResourceComposition == 3) info.LanguageMask |= 4;
    if (CQVXOutOpOfficeType* office = common ? common->GetOutOpOfficeType() : nullptr)
        info.OfficeType = office->GetOfficeType();
    info.PreparationMap.clear();

    CQVXSysOption* options = sys->GetSysOption();
    // Starts at 0 and gains 1 for the module source and 2 for the area source, each only if its
    // entry exists and is set; both together give 3.
    info.CommonSourceMask = 0;
    if (CQVXSysOpCommonSource* sources = options ? options->GetSysOpCommonSource() : nullptr) {
        if (sources->GetComModuleSource() && sources->GetComModuleSource()->GetSetFlag() == 1)
            info.CommonSourceMask |= 1;
        if (sources->GetComAreaSource() && sources->GetComAreaSource()->GetSetFlag() == 1)
            info.CommonSourceMask |= 2;
    }

    CQVXOutOpDesignCommon* design =
        out && out->GetOutOpDesign() ? out->GetOutOpDesign()->GetOutOpDesignCommon() : nullptr;
    CQVXOutOpListCommon* lists =
        out && out->GetOutOpList() ? out->GetOutOpList()->GetOutOpListCommon() : nullptr;
    // Sets the subject for kinds 1, 2 and 4. For programs both language flags give 3 and a single
    // one gives 1 or 2; with neither, SubjectSub keeps its value. For copy libraries the list's
    // index decides, with the same mapping as in OnSubjectChange.
    auto subjectValues = [&] {
        if (m_nSubject == 1) {
            info.DatabaseKind = 1;
            info.Subject = 1;
            if (info.CobolFlag == 1 && info.OcobolFlag == 1)
                info.SubjectSub = 3;
            else if (info.CobolFlag == 1)
                info.SubjectSub = 1;
            else if (info.OcobolFlag == 1)
                info.SubjectSub = 2;
        } else {
            info.DatabaseKind = 2;
            info.Subject = 2;
            const int index = m_pSubjectList->currentIndex();
            info.SubjectSub = index == 1 ? 48 : index == 2 ? 8 : 4;
        }
    };
    // The code holds two switches: bit 1 for the shadow and bit 2 for the frame. Code 2 gives a
    // frame without a shadow, no list options count as 0, and a code above 3 changes neither.
    auto listDecorate = [&] {
        const uint8_t code = lists ? lists->GetDecorateFlag() : 0;
        if (code > 3) return;
        info.LineShadow = code & 1 ? 1 : 0;
        info.DrawFrame = code & 2 ? 1 : 0;
    };
    // In each branch, what follows from the kind itself is set every time, and what the user may
    // have changed since is set only on the first gathering.
    switch (kind) {
        case 4:
            info.DesignOutputMethod = 1;
            info.OutputPackage = 1;
            info.DocumentKind = 2;
            // HTML comes before the office type: it gives 4 whatever the type is. Without HTML an
            // office type other than 0 gives 6, and 0 gives 2.
            info.OutputFormat = m_nHtml ? 4 : info.OfficeType != 0 ? 6 : 2;
            if (first) {
                if (design) {
                    info.OutputCover = design->GetTitleFlag();
                    info.TitleShadow = design->GetDecorateFlag();
                    if (CQVXOutOpName* name = design->GetOutOpName()) {
                        info.CopyNameType = name->GetCopyNameFlag();
                        info.FullPathName = name->GetFullPathFlag();
                    }
                }
                info.AllResources = 0;
                info.ExternalMainProgram = 1;
                info.MainProgramChoice = 0;
                info.ProgramScope = 1;
                subjectValues();
                listDecorate();
            }
            break;
        case 1:
            info.DesignOutputMethod = 2;
            info.OutputPackage = 2;
            info.DocumentKind = 2;
            info.OutputFormat = info.OfficeType != 0 ? 6 : 2;
            if (first) {
                info.OutputCover = 0;
                if (design) {
                    info.TitleShadow = design->GetDecorateFlag();
                    if (CQVXOutOpName* name = design->GetOutOpName()) {
                        info.CopyNameType = name->GetCopyNameFlag();
                        info.FullPathName = name->GetFullPathFlag();
                    }
                }
                info.DrawFrame = 0;
                info.LineShadow = 0;
                info.AllResources = 0;
                info.ExternalMainProgram = 1;
                info.ProgramScope = 0;
                info.MainProgramChoice = 0;
                subjectValues();
            }
            break;
        case 2:
            info.DesignOutputMethod = 2;
            info.OutputPackage = 2;
            info.DocumentKind = 1;
            info.OutputFormat = info.OfficeType != 0 ? 5 : 1;
            if (first) {
                if (lists)
                    if (CQVXOutOpName* name = lists->GetOutOpName()) {
                        info.CopyNameType = name->GetCopyNameFlag();
                        info.FullPathName = name->GetFullPathFlag();
                    }
                subjectValues();
                listDecorate();
                if (lists) info.TitleShadow = lists->GetTitleFlag();
                info.ProgramScope = 1;
                info.OutputCommonModule = 0;
                info.CollectionUnit = 0;
                info.OutputDspPrnRepFile = 0;
                info.KRBASEClassInheritance = 0;
                info.OutputCommonArea = 0;
                info.HVNZENTCommonProc = 0;
            }
            break;
        case 3:
            info.DesignOutputMethod = 2;
            info.OutputPackage = 2;
            info.DocumentKind = 1;
            if (first) {
                // Kind 3 always works on programs, so the subject values are set here without
                // asking m_nSubject; OnSubjectCopyLibrary refuses the other subject for this kind.
                info.DatabaseKind = 1;
                info.Subject = 1;
                if (info.CobolFlag == 1 && info.OcobolFlag == 1)
                    info.SubjectSub = 3;
                else if (info.CobolFlag == 1)
                    info.SubjectSub = 1;
                else if (info.OcobolFlag == 1)
                    info.SubjectSub = 2;
                info.OutputFormat = 3;
                info.SourceConditions = {"*"};
                info.DestinationConditions = {"*"};
                // These six values are also the ones ResetInvestigationSettings returns to with
                // every new choice of document, so a change here belongs there too.
                info.LineNumber = 1;
                info.CopyExtraction = 2;
                info.SourcePathForm = 1;
                info.DestinationPathForm = 1;
                info.SourceNameType = 2;
                info.DestinationNameType = 2;
                info.RecordNameCollection = 2;
                info.ReferenceItems = 2;
                info.SetItems = 1;
                info.CopyCobol = 4;
                info.CopyFileDefinition = 32;
                info.CopyScreenDefinition = 8;
                info.CopyFormDefinition = 16;
                info.FormationCollection = 2;
                info.SearchDspPrnRepFile = 0;
                info.OutputLayout = 1;
                info.DelimiterLimit = 150;
                info.ItemLimit = 1000;
                info.DelimiterLimitOn = 0;
                info.ItemLimitOn = 0;
                info.OutputHeader = 1;
            }
            break;
        default: break;
    }

    CQVXSysOpEnvironment* environment = options ? options->GetSysOpEnvironment() : nullptr;
    // An empty current folder in the options stands for the system's own folder. Without
    // environment options the value is left as it is.
    if (environment) {
        const std::string current = environment->GetCurrentFolder();
        info.CurrentFolder = current.empty() ? systemFolder : current;
    }
    info.MainPrograms.clear();
    info.OutputFolder = m_strOutputFolderText;
    if (first) {
        info.PreparationTexts[2].clear();
        info.PreparationState = 0;
    }

    // Comments.
    info.BodyRuleFile.clear();
    info.HFRuleFile.clear();
    info.CommentWorkFolder.clear();
    // Comments are used on Windows only and not with composition 2, the same conditions that
    // IsCommentRuleUsable tests first.
    if (!SameNoCase(m_strPlatform, "Windows") || info.ResourceComposition == 2) {
        info.OutputComment = 0;
        info.LineCommentFlag = 0;
    } else {
        std::string body = CQVHOMEApp::GetProfileString("AppliedCommentRuleFile");
        // The comment files have fixed names: the user's own folder holds
        // them (none when it is refused, and the run is refused with it).
        const std::string own = platform::fs::UserTempFolder();
        const std::string temp = own.empty() ? std::string() : own + "/";
        std::string headerFooter;
        int lineComment = 0;
        if (CQVXSysOpCommentOpt* comment = options ? options->GetSysOpCommentOpt() : nullptr) {
            // The rule file named in the user's profile comes before the one in the system's
            // options. The header and footer rule comes from the system alone.
            if (body.empty()) body = comment->GetBodyRuleFile();
            headerFooter = comment->GetHFRuleFile();
            lineComment = comment->GetLineCommentFlag();
        }
        const std::string templates = environment ? environment->GetTemplateFolder() : std::string();
        if (!body.empty() && CheckCommentRule(templates, body)) {
            info.BodyRuleFile = body;
            if (first) info.OutputComment = 1;
            info.CommentWorkFolder = temp;
        }
        if (!headerFooter.empty() && CheckCommentRule(templates, headerFooter)) {
            info.HFRuleFile = headerFooter;
            if (first) info.OutputComment = 1;
        }
        // With no usable rule file, comment output goes off on every gathering, whatever was set
        // before. The line comment flag follows it and is taken from the options only while
        // comments are on.
        if (info.BodyRuleFile.empty() && info.HFRuleFile.empty()) info.OutputComment = 0;
        info.LineCommentFlag = info.OutputComment == 1 ? lineComment : 0;
    }

    // Item dictionary.
    info.AppliedItemDictionary.clear();
    info.DictionaryState = 0;
    if (info.ResourceComposition == 2) {
        info.OutputJapanese = 0;
    } else if (environment) {
        // The system's dictionary type picks the profile entry to read. If that is empty, the
        // dictionary file named in the system's structure is used. IsItemDictionaryUsable looks
        // the name up in the same way, and the two must stay alike.
        std::string name = CQVHOMEApp::GetProfileString(
            sys->GetApplyDicType() == 2 ? "AppliedItemDictionaryFileORL" : "AppliedItemDictionaryFile");
        const std::string folder = environment->GetItemDicFolder();
        if (name.empty() && sys->GetSysStruct()) name = sys->GetSysStruct()->GetDicFilename();
        if (!name.empty()) {
            // A dictionary that fails the check switches Japanese output off at once, while a good
            // one switches it on only in the first gathering, so a later choice by the user is
            // kept.
            if (CheckCommentRule(folder, name)) {
                info.AppliedItemDictionary = name;
                if (first) info.OutputJapanese = 2;
            } else {
                info.OutputJapanese = 0;
            }
        }
    }

    // Lists and ticks.
    builder.SetDataMap(sys->GetDataMap());
    builder.SelectDocTypeLink();
    if (builder.MakeCategoryList() < 0) {
        ShowMessage("MS_WRK_ERR_0202");
        info.ReleaseSystem();
        return 0;
    }
    // The tree still shows its old items here, because BuildTree runs after the gathering. This is
    // how ticks pass into the output categories and from there into the new tree.
    TicksToOutputList(builder);
    // The options of a list document are read only when another document has been chosen, so
    // changes to them outlast a refresh. OnOptionCommand clears the remembered name when they have
    // to be read again.
    if (info.DocumentFamily == 2) {
        const std::string chosen = info.GetSelectedOutputDocumentName();
        if (chosen != m_strAppliedListName) {
            builder.ReadListDocumentOptions();
            m_strAppliedListName = chosen;
        }
    }
    // Reached only after success. A failed gathering leaves the field as it was, so starting
    // values that were asked for are still set by the next one.
    m_bSettingsGathered = 1;
    return 1;
}

// Gathers the settings and builds the tree from them. Pass keep 0 when the kind or subject
// changes, to get the starting values, and 1 to leave the user's settings alone. The system is
// closed between the two steps because the tree needs just the lists left in m_OutInfo.
void CQVHOMEDlg::RefreshDocumentTree(int documentKind, int keep) {
    m_bSettingsGathered = keep;
    GatherOutputSettings();
    if (CQVHOMEApp* app = App()) app->m_OutInfo.ReleaseSystem();
    BuildTree(documentKind);
    UpdateBatchMenu(true);
}

// Returns 1 when the body rule or, failing that, the header and footer rule can be used. A caller
// with the system open passes it in; with null the method opens the active system itself and
// closes it again.
int CQVHOMEDlg::IsCommentRuleUsable(CQVXSysManage* sys) {
    CQVHOMEApp* app = App();
    if (!SameNoCase(m_strPlatform, "Windows") || (app && app->m_OutInfo.ResourceComposition == 2)) return 0;
    std::string body = CQVHOMEApp::GetProfileString("AppliedCommentRuleFile");
    const bool opened = sys == nullptr;
    if (opened) sys = m_CommonProc.OpenActiveSystem();
    if (!sys) return 0;
    std::string headerFooter, templates;
    if (CQVXSysOption* options = sys->GetSysOption()) {
        if (CQVXSysOpCommentOpt* comment = options->GetSysOpCommentOpt()) {
            if (body.empty()) body = comment->GetBodyRuleFile();
            headerFooter = comment->GetHFRuleFile();
        }
        if (CQVXSysOpEnvironment* environment = options->GetSysOpEnvironment())
            templates = environment->GetTemplateFolder();
    }
    // The names and the folder are already copied into local strings, so they stay valid after the
    // system is closed. A system passed in by the caller is left open.
    if (opened) m_CommonProc.CloseActiveSystem(sys);
    if (!body.empty() && CheckCommentRule(templates, body)) return 1;
    if (!headerFooter.empty() && CheckCommentRule(templates, headerFooter)) return 1;
    return 0;
}

// Returns 1 when a dictionary is named and passes the check in the system's dictionary folder. As
// in IsCommentRuleUsable, null means that the active system is opened here and closed again before
// the return.
int CQVHOMEDlg::IsItemDictionaryUsable(CQVXSysManage* sys) {
    CQVHOMEApp* app = App();
    if (app && app->m_OutInfo.ResourceComposition == 2) return 0;
    const bool opened = sys == nullptr;
    if (opened) sys = m_CommonProc.OpenActiveSystem();
    if (!sys) return 0;
    std::string name = CQVHOMEApp::GetProfileString(
        sys->GetApplyDicType() == 2 ? "AppliedItemDictionaryFileORL" : "AppliedItemDictionaryFile");
    std::string folder;
    if (CQVXSysOption* options = sys->GetSysOption())
        if (CQVXSysOpEnvironment* environment = options->GetSysOpEnvironment())
            folder = environment->GetItemDicFolder();
    if (name.empty() && sys->GetSysStruct()) name = sys->GetSysStruct()->GetDicFilename();
    const int usable = !name.empty() && CheckCommentRule(folder, name) ? 1 : 0;
    if (opened) m_CommonProc.CloseActiveSystem(sys);
    return usable;
}

// ---- commands ----

void CQVHOMEDlg::OnAppAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CQVHOMEDlg::OnAppExit() {
    EndDialog(platform::ui::IDOK);
}

void CQVHOMEDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    EndDialog(platform::ui::IDCANCEL);
}

// The window's closing work has to run before the base class ends the dialog, while the members
// are still in use.
void CQVHOMEDlg::done(int result) {
    OnDestroy();
    platform::ui::Dialog::done(result);
}

// The flag lets this run once, however often the window is ended, so the folders are written to
// the profile a single time.
void CQVHOMEDlg::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    CQVHOMEApp::WriteProfileString("ResourceFolder", m_strResourceFolder);
    CQVHOMEApp::WriteProfileString("OutputFolder", m_strOutputFolder);
    PostNcDestroy();
}

// Removes the splash window if it belongs to this window or to none; one that has another parent
// is left to that parent.
void CQVHOMEDlg::PostNcDestroy() {
    CQVXSplashWnd* splash = CQVXSplashWnd::GetCurrent();
    if (splash && (splash->parentWidget() == this || !splash->parentWidget()))
        CQVXSplashWnd::DestroyCurrent();
}

void CQVHOMEDlg::OnSelectTargets() {
    // The dialog works on copies of the lists and values. When it returns false nothing has been
    // taken over, and the former targets remain in force.
    QVXTargetSelection state;
    state.documentKind = m_nDocumentKind;
    state.subject = m_nSubject;
    state.paths = m_KnownPaths;
    state.times = m_KnownTimes;
    state.flags = m_KnownMarks;
    state.resourceFolder = m_strResourceFolder;
    state.composition = m_nTargetKind;
    if (!QVXRunTargetSelection(this, state)) return;
    // Takes over what the user has typed or ticked in the window. Without this, UpdateData(false)
    // below would put older member values back into the controls.
    UpdateData(true);
    if (state.selectedCount > 0) {
        char count[16];
        // The count is shown with a leading space, so 3 becomes " 3". Sixteen characters are
        // enough for any 32 bit int together with the space and the end mark.
        std::snprintf(count, sizeof count, " %d", state.selectedCount);
        m_strCount = count;
    } else {
        m_strCount = NotSelected();
    }
    m_KnownPaths = std::move(state.paths);
    m_KnownTimes = std::move(state.times);
    m_KnownMarks = std::move(state.flags);
    m_strResourceFolder = state.resourceFolder;
    m_nTargetKind = state.composition;
    UpdateData(false);
    // The targets may have changed the composition, which affects the documents on offer, so the
    // tree is built again; keep 1 holds on to the settings and ticks.
    RefreshDocumentTree(m_nDocumentKind, 1);
}

void CQVHOMEDlg::OnOptionCommand(int id) {
    QVXOptionSheetContext context;
    context.nSubject = m_nSubject;
    context.nDocCategory = m_nDocumentKind;
    context.strCurrentFolder = m_strSystemFolder;
    // The sheets get a pointer to a member, so what they store there is still present the next
    // time a sheet is opened.
    context.pKept = &m_OptionSheetState;
    switch (id) {
        case ID_COMMON_OPTIONS: QVXRunCommonOptionSheet(this, context); break;
        case ID_DESIGN_OPTIONS: QVXRunDesignOptionSheet(this, context); break;
        case ID_LIST_OPTIONS: QVXRunListOptionSheet(this, context); break;
        case ID_SYSTEM_OPTIONS:
            context.isCommentRuleUsable = [this](CQVXSysManage* sys) { return IsCommentRuleUsable(sys); };
            QVXRunSystemOptionSheet(this, context);
            break;
        // An id that belongs to no option sheet ends here, before any result in the context is
        // looked at.
        default: return;
    }
    // The system's new current folder becomes the window's, held as the
    // start-up folder is until the window goes; one that cannot be entered
    // is the window's all the same, and the user is told.
    if (!context.strNewCurrentFolder.empty()) {
        // The scope may not have been handed over at start-up. Once made, the same one is used for
        // later changes of folder, so the window never holds more than one.
        if (!m_pFolderScope) m_pFolderScope = std::make_unique<platform::fs::CurrentFolderScope>();
        m_strSystemFolder = context.strNewCurrentFolder;
        if (m_pFolderScope->Enter(m_strSystemFolder) != platform::fs::CurrentFolderScope::Result::entered)
            if (CQVHOMEApp* app = App(); app && app->m_pMessageMap)
                app->m_pMessageMap->ShowMessageWindow(
                    "MS_TOP_WAR_0885",
                    QVXFormatCatalogueText(app->m_pMessageMap->GetMessage("MS_TOP_WAR_0885"),
                                           {m_strSystemFolder}));
    }
    CQVHOMEApp* app = App();
    // A negative format means that the sheet did not set one, and the office type then stays as it
    // is.
    if (context.nOfficeFormat >= 0 && app)
        app->m_OutInfo.OfficeType = static_cast<uint8_t>(context.nOfficeFormat);
    // Must come before the refresh: the gathering compares this name with the chosen document and
    // reads the list options again only when they differ.
    if (context.bForgetListDocument) m_strAppliedListName.clear();
    if (context.bRefreshTree) RefreshDocumentTree(m_nDocumentKind, 1);
}

// Gives the command the means to ask whether a comment rule or an item dictionary can be used.
// Both functions refer to this window, so they must not be called after it is gone.
void CQVHOMEDlg::OnCommentCommand(int id) {
    QVXCommentCommandContext context;
    context.isCommentRuleUsable = [this](CQVXSysManage* sys) { return IsCommentRuleUsable(sys); };
    context.isItemDictionaryUsable = [this](CQVXSysManage* sys) { return IsItemDictionaryUsable(sys); };
    QVXRunCommentCommand(this, id, context);
}
