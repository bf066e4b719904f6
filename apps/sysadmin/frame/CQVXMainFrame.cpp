// The main frame: its resources as numbered commands, the client area with
// the open system, and the write-back at its end.
#include "apps/sysadmin/frame/CQVXMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "apps/common/QVXActiveSystem.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/frame/QVXStructTreeRunners.h"
#include "apps/sysadmin/frame/QVXSysAdminGlyphs.h"
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/ui/command_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"
#include "sysstore/CQVXSysStruct.h"

// Builds the main window around one table of numbered actions, so that a menu entry, a tool button
// and a shortcut with the same id share one state. Create places the frame, connects the handled
// commands and builds menus and bars; CreateClient then reads the active system, opens its file
// and hands the loaded data to both trees. The data stays in m_pSysManage until the destructor
// writes it back. m_nOpenResult links both ends: the write-back runs only while it is 0. The
// constructor opens nothing, so Create has to be called and its false result heeded.
CQVXMainFrame::CQVXMainFrame(CQVSYSADMINApp& app, int templateId)
    : QMainWindow(nullptr), m_app(app), m_nTemplateId(templateId) {}

// The write-back runs here, while the file access and the loaded system are still members. It can
// show a message through m_app, so the application object has to outlive the frame.
CQVXMainFrame::~CQVXMainFrame() {
    WriteBackSystemFile();
}

// The frame takes four sevenths of the width and half the height, centred. For 1366 by 768, a is
// 195, so the frame is 780 wide and 384 high, at x = (1365 - 780) / 2 = 292 and y = 192. The
// integer division drops the remainder, here one pixel.
QRect CQVXMainFrame::Placement(int width, int height) {
    const int a = width / 7;
    const int frameWidth = 4 * a;
    const int frameHeight = height / 2;
    return QRect((7 * a - 4 * a) / 2, frameHeight / 2, frameWidth, frameHeight);
}

// Returns the one action of an id, creating it on first use. Callers can therefore come in any
// order, and enabling or disabling an action takes effect in each place that shows it. The frame
// owns the actions as their parent; the map only finds them.
QAction* CQVXMainFrame::Command(int id) {
    auto found = m_commands.find(id);
    if (found != m_commands.end()) return found->second;
    auto* action = new QAction(this);
    platform::ui::SetCommandId(action, id);
    // A command nobody handles stays grey, as the framework leaves it.
    action->setEnabled(false);
    m_commands[id] = action;
    return action;
}

// Sets the text on the shared action, so adding an id to a second menu would rename it in the
// first as well.
QAction* CQVXMainFrame::AddCommand(QMenu* menu, int id, const char* utf8) {
    QAction* action = Command(id);
    action->setText(QString::fromUtf8(utf8));
    menu->addAction(action);
    return action;
}

// Returns false when the client area could not be set up; the message has then been shown already,
// and the title is left unset.
bool CQVXMainFrame::Create() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect place = Placement(screen->geometry().width(), screen->geometry().height());
        resize(place.size());
        move(place.topLeft());
    }
    setWindowIcon(QVXSysAdminIcon());

    // The frame's own commands and the framework's.
    auto handle = [this](int id, auto&& slot) {
        QAction* action = Command(id);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    handle(ID_APP_EXIT, [this] { close(); });
    handle(ID_APP_ABOUT, [this] { m_app.OnAppAbout(); });
    handle(ID_HELP_FINDER, [this] { m_app.OnHelpFinder(); });
    handle(ID_OPTION_SYSTEM, [this] { OnSystemOptions(); });
    handle(ID_OPTION_COMMON, [this] { OnCommonOptions(); });
    handle(ID_OPTION_DESIGN, [this] { OnDesignOptions(); });
    handle(ID_OPTION_LIST, [this] { OnListOptions(); });
    handle(ID_NEXT_TREE, [this] { ActivateNextPane(); });
    // With two panes, the next and the previous one are the same, so all three commands share one
    // function.
    handle(ID_NEXT_PANE, [this] { ActivateNextPane(); });
    handle(ID_PREV_PANE, [this] { ActivateNextPane(); });

    // The menus come before the tool bar, which derives its tool tips from the texts they set.
    BuildMenus();
    BuildToolBar();
    m_pStatusBar = new QStatusBar(this);
    setStatusBar(m_pStatusBar);
    QAction* toolBar = Command(ID_VIEW_TOOLBAR);
    QAction* statusBarToggle = Command(ID_VIEW_STATUS_BAR);
    for (QAction* toggle : {toolBar, statusBarToggle}) {
        toggle->setEnabled(true);
        toggle->setCheckable(true);
        // Checked before the connections below are made, so the initial state does not call
        // setVisible on the bars.
        toggle->setChecked(true);
    }
    connect(toolBar, &QAction::toggled, m_pToolBar, &QWidget::setVisible);
    connect(statusBarToggle, &QAction::toggled, m_pStatusBar, &QWidget::setVisible);
    if (m_nTemplateId == IDR_MAINFRAME) BuildAccelerators();

    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { OnCommandHelp(); });
    // This action is in no menu or bar, so it has to be added to the window itself for F1 to work.
    addAction(help);

    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // When the session ends during a running job, the request is refused. Using the frame as
        // context ends the connection with the frame.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (!OnQueryEndSession()) manager.cancel();
        });
    }

    // Has to precede the title, which is composed after the active system has been opened.
    if (!CreateClient()) return false;
    setWindowTitle(
        platform::ui::ToQString(m_app.GetDocumentTitle() + " - " + QVSysAdminLoadString(IDS_APP_TITLE)));
    UpdateCommandStates();
    return true;
}

void CQVXMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QString::fromUtf8("ファイル(&F)"));
    AddCommand(file, ID_APP_EXIT, "終了(&X)");
    // The exit entry is refreshed whenever the menu opens, because the application can become busy
    // or idle in between.
    connect(file, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });

    QMenu* view = bar->addMenu(QString::fromUtf8("表示(&V)"));
    AddCommand(view, ID_VIEW_TOOLBAR, "ツール バー(&T)");
    AddCommand(view, ID_VIEW_STATUS_BAR, "ステータス バー(&S)");

    QMenu* db = bar->addMenu(QString::fromUtf8("保守用データベース(&D)"));
    AddCommand(db, ID_DB_SELECT, "選択(&S)...");
    db->addSeparator();
    AddCommand(db, ID_DB_REBUILD, "再生成(&R)...");
    AddCommand(db, ID_DB_MOVE, "移動(&M)...");
    AddCommand(db, ID_DB_CHANGE, "変更(&C)...");
    AddCommand(db, ID_DB_DELETE, "削除(&D)...");
    db->addSeparator();
    AddCommand(db, ID_DB_EXPORT, "移出(&O)...");

    QMenu* structure = bar->addMenu(QString::fromUtf8("システム構造操作(&T)"));
    AddCommand(structure, ID_STRUCT_ADD, "追加(&A)...");
    AddCommand(structure, ID_STRUCT_CHANGE, "変更(&C)...");
    AddCommand(structure, ID_STRUCT_DELETE, "削除(&D)...");

    // These two menus belong to the main template alone. They sit between the structure and option
    // menus, so with the other template the positions from 4 on mean different menus.
    if (m_nTemplateId == IDR_MAINFRAME) {
        QMenu* comment = bar->addMenu(QString::fromUtf8("コメント利用(&C)"));
        QMenu* extract = comment->addMenu(QString::fromUtf8("コメント情報の抽出(&A)"));
        AddCommand(extract, ID_COMMENT_EXTRACT, "抽出(&A)");
        AddCommand(extract, ID_COMMENT_REEXTRACT, "再抽出(&R)");
        comment->addSeparator();
        AddCommand(comment, ID_COMMENT_GRAMMAR_MAKE, "コメント文法の作成(&N)...");
        AddCommand(comment, ID_COMMENT_GRAMMAR_APPLY, "コメント文法の適用(&R)...");

        QMenu* names = bar->addMenu(QString::fromUtf8("日本語名標の利用(&J)"));
        AddCommand(names, ID_DIC_ENVIRONMENT, "環境設定(&E)...");
        names->addSeparator();
        AddCommand(names, ID_DIC_CREATE, "項目ディクショナリの作成(&C)...");
        QMenu* apply = names->addMenu(QString::fromUtf8("項目ディクショナリの適用(&A)"));
        AddCommand(apply, ID_DIC_APPLY_DB, "保守用データベース(&D)...");
        AddCommand(apply, ID_DIC_APPLY_SYSTEM, "システム(&S)...");
        AddCommand(names, ID_DIC_RULE, "変換規則(&R)...");
    }

    QMenu* options = bar->addMenu(QString::fromUtf8("オプション(&O)"));
    AddCommand(options, ID_OPTION_SYSTEM, "システム(&S)...");
    QMenu* output = options->addMenu(QString::fromUtf8("出力(&O)"));
    AddCommand(output, ID_OPTION_COMMON, "共通(&C)...");
    output->addSeparator();
    AddCommand(output, ID_OPTION_DESIGN, "設計書(&D)...");
    AddCommand(output, ID_OPTION_LIST, "一覧表(&L)...");

    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    AddCommand(help, ID_HELP_FINDER, "トピックの検索(&C)");
    help->addSeparator();
    AddCommand(help, ID_APP_ABOUT, "バージョン情報(&A)");
}

void CQVXMainFrame::BuildToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName("toolbar_101");
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // The 0 entries mark separators and are not command ids.
    const int buttons[] = {ID_DB_SELECT,
                           ID_DB_REBUILD,
                           ID_DB_CHANGE,
                           ID_DB_DELETE,
                           0,
                           ID_STRUCT_ADD,
                           ID_STRUCT_CHANGE,
                           ID_STRUCT_DELETE,
                           0,
                           ID_OPTION_SYSTEM,
                           ID_OPTION_COMMON,
                           ID_OPTION_DESIGN,
                           ID_OPTION_LIST};
    for (int id : buttons) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = Command(id);
        action->setIcon(QVXSysAdminToolGlyph(id));
        // The menu's text without its mnemonic and dots is the tool tip.
        QString tip = action->text();
        // Two patterns are removed, the mnemonic in brackets and the three dots at the end:
        // "追加(&A)..." becomes "追加".
        tip.remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\.\\.\\.$")));
        action->setToolTip(tip);
        m_pToolBar->addAction(action);
    }
}

void CQVXMainFrame::BuildAccelerators() {
    const struct {
        int id;
        QList<QKeySequence> keys;
    } table[] = {
        {ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6)}},
        {ID_PREV_PANE, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
        {ID_NEXT_TREE, {QKeySequence(Qt::Key_Tab)}},
    };
    // The keys are set on the shared actions, so they also appear beside menu entries of the same
    // id. Adding each action to the window makes its keys work even when no menu holds it. While
    // an action is disabled, its keys trigger nothing.
    for (const auto& row : table) {
        QAction* action = Command(row.id);
        action->setShortcuts(row.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

// Builds both panes first and fills them last, because the trees need data that the steps between
// them load. On a failure it returns false with the panes in place but without a system.
bool CQVXMainFrame::CreateClient() {
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setObjectName("splitter");
    m_pSplitter->setChildrenCollapsible(false);
    m_pTreView1 = new CQVXTreView1(m_pSplitter);
    m_pUpperPane = m_pTreView1;
    m_pSplitter->addWidget(m_pTreView1);
    m_pStructTree = new CQVXTreView2(m_pSplitter);
    m_pLowerPane = m_pStructTree;
    m_pSplitter->addWidget(m_pStructTree);
    m_pUpperPane->setObjectName("pane_database");
    m_pLowerPane->setObjectName("pane_structure");
    // The heights derive from the outer frame, so Create has to resize the window before this
    // point.
    const QRect outer = frameGeometry();
    m_nUpperHeight = UpperPaneHeight(outer.height());
    m_nLowerHeight = LowerPaneHeight(outer.height());
    m_pSplitter->setSizes({m_nUpperHeight, m_nLowerHeight});
    setCentralWidget(m_pSplitter);

    if (!ReadActiveSystem()) {
        m_app.ShowMessageWindow("MS_COM_ERR_0201");
        return false;
    }
    // The next steps depend on this one: the current folder comes from the options it loads, and
    // the platform test from the number it stores in m_app.
    if (!OpenSystemFile()) return false;
    EnterCurrentFolder();
    // Comments are not analysed for the sources of a Solaris or Linux system.
    if (m_nTemplateId == IDR_MAINFRAME && (m_app.m_nPlatform == 1 || m_app.m_nPlatform == 2)) {
        // Position 4 counts from 0: file, view, database, structure, comment. A menu inserted
        // before it would shift the number. Disabling the menu's own action greys the whole menu.
        if (QMenu* comment = GetTopMenu(4)) comment->menuAction()->setEnabled(false);
    }
    m_pTreView1->SetSysManage(m_pSysManage);
    m_pTreView1->SetMainFrame(this);
    m_pTreView1->OnInitialUpdate();
    // The default system's structure cannot be edited.
    m_pStructTree->SetSysManage(m_pSysManage);
    // The tree gets its structure, read-only flag and folder before the initial update, which then
    // finds them set.
    m_pStructTree->SetSysStruct(m_pSysManage->GetSysStruct());
    m_pStructTree->SetReadOnly(m_nEntryType == 0);
    m_pStructTree->SetCurrentFolder(m_strCurrentFolder);
    QVXConnectStructTreeDialogs(*m_pStructTree);
    m_pStructTree->AttachCommands(this);
    m_pStructTree->OnInitialUpdate();
    return true;
}

// Follows the registry's system list to the active entry and copies its folder, file path and type
// into members. It returns false when the list, the active name, its entry or the file path is
// missing; the caller reports all four with one message.
bool CQVXMainFrame::ReadActiveSystem() {
    m_pRegAccess = std::make_unique<CQVXRegAccess>();
    m_pSystemList = m_pRegAccess->ReadSystemList();
    if (!m_pSystemList) return false;
    m_strActiveSystem = m_pSystemList->GetActiveSystem();
    m_pEntrySystem = m_strActiveSystem.empty() ? nullptr : m_pSystemList->GetEntrySystem(m_strActiveSystem);
    if (!m_pEntrySystem) return false;
    m_strSystemFolder = m_pEntrySystem->GetFolder();
    m_strSystemFilePath = m_pEntrySystem->GetFolderPath();
    m_nEntryType = m_pEntrySystem->GetEntryType();
    m_strBaseinfoPath = m_pSystemList->GetBaseinfoPath();
    m_pLocalMachine = m_pRegAccess->ReadLocalMachine();
    return !m_strSystemFilePath.empty();
}

bool CQVXMainFrame::OpenSystemFile() {
    m_pFileAccess = MakeFileAccess();
    // The installation's default system is read, never written back.
    m_bInstalledDefault = IsInstalledDefaultSystem(m_strSystemFilePath);
    const unsigned mode = m_bInstalledDefault ? CQVXSmfAccess::modeRead : CQVXSmfAccess::modeReadWrite;
    // A successful open is recorded as 0, a failed one as the error code that selects the message
    // below.
    m_nOpenResult = m_pFileAccess->OpenSmf(m_strSystemFilePath.c_str(), mode, 1) == 0
                        ? 0
                        : static_cast<int>(m_pFileAccess->GetErrorCode());
    if (m_nOpenResult != 0) {
        m_app.ShowMessageWindow(m_nOpenResult == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_COM_ERR_0202"
                                : m_nOpenResult == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                                            : "MS_COM_ERR_0305");
        return false;
    }
    CQVXSysManage* sys =
        m_pFileAccess->ReadSmf(m_strBaseinfoPath.empty() ? nullptr : m_strBaseinfoPath.c_str());
    if (!sys) {
        m_app.ShowMessageWindow("MS_COM_ERR_0306");
        m_pFileAccess->CloseSmf();
        // The open had succeeded and left 0 here. Setting -1 after the close keeps the destructor
        // from writing or closing again.
        m_nOpenResult = -1;
        return false;
    }
    m_pSysManage = sys;
    m_pSysOption = sys->GetSysOption();
    m_pOutputOption = sys->GetOutOption();
    if (CQVXSysStruct* root = sys->GetSysStruct()) m_app.m_strSystemId = root->GetId();
    const uint8_t platform = sys->GetPlatForm();
    // Numbers other than 1 and 2 get the name Windows, while m_nPlatform keeps the number as read.
    m_app.m_strPlatformName = platform == 1 ? "Solaris" : platform == 2 ? "Linux" : "Windows";
    m_app.m_nPlatform = platform;
    return true;
}

// Enters the folder configured in the system's options and falls back to the system folder when
// none is configured or it cannot be entered. Only the second case shows a message.
// m_strCurrentFolder follows the choice and is later given to the structure tree.
void CQVXMainFrame::EnterCurrentFolder() {
    CQVXSysOpEnvironment* environment = m_pSysOption ? m_pSysOption->GetSysOpEnvironment() : nullptr;
    const std::string configured = environment ? environment->GetCurrentFolder() : std::string();
    if (!configured.empty()) {
        if (m_CurrentFolderScope.Enter(configured) == platform::fs::CurrentFolderScope::Result::entered) {
            m_strCurrentFolder = configured;
            return;
        }
        m_app.ShowMessageWindow("MS_COM_0001");
    }
    m_CurrentFolderScope.Enter(m_strSystemFolder);
    m_strCurrentFolder = m_strSystemFolder;
}

// Does nothing unless a system is open, and sets m_nOpenResult to -1 at the end, so a second call
// has no effect.
void CQVXMainFrame::WriteBackSystemFile() {
    if (m_nOpenResult != 0 || !m_pFileAccess) return;
    // The file access replaces the file only with a complete new one, so a
    // failed write leaves the system as it was stored before. The default
    // system stays as the installation has it.
    if (!m_bInstalledDefault && m_pFileAccess->WriteSmf(m_pSysManage) != 0)
        m_app.ShowMessageWindow("MS_COM_ERR_0303");
    // The close comes after the write and also follows a failed or skipped one, so the file does
    // not stay open.
    m_pFileAccess->CloseSmf();
    m_nOpenResult = -1;
}

std::unique_ptr<CQVXSmfAccess> CQVXMainFrame::MakeFileAccess() {
    return std::make_unique<CQVXSmfAccess>();
}

// Returns null for a position outside the menu bar, so callers have to test the result.
QMenu* CQVXMainFrame::GetTopMenu(int position) const {
    const QList<QAction*> tops = menuBar()->actions();
    return position >= 0 && position < tops.size() ? tops[position]->menu() : nullptr;
}

// The lookup goes through find and not Command, so a missing exit command is not created here.
void CQVXMainFrame::UpdateCommandStates() {
    auto exit = m_commands.find(ID_APP_EXIT);
    if (exit != m_commands.end()) exit->second->setEnabled(!m_app.IsBusy());
}

// Only stores the flag; closeEvent reads it and ignores a close request while it is false.
void CQVXMainFrame::EnableCloseButton(bool enable) {
    m_bCloseEnabled = enable;
}

bool CQVXMainFrame::OnQueryEndSession() {
    return !m_app.IsBusy();
}

// The exit command ends here too, through close(), so one test covers the menu and the window's
// button. A refused event leaves the window and its data untouched.
void CQVXMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_bCloseEnabled || m_app.IsBusy()) {
        event->ignore();
        return;
    }
    // The item data is freed only once the close is certain, since a refused close leaves the tree
    // in use. The system file is not written here but in the destructor.
    if (m_pStructTree) m_pStructTree->FreeAllItemData();
    QMainWindow::closeEvent(event);
}

void CQVXMainFrame::ActivateNextPane() {
    if (!m_pUpperPane || !m_pLowerPane) return;
    QWidget* focus = focusWidget();
    // The focus can be on the pane or on a child inside it, and both count as being in it. With
    // the focus elsewhere or nowhere, the upper pane is chosen.
    const bool inUpper = focus && (focus == m_pUpperPane || m_pUpperPane->isAncestorOf(focus));
    (inUpper ? m_pLowerPane : m_pUpperPane)->setFocus(Qt::TabFocusReason);
}

void CQVXMainFrame::OnCommandHelp() {
    m_app.ShowHelpWindow("HP_ADM_0000");
}
