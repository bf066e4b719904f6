// The main dialog's window and what it holds for the program's run.
#include "apps/home/maindlg/CQVHOMEDlg.h"

#include <QAction>

#include "apps/home/app/CQVHOMEApp.h"
#include "platform/ui/command_id.h"

CQVHOMEDlg::CQVHOMEDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD), m_EnableOwner(this) {
    // The framework's help command goes to the application.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence::HelpContents);
    platform::ui::SetCommandId(help, CQVHOMEApp::kHelpCommand);
    connect(help, &QAction::triggered, this, [] {
        if (CQVHOMEApp* app = CQVHOMEApp::GetApp()) app->OnHelp();
    });
    addAction(help);
}

CQVHOMEDlg::~CQVHOMEDlg() = default;

void CQVHOMEDlg::SetSystemFolder(const std::string& folder,
                                 std::unique_ptr<platform::fs::CurrentFolderScope> scope) {
    m_strSystemFolder = folder;
    m_pFolderScope = std::move(scope);
}
