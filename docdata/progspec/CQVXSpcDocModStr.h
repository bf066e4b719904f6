// The module structure document (210040): the programs, subprograms and
// entry points that a main program reaches, drawn as an indented tree.
#pragma once

#include <cstddef>
#include <string>

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXModuleData.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXSpcDocModStr : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocModStr, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocModStr();
    ~CQVXSpcDocModStr() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetProgName(const char* s) { m_strProgName = s ? s : ""; }
    std::string GetProgName() const { return m_strProgName; }
    void SetSourceName(const char* s) { m_strSourceName = s ? s : ""; }
    std::string GetSourceName() const { return m_strSourceName; }

    // Level queries over a list of nodes from the index pos (list.size()
    // stands for no further node).
    int CheckAfterEqualLevel(int level, size_t pos, const QVXObjectList<CQVXModuleData>& list) const;
    int CheckAfterBigLevel(int level, size_t pos, const QVXObjectList<CQVXModuleData>& list) const;

    // The tree: the main program first, each node followed by its subtree.
    QVXObjectList<CQVXModuleData> ModuleList;
    CQVXOOpKeywordArray Keywords;

private:
    std::string m_strProgName;
    std::string m_strSourceName;
};
