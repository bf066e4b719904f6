// Placeholder of the design-document wizard sheet: no pages, no request.
#include "apps/filelink/wizards/CQVXDocumentSheet.h"

#include "platform/ui/dialog.h"

CQVXDocumentSheet::CQVXDocumentSheet(int captionId, QWidget* /*parent*/, int firstPage)
    : m_nCaptionId(captionId), m_nFirstPage(firstPage) {}

CQVXDocumentSheet::~CQVXDocumentSheet() = default;

int CQVXDocumentSheet::DoModal() {
    return platform::ui::IDCANCEL;
}
