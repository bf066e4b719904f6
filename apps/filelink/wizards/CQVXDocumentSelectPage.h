// The document selection page: the categories and documents a run may
// choose from the system's document definitions, kept as the record's
// category records, and the chosen ones as its output categories. The
// building operations are the shared walk over the application's record.
#pragma once

#include <string>

#include "apps/common/CQVXDocumentSelect.h"

class CQVXOutInfomation;

class CQVXDocumentSelectPage {
public:
    enum { IDD = 1505 };

    CQVXDocumentSelectPage();
    virtual ~CQVXDocumentSelectPage();

    // The family's document-type link; sets the record's m_nProcType.
    void SelectDocTypeLink();
    // Builds m_CategoryList (the caller empties it); the number of
    // categories, -1 when none fits.
    int MakeCategoryList();
    // Appends the named category with its checked documents to m_OutputCatList.
    void AddOutputCategory(const std::string& name);
    // Appends the fitting documents of the named category; -1 when the
    // document-type link has no such category.
    int AddCategoryDocuments(CQVXSetDocumentCat& record, const std::string& name);

    // Default options from the system's output options.
    void LoadListCommonOptions();
    void LoadDesignCommonOptions();
    // Options of the chosen list document.
    void LoadListDocumentOptions();

    CQVXDataMap* m_pDataMap = nullptr;       // the open system's, set by the caller
    CQVXDataLink* m_pDocTypeLink = nullptr;  // not owned
    int m_nCurrentCategory = 0;
    int m_nCategoryCount = 0;
    int m_nDocumentCount = 0;
    std::string m_strLastListDocument;
    int m_bReloadListOptions = 1;

private:
    CQVXOutInfomation& Info() const;
    // The walk over this page's data map and link and the record's filter and lists.
    CQVXDocumentSelect Walk();
};
