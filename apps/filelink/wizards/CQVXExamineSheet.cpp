// Placeholder of the investigation-document wizard sheet: no pages, no request.
#include "apps/filelink/wizards/CQVXExamineSheet.h"

#include "platform/ui/dialog.h"

CQVXExamineSheet::CQVXExamineSheet(int captionId, QWidget* /*parent*/, int firstPage)
    : m_nCaptionId(captionId), m_nFirstPage(firstPage) {}

CQVXExamineSheet::~CQVXExamineSheet() = default;

int CQVXExamineSheet::DoModal() {
    return platform::ui::IDCANCEL;
}
