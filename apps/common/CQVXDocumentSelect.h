// The walk of a system's document definitions that offers the categories
// and documents fitting an order and keeps the chosen ones. It works on the
// caller's filter values and lists, so a page, a batch run or a run ordered
// by the main program share it without any window or application object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "apps/common/CQVXSetDocumentCat.h"
#include "apps/common/CQVXSetOutPutCat.h"

class CQVXDataLink;
class CQVXDataMap;

// The filter of an order: the document family and the six values that a
// category or document must fit; held by the caller.
struct QVXDocumentFilter {
    uint8_t& m_nDocFamily;
    uint8_t& m_nProcType;
    uint8_t& m_nOutputMethod;
    uint8_t& m_nMainType;
    uint8_t& m_nAssetKind;
    uint8_t& m_nLanguage;
    uint8_t& m_nCommonSource;
};

// The list documents with options of their own, in the order of their names
// given to CQVXDocumentSelect::ListDocumentOptions.
enum QVXListDocument {
    kProgramListDocument,
    kModuleListDocument,
    kClassListDocument,
    kCopyListDocument,
    kFileListDocument,
    kFormListDocument,
    kListDocumentCount
};

// A list document's own options as its definition holds them; only the
// members of its kind are meaningful.
struct QVXListDocumentOptions {
    int m_nDocument = -1;  // a QVXListDocument; -1 no options to take
    int m_bMainProgramOnly = 0;
    int m_bCommonModule = 0;
    int m_bOutputKRBASE = 0;
    int m_bCommonArea = 0;
    int m_bFileListDisplayFiles = 0;
    int m_nFileListAggregate = 0;
    int m_bFormCommonProc = 0;
};

class CQVXDocumentSelect {
public:
    // docTypeLink is the caller's current link, changed by SelectDocTypeLink.
    CQVXDocumentSelect(CQVXDataMap* dataMap, CQVXDataLink*& docTypeLink, QVXDocumentFilter filter,
                       CQVXSetDocumentCatArray& categories, CQVXSetOutPutCatArray& outputs);

    // The family's document-type link; sets the filter's m_nProcType.
    void SelectDocTypeLink();
    // Builds the category list (the caller empties it); the number of
    // categories, -1 when none fits.
    int MakeCategoryList();
    // Appends the named category with its checked documents to the output list.
    void AddOutputCategory(const std::string& name);
    // Appends the fitting documents of the named category; -1 when the
    // document-type link has no such category.
    int AddCategoryDocuments(CQVXSetDocumentCat& record, const std::string& name);
    // The own options of the named document when it is one of the list
    // documents, whose names come in QVXListDocument order.
    QVXListDocumentOptions ListDocumentOptions(
        const std::string& name, const std::array<std::string, kListDocumentCount>& listNames) const;

private:
    CQVXSetDocumentCat* FindCategory(const std::string& name) const;

    CQVXDataMap* m_pDataMap;
    CQVXDataLink*& m_pDocTypeLink;
    QVXDocumentFilter m_Filter;
    CQVXSetDocumentCatArray& m_CategoryList;
    CQVXSetOutPutCatArray& m_OutputCatList;
};
