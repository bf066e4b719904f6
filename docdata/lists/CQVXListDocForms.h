// The print-form definition list (420010): print forms of the screen and
// form definition tool and forms of the form design product, with their
// overlays, format and paper size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

struct tagListFormsData {
    int32_t FormKind = 0;  // 2 definition tool print form, 1 form design product form
    std::string BaseName;  // key of the definition, for IsFind only
    std::string FileName;
    std::string DefName;
    std::vector<std::string> Overlays;
    uint8_t DefType = 0;
    uint8_t PaperSize = 0;
    std::string Alias;
};

class CQVXListDocForms : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocForms, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum { kindFormDesign = 1, kindPrintForm = 2 };

    CQVXListDocForms();
    ~CQVXListDocForms() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    virtual int IsFind(const std::string& key) const {
        return m_Rows.Contains(&tagListFormsData::BaseName, key);
    }
    virtual int AddData(int kind);
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListFormsData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListFormsData::FileName, s); }
    virtual void SetDefName(const std::string& s) { m_Rows.Set(&tagListFormsData::DefName, s); }
    virtual void SetDefType(uint8_t type) { m_Rows.Set(&tagListFormsData::DefType, type); }
    virtual void SetPaperSize(uint8_t size) { m_Rows.Set(&tagListFormsData::PaperSize, size); }
    virtual void AddOverlay(const std::string& overlay) {
        m_Rows.Append(&tagListFormsData::Overlays, overlay);
    }
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    virtual void SetAlias(const std::string& s) { m_Rows.Set(&tagListFormsData::Alias, s); }

    const std::vector<tagListFormsData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListFormsData> m_Rows;
};
