// The module definition document (210010, 710010): per program of a source
// its name, comment, relation figure, common areas, files and subschemas.
#pragma once

#include <string>

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXSpcDocModDef : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocModDef, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocModDef();
    ~CQVXSpcDocModDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetSourceName(const char* s) { m_strSourceName = s ? s : ""; }
    std::string GetSourceName() const { return m_strSourceName; }

    QVXObjectList<CQVXModuleDef> ModuleDefList;
    CQVXOOpKeywordArray Keywords;

private:
    // The tables of one program after its heading and comment.
    int OutputModule(CQVXModuleDef& def, CQVXOutputProc* writer, CQVXRefOption* view, bool useComment,
                     bool convertJP, int fileNameOp);

    std::string m_strSourceName;
};
