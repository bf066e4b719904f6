// Adds or changes one node of the system structure (the system, a
// subsystem or a process): its id, name and outline, and the database it is
// linked to or the folder its assets lie in.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialog.h"

class CQVXSettingsHost;
class CQVXSysManage;
class CQVXSysStruct;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CQVXSmst45Dlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 118,
        IDC_POSITION = 500,
        IDC_ID = 510,
        IDC_NAME = 511,
        IDC_OUTLINE = 512,
        IDC_FOLDER = 513,
        IDC_DATABASE = 541,
        IDC_BROWSE = 561,
        IDC_LINK_GROUP = 607,
        IDC_DATABASE_LABEL = 608,
        IDC_FOLDER_LABEL = 609,
        IDC_HELP = 616,
    };
    enum { modeAdd = 0, modeChange = 1 };
    enum { kindRoot = 100, kindSubsystem = 101, kindProcess = 102 };
    // What the node may link: its asset folder only, a database only, neither.
    enum { linkFolder = 0, linkDatabase = 1, linkNone = 2 };

    static constexpr size_t kMaxId = 30;
    static constexpr size_t kMaxName = 60;
    static constexpr size_t kMaxOutline = 7680;
    static constexpr size_t kMaxFolderList = 2048;

    // host: where messages and help go (null: the program's catalogues).
    explicit CQVXSmst45Dlg(CQVXSettingsHost* host = nullptr, QWidget* parent = nullptr);
    ~CQVXSmst45Dlg() override;

    void SetMode(int mode) { m_nMode = mode; }
    void SetItemKind(int kind) { m_nItemKind = kind; }
    void SetLinkMode(int mode) { m_nLinkMode = mode; }
    void SetSysManage(CQVXSysManage* system) { m_pSysManage = system; }
    // The node the edited one stands under; none for the root.
    void SetParentNode(CQVXSysStruct* parent) { m_pParent = parent; }
    void SetPosition(const std::string& text) { m_strPosition = text; }
    // Where the folder browser starts when nothing better is known.
    void SetCurrentFolder(const std::string& folder) { m_strCurrentFolder = folder; }
    void SetId(const std::string& id) { m_strId = id; }
    void SetName(const std::string& name) { m_strName = name; }
    // Lines end with CR LF.
    void SetOutline(const std::string& outline) { m_strOutline = outline; }
    void SetLinkDb(const std::string& database) { m_strLinkDb = database; }
    void SetLinkDbSource(const std::string& folders) { m_strLinkDbSource = folders; }

    // The values as given, and after OK as the user left them.
    const std::string& GetId() const { return m_strId; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetOutline() const { return m_strOutline; }
    // Empty when "なし" was chosen.
    const std::string& GetLinkDb() const { return m_strLinkDb; }
    const std::string& GetLinkDbSource() const { return m_strLinkDbSource; }

    void OnBrowse();
    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillDatabases();
    // Shows the message, puts the focus on the field and keeps the dialog.
    void Refuse(QWidget* field, const std::string& id, const std::string& text = {});
    std::string ParentFolders() const;
    // Folders of a Windows system are told apart without case.
    int CaseBlind() const;

    CQVXSettingsHost* m_pHost;
    std::unique_ptr<CQVXSettingsHost> m_pOwnHost;
    int m_nMode = modeAdd;
    int m_nItemKind = kindSubsystem;
    int m_nLinkMode = linkNone;
    CQVXSysManage* m_pSysManage = nullptr;
    CQVXSysStruct* m_pParent = nullptr;
    std::string m_strPosition;
    std::string m_strCurrentFolder;
    std::string m_strId;
    std::string m_strName;
    std::string m_strOutline;
    std::string m_strLinkDb;
    std::string m_strLinkDbSource;
    bool m_bFocusSet = false;

    QLabel* m_pPosition = nullptr;
    QLineEdit* m_pId = nullptr;
    QLineEdit* m_pName = nullptr;
    QPlainTextEdit* m_pOutline = nullptr;
    QComboBox* m_pDatabase = nullptr;
    QLineEdit* m_pFolder = nullptr;
};
