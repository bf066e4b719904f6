// The list wizard sheet. Its pages are not part of the program yet:
// the sheet ends at once as a cancelled wizard, so no request is handed over.
#pragma once

class QWidget;

class CQVXListSheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXListSheet(int captionId, QWidget* parent, int firstPage);
    virtual ~CQVXListSheet();
    CQVXListSheet(const CQVXListSheet&) = delete;
    CQVXListSheet& operator=(const CQVXListSheet&) = delete;

    // The wizard's result: ID_WIZFINISH after Finish, IDCANCEL otherwise.
    int DoModal();

private:
    int m_nCaptionId = 0;
    int m_nFirstPage = 0;
};
