// The builder of the main window's document tree: the groups and documents
// the active system offers under the current output settings, and the
// documents chosen from them, kept in the settings' two lists.
#pragma once

#include <memory>
#include <string>

#include "apps/common/CQVXDocumentSelect.h"

class CQVXDataLink;
class CQVXDataMap;
class CQVXOutInfomation;
class CQVXSmfAccess;

class CQVXDocInfoCtrl {
public:
    explicit CQVXDocInfoCtrl(CQVXOutInfomation& settings);
    virtual ~CQVXDocInfoCtrl();
    CQVXDocInfoCtrl(const CQVXDocInfoCtrl&) = delete;
    CQVXDocInfoCtrl& operator=(const CQVXDocInfoCtrl&) = delete;

    // The active system's map; set before the first operation.
    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }

    void SelectDocTypeLink();
    // The number of offered groups, -1 when none fits.
    int MakeCategoryList();
    int MakeDocumentList(CQVXSetDocumentCat& record, const std::string& key);
    void SetDocumentSelect(const std::string& group, const std::string& document, int value);
    void AddOutputCategory(const std::string& group);
    // Takes the own options of the chosen list document into the settings.
    void ReadListDocumentOptions();

private:
    CQVXDocumentSelect Walk();

    CQVXOutInfomation& m_Settings;
    std::unique_ptr<CQVXSmfAccess> m_pSmfAccess;
    CQVXDataMap* m_pDataMap = nullptr;
    CQVXDataLink* m_pDocTypeLink = nullptr;
};
