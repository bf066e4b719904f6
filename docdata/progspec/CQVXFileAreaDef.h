// One record description of a file and the copy library it comes from.
#pragma once

#include <string>

#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXFileAreaDef : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXFileAreaDef, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXFileAreaDef();
    ~CQVXFileAreaDef() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetCopyName() const { return m_strCopyName; }
    void SetCopyName(const std::string& s) { m_strCopyName = s; }
    std::string GetCopyFileName() const { return m_strCopyFileName; }
    void SetCopyFileName(const std::string& s) { m_strCopyFileName = s; }

    // The items of the record, the first being its 01 item.
    QVXObjectList<CQVXDataItem> ItemList;

private:
    std::string m_strCopyName;
    std::string m_strCopyFileName;
};
