// The base of every screen and form document: which definition it describes
// and the alias found for it, printed in the document's title table.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/CQVXDocData.h"
#include "docdata/formctrl/QVXFormRecords.h"

class CQVXSpcFormDocData : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXSpcFormDocData, CQVXDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcFormDocData();
    CQVXSpcFormDocData(const CQVXSpcFormDocData& other);
    CQVXSpcFormDocData& operator=(const CQVXSpcFormDocData& other);
    ~CQVXSpcFormDocData() override;

    void Serialize(platform::archive::Archive& ar) override;

    void SetCommonInfo(const tagQVXCOMMONINFO* info);
    void SetAlias(const char* alias) { Alias = alias ? alias : ""; }
    std::string GetAlias() const { return Alias; }
    std::string GetDefCopyName() const { return DefCopyName; }

    std::string DefPath;
    std::string DefFilename;
    std::string DefCopyName;
    std::string DefName;
    uint8_t DefVersion = 0xFF;
    uint8_t DefUnit = 0xFF;
    std::string Alias;

protected:
    // The title row: the definition name (screens and print forms), the
    // definition's file text with its alias, the version. 0 on failure.
    int SetTableFormLayoutTitle(CQVXOutputProc* writer, CQVXRefOption* view, int layout) const;
    // The title row of the form-design-product documents (layout 12).
    int SetTableQltLayoutTitle(CQVXOutputProc* writer, CQVXRefOption* view) const;
    int SetTableQltsLayoutTitle(CQVXOutputProc* writer, CQVXRefOption* view) const {
        return SetTableQltLayoutTitle(writer, view);
    }

private:
    int WriteTitle(CQVXOutputProc* writer, CQVXRefOption* view, int layout, bool withName) const;
};
