// Options dialog of the file list.
#include "apps/home/wizards/CQVXSettingListFileDlg.h"

#include "apps/common/QVXListOptionControls.h"
#include "apps/home/wizards/CQVXOutInfomation.h"

namespace {
// Offers the display-file box and the gathering choice of the file list, with one id table shared
// by building, showing and storing, so that all three address the same controls. The ids are
// matched to the members of FileIds by position, so their order matters.
constexpr QVXListOptions::FileIds kIds = {
    CQVXSettingListFileDlg::IDC_DISPLAY_FILES, CQVXSettingListFileDlg::IDC_BY_FILE_NAME,
    CQVXSettingListFileDlg::IDC_BY_EXTERNAL_NAME, CQVXSettingListFileDlg::IDC_NOT_GATHERED};
}  // namespace

CQVXSettingListFileDlg::CQVXSettingListFileDlg(QWidget* parent)
    : CQVXSettingListDlg(parent, IDD, "オプション（ファイル一覧）", "HP_WRK_0609") {}

void CQVXSettingListFileDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildFileControls(this, layout, kIds, true);
}

void CQVXSettingListFileDlg::LoadControls() {
    const CQVXOutInfomation& info = Info();
    QVXListOptions::ShowFileOptions(this, kIds, info.OutputDspPrnRepFile, info.CollectionUnit);
}

// Info() is taken as non-const here because StoreFileOptions writes its results into the two
// fields passed to it.
void CQVXSettingListFileDlg::StoreControls() {
    CQVXOutInfomation& info = Info();
    QVXListOptions::StoreFileOptions(this, kIds, info.OutputDspPrnRepFile, info.CollectionUnit);
}
