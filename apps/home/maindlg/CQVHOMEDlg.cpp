// The main dialog's window and what it holds for the program's run.
#include "apps/home/maindlg/CQVHOMEDlg.h"

CQVHOMEDlg::CQVHOMEDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD), m_EnableOwner(this) {}

CQVHOMEDlg::~CQVHOMEDlg() = default;

void CQVHOMEDlg::SetSystemFolder(const std::string& folder,
                                 std::unique_ptr<platform::fs::CurrentFolderScope> scope) {
    m_strSystemFolder = folder;
    m_pFolderScope = std::move(scope);
}
