// The design-document wizard sheet. Its pages are not part of the program yet:
// the sheet ends at once as a cancelled wizard, so no request is handed over.
#pragma once

class QWidget;

class CQVXDocumentSheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXDocumentSheet(int captionId, QWidget* parent, int firstPage);
    virtual ~CQVXDocumentSheet();
    CQVXDocumentSheet(const CQVXDocumentSheet&) = delete;
    CQVXDocumentSheet& operator=(const CQVXDocumentSheet&) = delete;

    // The wizard's result: ID_WIZFINISH after Finish, IDCANCEL otherwise.
    int DoModal();

private:
    int m_nCaptionId = 0;
    int m_nFirstPage = 0;
};
