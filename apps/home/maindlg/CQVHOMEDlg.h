// The main dialog of the main program: for now the window that holds the
// system's working folder for the program's run and the window handle that
// the child programs disable and enable.
#pragma once

#include <memory>
#include <string>

#include "platform/fs/current_folder.h"
#include "platform/ui/dialog.h"
#include "platform/ui/enable_request.h"

class CQVHOMEDlg : public platform::ui::Dialog {
public:
    static constexpr int IDD = 102;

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

private:
    std::string m_strSystemFolder;
    std::unique_ptr<platform::fs::CurrentFolderScope> m_pFolderScope;
    platform::ui::EnableRequestOwner m_EnableOwner;
};
