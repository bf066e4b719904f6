// The method interface definition document (610020): per method of a class
// its heading, comment, parameters and returned item.
#pragma once

#include <string>

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXMethodInterDef.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

// Holds the names of a class and its source together with a list of method definitions, and can
// archive them or write them out. A caller fills the names, MethodList and Keywords before
// OutputIt, which reads them without changing them.
class CQVXStringDataArray;

class CQVXSpcDocMethodInterfaceDef : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocMethodInterfaceDef, CQVXSpcDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocMethodInterfaceDef();
    ~CQVXSpcDocMethodInterfaceDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    // Returns 1 when everything was written and 0 at the first step that fails. Both pointers are
    // used at once and must be valid.
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }
    std::string GetCommentClassName() const { return m_strCommentClassName; }
    void SetCommentClassName(const std::string& s) { m_strCommentClassName = s; }

    // The methods are written and archived in list order; nothing here sorts them.
    QVXObjectList<CQVXMethodInterDef> MethodList;
    // When empty, the header and footer are left as they are.
    CQVXOOpKeywordArray Keywords;

private:
    // Kind 0: parameter rows of eight cells; kind 1: returned-item rows of
    // seven, without the occurrences.
    int SetParamStringData(int kind, const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                           CQVXRefOption* view);
    // The two flags are read from the view once by OutputIt and passed in, so all methods follow
    // the same setting.
    int OutputMethod(const CQVXMethodInterDef& method, CQVXOutputProc* writer, CQVXRefOption* view,
                     bool useComment, bool convertJP);

    std::string m_strClassName;
    std::string m_strSourceName;
    std::string m_strCommentClassName;
};
