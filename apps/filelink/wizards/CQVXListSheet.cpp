// Placeholder of the list wizard sheet: no pages, no request.
#include "apps/filelink/wizards/CQVXListSheet.h"

#include "platform/ui/dialog.h"

CQVXListSheet::CQVXListSheet(int captionId, QWidget* /*parent*/, int firstPage)
    : m_nCaptionId(captionId), m_nFirstPage(firstPage) {}

CQVXListSheet::~CQVXListSheet() = default;

int CQVXListSheet::DoModal() {
    return platform::ui::IDCANCEL;
}
