// The main window of the main program: the selected system, the subject,
// the targets, the document kind and its tree of documents, the delivery
// format and the output folder. It also holds the system's working folder
// for the program's run and the window handle that the child programs
// disable and enable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/home/app/CQVXCommonProc.h"
#include "apps/home/optcmds/QVXOptionCommands.h"
#include "platform/fs/current_folder.h"
#include "platform/ui/dialog.h"
#include "platform/ui/enable_request.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolTip;
class QTreeWidget;
class QTreeWidgetItem;
class CQVXOutputDocument;
class CQVXSysManage;

class CQVHOMEDlg : public platform::ui::Dialog {
public:
    static constexpr int IDD = 102;
    static constexpr int IDR_MENU = 129;
    static constexpr int IDR_ICON = 128;

    // Controls.
    enum {
        IDC_OUTPUT = 1000,
        IDC_SUBJECT_PROGRAM = 1001,
        IDC_SUBJECT_COPY = 1002,
        IDC_SELECT_TARGETS = 1003,
        IDC_DOCUMENT_KIND = 1004,
        IDC_DELIVERY = 1005,
        IDC_DOCUMENT_TREE = 1006,
        IDC_OUTPUT_SETTINGS = 1007,
        IDC_HTML = 1008,
        IDC_OUTPUT_FOLDER = 1009,
        IDC_BROWSE_OUTPUT = 1010,
        IDC_SYSTEM_ID = 1011,
        IDC_PLATFORM = 1012,
        IDC_TARGET_COUNT = 1013,
        IDC_SUBJECT_KIND = 1248,
        IDC_SUBJECT_KIND_LABEL = 1249,
    };
    // Menu commands.
    enum {
        ID_APP_ABOUT = 16,
        ID_SELECT_SYSTEM = 32771,
        ID_REGISTER_DOCUMENT_SET = 32772,
        ID_APP_EXIT = 32773,
        ID_COMMENT_RULE_CREATE = 32774,
        ID_COMMENT_RULE_APPLY = 32775,
        ID_JAPANESE_ENVIRONMENT = 32777,
        ID_ITEM_DICTIONARY_CREATE = 32778,
        ID_ITEM_DICTIONARY_APPLY = 32779,
        ID_CONVERT_RULE = 32780,
        ID_SYSTEM_OPTIONS = 32781,
        ID_COMMON_OPTIONS = 32782,
        ID_DESIGN_OPTIONS = 32783,
        ID_LIST_OPTIONS = 32784,
        ID_HELP_TOPICS = 32786,
        ID_CREATE_BATCH_OPTION_FILE = 32792,
    };
    // Top-level menu positions.
    enum { kMenuFile, kMenuComment, kMenuJapanese, kMenuOptions, kMenuHelp };
    // Item data of the tree: the root, a group; any other value is a
    // document's number.
    enum : unsigned { kRootItem = 0, kGroupItem = 1 };

    explicit CQVHOMEDlg(QWidget* parent = nullptr);
    ~CQVHOMEDlg() override;

    // The working folder made current at start-up, held until the dialog
    // goes.
    void SetSystemFolder(const std::string& folder, std::unique_ptr<platform::fs::CurrentFolderScope> scope);
    const std::string& GetSystemFolder() const { return m_strSystemFolder; }
    platform::fs::CurrentFolderScope* GetFolderScope() const { return m_pFolderScope.get(); }

    // The handle the children own their windows by ("hTopDlg").
    platform::ui::WindowHandle GetHandle() const { return m_EnableOwner.GetHandle(); }
    // Applies a child's enable request; true when the state changed.
    bool PollEnableRequest() { return m_EnableOwner.Poll(); }

    // Operations other handlers of the window use.
    void FillDocumentKindCombo(const std::string& text);
    void EnableSystemControls(bool enable);
    void SetCheckRecursive(QTreeWidgetItem* item, bool check);
    void ExpandAll(QTreeWidgetItem* item);
    void UpdateBatchMenu(bool documentTest);
    void UpdateBatchMenuForItem(QTreeWidgetItem* item);
    void StoreOptionValues(int documentKind);
    // Adjusts the other items of the tree to the item's check flipping.
    void ApplyDocumentCheck(QTreeWidgetItem* item);
    // A gathering (first when keep is 0), then the tree drawn anew from it.
    void RefreshDocumentTree(int documentKind, int keep);
    // Fills the application's output settings; 1 with the system left open
    // in them, 0 after a message.
    int GatherOutputSettings();
    int IsCommentRuleUsable(CQVXSysManage* sys);
    int IsItemDictionaryUsable(CQVXSysManage* sys);
    // The lines "number:name" of the documents of the output list; 1.
    int BuildDocumentLines();
    // Takes the set's subject, documents and settings; the document lines
    // stay empty when its file cannot be read.
    void ApplyDocumentSet(const std::string& name);

    // The tree and its items, as the handlers see them.
    QTreeWidget* GetTree() const { return m_pTree; }
    QTreeWidgetItem* GetRootItem() const;
    static unsigned ItemData(const QTreeWidgetItem* item);
    static bool IsChecked(const QTreeWidgetItem* item);
    // Where a press lands on the item's check box and on its label.
    QPoint CheckBoxPoint(QTreeWidgetItem* item) const;
    QPoint LabelPoint(QTreeWidgetItem* item) const;
    // The top-level menu at the position.
    QMenu* GetMenuAt(int position) const;
    // The text the tool tip of the kind list shows.
    QString GetKindToolTip() const;

    // Handlers.
    void OnSubjectProgram();
    void OnSubjectCopyLibrary();
    void OnSubjectChange();
    void OnDeliveryFormat();
    void OnHtmlOutput();
    void OnOutputFolderChange();
    void OnAppAbout();
    void OnAppExit();
    void OnSelectTargets();
    void OnDocumentOutput();
    void OnOutputSettings();
    void OnBrowseOutput();
    // The destination's checks before a run; false after their message.
    bool CheckOutputFileNames();
    // Runs the output wizard of the kind with its caption string; the
    // wizard's ending (ID_WIZFINISH when finished). A kind without its
    // wizard yet runs none and finishes nothing.
    virtual int RunOutputWizard(int documentKind, int captionId);
    // The comment extraction of a run (0 done, 1 or 2 ended, other failed);
    // tests script its result here.
    virtual int ExtractComments(CQVXOutputDocument& output);
    void OnSelchangeDocumentKind();
    void OnRegisterDocumentSet();
    void OnSelectSystem();
    void OnCreateBatchOptionFile();
    void OnCommentCommand(int id);
    void OnOptionCommand(int id);

    // State of the window; the handlers of the output run, the target
    // selection, the document sets and the option sheets read and change it.
    std::string m_strResourceFolder;
    std::string m_strKindText;
    int m_nKindIndex = 0;
    int m_nSetRegistered = 0;
    std::string m_strDocumentSetName;
    // 0 no targets; 1 other targets only, 2 GUI-COBOL projects only, 3 both.
    int m_nTargetKind = 0;
    std::string m_strAppliedListName;
    int m_bSettingsGathered = 0;
    std::vector<std::string> m_OptionValues;
    std::vector<std::string> m_OptionNames;
    std::vector<std::string> m_DocumentLines;
    // The resources of the current subject as its update-time file holds them.
    std::vector<std::string> m_KnownMarks;
    std::vector<std::string> m_KnownTimes;
    std::vector<std::string> m_KnownPaths;
    CQVXCommonProc m_CommonProc;
    std::string m_strChosenDocument;
    QTreeWidgetItem* m_pChosenItem = nullptr;
    // 1 design documents, 2 lists, 3 investigation documents, 4 design
    // documents in delivery format.
    int m_nDocumentKind = 1;
    // 1 programs and classes, 2 copy libraries.
    int m_nSubject = 1;
    std::string m_strOutputFolder;
    // The batch option dialog's result-file switch.
    int m_nBatchResultFile = 0;

    std::string m_strSystemId;
    std::string m_strPlatform;
    std::string m_strCount;
    std::string m_strOutputFolderText;
    std::string m_strKindCombo;
    std::string m_strSubjectText;
    int m_nDelivery = 0;
    int m_nHtml = 0;

protected:
    bool OnInitDialog() override;
    // Escape does nothing.
    void OnCancel() override {}
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void BuildMenu();
    void OnDestroy();
    void PostNcDestroy();
    void InitOptionLists();
    void ReadKnownResources(int subject);
    // Moves the member values into the controls, or back.
    void UpdateData(bool fromControls);
    // A click on an item's check box or label, or the space key: the rules,
    // then the flip.
    void FlipItemCheck(QTreeWidgetItem* item);
    bool OnTreePress(QMouseEvent* event);
    void BuildTree(int documentKind);
    void RestoreTicks(int documentKind);
    void TicksToOutputList(class CQVXDocInfoCtrl& builder);
    std::vector<QTreeWidgetItem*> VisibleItemsBelowRoot() const;
    bool AnyVisibleCheckedBelowRoot(const QTreeWidgetItem* except = nullptr) const;
    void ShowMessage(const std::string& id) const;
    void ResetInvestigationSettings();
    // The output run's ends and the offer to register the set in use again.
    int AskAndOpenLog(const std::string& id, const std::string& logPath);
    void OfferDocumentSetUpdate();

    std::string m_strSystemFolder;
    std::unique_ptr<platform::fs::CurrentFolderScope> m_pFolderScope;
    // What the option sheets' pages keep between their showings.
    QVXOptionSheetState m_OptionSheetState;
    platform::ui::EnableRequestOwner m_EnableOwner;
    bool m_bDestroyed = false;

    QMenuBar* m_pMenuBar = nullptr;
    QLineEdit* m_pOutputFolder = nullptr;
    QPushButton* m_pSelectTargets = nullptr;
    QPushButton* m_pOutputSettings = nullptr;
    QPushButton* m_pOutput = nullptr;
    QPushButton* m_pBrowseOutput = nullptr;
    QCheckBox* m_pHtml = nullptr;
    QCheckBox* m_pDelivery = nullptr;
    QComboBox* m_pKindCombo = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QComboBox* m_pSubjectList = nullptr;
    QLabel* m_pSubjectLabel = nullptr;
    QLineEdit* m_pSystemIdEdit = nullptr;
    QLineEdit* m_pPlatformEdit = nullptr;
    QLineEdit* m_pCountEdit = nullptr;
    QRadioButton* m_pSubjectProgram = nullptr;
    QRadioButton* m_pSubjectCopy = nullptr;
};
