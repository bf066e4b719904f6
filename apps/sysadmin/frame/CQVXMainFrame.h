// The single window of the system management program: menus, tool bar,
// accelerators and status bar of the edition's template, the splitter with
// the database tree above the system structure tree, and the open system. The
// system management file stays open and locked while the frame exists and
// is written back once, when the frame is destroyed.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/fs/current_folder.h"

class QAction;
class QCloseEvent;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class CQVSYSADMINApp;
class CQVXEntrySystem;
class CQVXLocalMachine;
class CQVXOutputOption;
class CQVXRegAccess;
class CQVXSmfAccess;
class CQVXSysManage;
class CQVXSysOption;
class CQVXSystemList;
class CQVXTreView1;
class CQVXTreView2;

class CQVXMainFrame : public QMainWindow {
public:
    // Builds the members; opens nothing (Create does the rest).
    CQVXMainFrame(CQVSYSADMINApp& app, int templateId);
    // Writes the open system back and closes its file.
    ~CQVXMainFrame() override;
    CQVXMainFrame(const CQVXMainFrame&) = delete;
    CQVXMainFrame& operator=(const CQVXMainFrame&) = delete;

    // The frame's rectangle on a screen of width x height pixels.
    static QRect Placement(int width, int height);
    // The pane heights of the tree rows for a frame of that height.
    static int UpperPaneHeight(int frameHeight) { return (frameHeight / 5) * 2; }
    static int LowerPaneHeight(int frameHeight) { return (frameHeight / 5) * 3; }

    // Placement, bars, menus and the client area; false when any step failed
    // (its message was shown).
    bool Create();

    // Registry members of the active system; false when it has none.
    bool ReadActiveSystem();
    // Opens and reads the system file (messages on failure).
    bool OpenSystemFile();

    // Enabled states that follow the program's state (Exit by the busy bit).
    void UpdateCommandStates();
    void EnableCloseButton(bool enable);
    // The desktop's end-of-session query: false (refused) while busy.
    bool OnQueryEndSession();
    // Moves the keyboard focus to the other tree pane.
    void ActivateNextPane();
    // The frame's own F1.
    void OnCommandHelp();

    // Option sheets of the open system (CQVXMainFrameOptions.cpp).
    void OnSystemOptions();
    void OnCommonOptions();
    void OnDesignOptions();
    void OnListOptions();

    int GetTemplateId() const { return m_nTemplateId; }
    CQVXSysManage* GetSysManage() const { return m_pSysManage; }
    CQVXSysOption* GetSysOption() const { return m_pSysOption; }
    CQVXOutputOption* GetOutputOption() const { return m_pOutputOption; }
    const std::string& GetActiveSystemId() const { return m_strActiveSystem; }
    const std::string& GetSystemFolder() const { return m_strSystemFolder; }
    const std::string& GetSystemFilePath() const { return m_strSystemFilePath; }
    const std::string& GetCurrentFolder() const { return m_strCurrentFolder; }
    uint8_t GetEntryType() const { return m_nEntryType; }
    int GetOpenResult() const { return m_nOpenResult; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    QWidget* GetPane(int row) const { return row == 0 ? m_pUpperPane : m_pLowerPane; }
    CQVXTreView2* GetStructTree() const { return m_pStructTree; }
    CQVXTreView1* GetTreView1() const { return m_pTreView1; }
    // The heights the panes were created with.
    int GetRequestedPaneHeight(int row) const { return row == 0 ? m_nUpperHeight : m_nLowerHeight; }
    QMenu* GetTopMenu(int position) const;

protected:
    // The file access of the run (tests give one with faults).
    virtual std::unique_ptr<CQVXSmfAccess> MakeFileAccess();

    void closeEvent(QCloseEvent* event) override;

private:
    QAction* Command(int id);
    QAction* AddCommand(QMenu* menu, int id, const char* utf8);
    void BuildMenus();
    void BuildToolBar();
    void BuildAccelerators();
    bool CreateClient();
    void EnterCurrentFolder();
    // Writes the system once and closes the file; reports a failed write.
    void WriteBackSystemFile();

    CQVSYSADMINApp& m_app;
    int m_nTemplateId = 0;
    std::map<int, QAction*> m_commands;
    QToolBar* m_pToolBar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pUpperPane = nullptr;
    QWidget* m_pLowerPane = nullptr;
    CQVXTreView2* m_pStructTree = nullptr;
    CQVXTreView1* m_pTreView1 = nullptr;
    int m_nUpperHeight = 0;
    int m_nLowerHeight = 0;
    bool m_bCloseEnabled = true;

    std::unique_ptr<CQVXSmfAccess> m_pFileAccess;
    CQVXSysManage* m_pSysManage = nullptr;
    CQVXSysOption* m_pSysOption = nullptr;
    CQVXOutputOption* m_pOutputOption = nullptr;
    int m_nOpenResult = -1;
    std::unique_ptr<CQVXRegAccess> m_pRegAccess;
    CQVXSystemList* m_pSystemList = nullptr;
    CQVXEntrySystem* m_pEntrySystem = nullptr;
    CQVXLocalMachine* m_pLocalMachine = nullptr;
    std::string m_strActiveSystem;
    std::string m_strSystemFolder;
    std::string m_strSystemFilePath;
    std::string m_strBaseinfoPath;
    uint8_t m_nEntryType = 0;
    // The installation's default system: read, never written back.
    bool m_bInstalledDefault = false;
    std::string m_strCurrentFolder;
    // Holds the current folder while the program runs; the folder before
    // comes back with the frame.
    platform::fs::CurrentFolderScope m_CurrentFolderScope;
};
