// The interface of one program entry: attributes, calling convention, USING
// parameters, RETURNING item and further entry points.
#pragma once

#include <cstdint>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXSubEntryParam.h"
#include "docdata/progspec/QVXProgList.h"

// Collects what describes a program entry: its names and attribute bytes, a comment and three
// lists of owned or listed objects that callers fill directly. Serialize writes the scalar fields
// first, then the comment, then the parameters, return items and sub-entries, and loading depends
// on that order.
class CQVXInterfaceDef : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXInterfaceDef, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint8_t { attrInitial = KTA_PROG_INITIAL, attrCommon = KTA_PROG_COMMON };

    CQVXInterfaceDef();
    ~CQVXInterfaceDef() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }
    // The Jpn, Alias and Comment accessors all share one member, so a change through either setter
    // shows in all three getters.
    std::string GetProgNameJpn() const { return m_strProgNameJpn; }
    std::string GetProgNameAlias() const { return m_strProgNameJpn; }
    std::string GetCommentProgName() const { return m_strProgNameJpn; }
    void SetProgNameJpn(const std::string& s) { m_strProgNameJpn = s; }
    void SetCommentProgName(const std::string& s) { m_strProgNameJpn = s; }
    uint8_t GetAttrbute() const { return m_byAttrbute; }
    void SetAttrbute(uint8_t v) { m_byAttrbute = v; }
    uint8_t GetLinkType() const { return m_byLinkType; }
    void SetLinkType(uint8_t v) { m_byLinkType = v; }

    QVXObjectList<CQVXDataItem> ParamList;
    QVXObjectList<CQVXDataItem> ReturnList;
    QVXObjectList<CQVXSubEntryParam> SubEntryList;
    // The destructor calls Free on this, so an interface object must not be destroyed while its
    // comment is still in use elsewhere.
    CQVXFlexComment FlexComment;

private:
    std::string m_strProgName;
    uint8_t m_byAttrbute = 0;
    uint8_t m_byLinkType = 0;
    std::string m_strProgNameJpn;
};
