// The interface definition document (210030, 710030): per program of a
// source its attributes, calling convention, parameters, returning item and
// further entry points.
#pragma once

#include <string>

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXStringDataArray;

class CQVXSpcDocInterfaceDef : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocInterfaceDef, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocInterfaceDef();
    ~CQVXSpcDocInterfaceDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetSourceName(const char* s) { m_strSourceName = s ? s : ""; }
    std::string GetSourceName() const { return m_strSourceName; }

    QVXObjectList<CQVXInterfaceDef> InterfaceList;
    CQVXOOpKeywordArray Keywords;

private:
    // One row of eight cells per item; 0 when a cell cannot be added.
    int SetParamStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                           CQVXRefOption* view);
    int OutputInterface(const CQVXInterfaceDef& def, CQVXOutputProc* writer, CQVXRefOption* view,
                        bool useComment, bool convertJP);

    std::string m_strSourceName;
};
