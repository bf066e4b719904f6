// The wizards' shared final page and its request builders: each builder
// turns the output-information record and the open system into one part of
// the application's output request. The unattended runs call the same
// builders without a window, in the order of OnWizardFinish.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/apiload/QVXAnalysisDbVersion.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "request/CQVXOOpDocTableMap.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXOOpOutputInf.h"

class CQVXDataLink;
class CQVXDataMap;
class CQVXOOpOutDocInf;
class CQVXOOpOutDocInfMap;
class CQVXOOpOutSystemStruct;
class CQVXOutInfomation;
class CQVXOOpOption;
class CQVXSysOpEnvironment;
class CQVXSysOption;
class CQVXSysStruct;

class CQVXDocumentLastPage {
public:
    enum { IDD = 1508 };

    CQVXDocumentLastPage();
    virtual ~CQVXDocumentLastPage();
    CQVXDocumentLastPage(const CQVXDocumentLastPage&) = delete;
    CQVXDocumentLastPage& operator=(const CQVXDocumentLastPage&) = delete;

    // The builders, in the order OnWizardFinish runs them.
    void MakeCommonInf();
    void MakeOutSystemStructInf(CQVXDataMap* map);
    int MakeDocTableMap(CQVXDataMap* map);
    void MakeExtractInf();
    void MakeOutCommonInf(CQVXDataMap* map);
    void MakeOutDocInfMap(CQVXDataMap* map);
    void MakeOutSpcInf();
    void MakeOutListInf();
    void MakeOutCrossInf();
    void MakeCommentInf();
    void MakeConvertJPInf();

    // The whole assembly into the application's request; 1.
    int OnWizardFinish();

    // 0 the database has version 4; 1 another version; 2 it cannot be checked.
    static int CheckAnalysisDbVersion(const std::string& database, uint8_t mode) {
        return ::CheckAnalysisDbVersion(database, mode);
    }

    // The output part under construction (the runs set it into the request).
    const CQVXOOpOutputInf& GetOutputInf() const { return m_OutputInf; }

    std::vector<uint32_t> m_arDeliveryListKinds;
    std::vector<std::string> m_arDeliveryListNames;
    std::vector<uint32_t> m_arCategoryListKinds;
    std::vector<std::string> m_arCategoryListNames;
    CQVXRegAccess m_RegAccess;
    CQVXSysOpEnvironment* m_pSysOpEnvironment = nullptr;  // not owned
    CQVXSysOption* m_pSysOption = nullptr;                // not owned
    CQVXOOpOutputInf m_OutputInf;
    std::string m_strTemplateDir;
    int m_nCreatePass = 0;
    int m_bFileAreaAllFiles = 0;
    std::unique_ptr<CQVXOOpConvertJPInf> m_pConvertJPInf;

private:
    // The record and request of the running application.
    CQVXOutInfomation& Info() const;
    CQVXOOpOption& Request() const;

    // Document table.
    void AddCoverCategory(CQVXDataMap* map, CQVXOOpDocTableMap& table);
    void CollectDeliveryLists(CQVXDataMap* map, const std::string& categoryName);

    // Per-document settings.
    int FindCoverDocument(CQVXDataMap* map, std::string& name, uint32_t& kind);
    void AddCoverDocInf(CQVXDataMap* map, CQVXOOpOutDocInfMap& settings);
    void AddOutDocInf(CQVXDataMap* map, CQVXOOpOutDocInfMap& settings, uint32_t kind,
                      const std::string& name);
    std::unique_ptr<CQVXOOpOutDocInf> CreateDocInf(uint32_t kind) const;
    int FillDocInf(CQVXDataMap* map, CQVXOOpOutDocInf& setting, uint32_t kind, const std::string& name);
    void MakeListDocKeywords(CQVXDataMap* map, CQVXOOpOutDocInf& setting, const std::string& name);
    std::string GetDefaultMediaFile();

    // One node of the system structure as the request carries it.
    void MakeStructNode(CQVXDataMap* map, CQVXSysStruct& node, CQVXOOpOutSystemStruct& out) const;
};
