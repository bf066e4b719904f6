// One further entry point of a program, with its USING parameters.
#pragma once

#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXSubEntryParam : public platform::archive::Object {
    // Writes no version of its own: the schema of its class reference is checked.
    QVX_DECLARE_SERIAL(CQVXSubEntryParam, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXSubEntryParam();
    ~CQVXSubEntryParam() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetEntryName() const { return m_strEntryName; }
    void SetEntryName(const std::string& s) { m_strEntryName = s; }
    std::string GetEntryNameJpn() const { return m_strEntryNameJpn; }
    std::string GetEntryNameAlias() const { return m_strEntryNameJpn; }
    std::string GetCommentEntryName() const { return m_strEntryNameJpn; }
    void SetEntryNameJpn(const std::string& s) { m_strEntryNameJpn = s; }
    void SetCommentEntryName(const std::string& s) { m_strEntryNameJpn = s; }

    QVXObjectList<CQVXDataItem> ParamList;
    CQVXFlexComment FlexComment;

private:
    std::string m_strEntryName;
    std::string m_strEntryNameJpn;
};
