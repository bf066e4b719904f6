// The section structure document (210020, 710020): per program of a source
// the sections and paragraphs it performs and the subprograms it calls.
#pragma once

#include <string>

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXSpcDocSecStr : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocSecStr, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocSecStr();
    ~CQVXSpcDocSecStr() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetSourceName(const char* s) { m_strSourceName = s ? s : ""; }
    std::string GetSourceName() const { return m_strSourceName; }

    QVXObjectList<CQVXSectionStr> SectionStrList;
    CQVXOOpKeywordArray Keywords;

private:
    std::string m_strSourceName;
};
