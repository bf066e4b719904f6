// Option dialog of the file list.
#include "apps/filelink/wizards/CQVXFileDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

namespace {
// Connects four control ids to the shared file-option helpers, which build, show and store the
// controls, while the record holds the two values. The same id table goes to all three helpers, so
// a control is always found under the id it was built with.
constexpr QVXListOptions::FileIds kIds = {CQVXFileDlg::IDC_DISPLAY_FILES, CQVXFileDlg::IDC_BY_FILE_NAME,
                                          CQVXFileDlg::IDC_BY_EXTERNAL_NAME, CQVXFileDlg::IDC_NOT_GATHERED};
}  // namespace

CQVXFileDlg::CQVXFileDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（ファイル一覧）", "HP_WRK_0609") {}

void CQVXFileDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildFileControls(this, layout, kIds, false);
}

void CQVXFileDlg::LoadControls() {
    const CQVXOutInfomation& info = Info();
    QVXListOptions::ShowFileOptions(this, kIds, info.m_bFileListDisplayFiles, info.m_nFileListAggregate);
}

// Passes the record's fields themselves, the same two that LoadControls shows.
void CQVXFileDlg::StoreControls() {
    CQVXOutInfomation& info = Info();
    QVXListOptions::StoreFileOptions(this, kIds, info.m_bFileListDisplayFiles, info.m_nFileListAggregate);
}
