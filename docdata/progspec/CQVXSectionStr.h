// The section structure of one program: its sections, paragraphs and called
// subprograms as a flat list in tree order, and the drawing of that tree.
#pragma once

#include <cstddef>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXOutputProc;
class CQVXRefOption;

class CQVXSectionStr : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSectionStr, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSectionStr();
    ~CQVXSectionStr() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }
    std::string GetProgNameJpn() const { return m_strProgNameJpn; }
    std::string GetProgNameAlias() const { return m_strProgNameJpn; }
    std::string GetCommentProgName() const { return m_strProgNameJpn; }
    void SetProgNameJpn(const std::string& s) { m_strProgNameJpn = s; }
    void SetCommentProgName(const std::string& s) { m_strProgNameJpn = s; }

    // 1 when a node of kind 2 (a section shown with its subtree) has exactly
    // that name, paragraph text and range.
    int SearchEqualSection(const std::string& name, const std::string& paraName, int range) const;

    // Level queries over SectionList from the index pos (SectionList.size()
    // stands for no further node).
    int CheckAfterEqualLevel(int level, size_t pos) const;
    int CheckAfterBigLevel(int level, size_t pos) const;

    // Writes the tree lines of SectionList; 0 when a line cannot be written.
    int OutputTree(CQVXOutputProc* writer, CQVXRefOption* view) const;

    QVXObjectList<CQVXSectionData> SectionList;
    CQVXFlexComment FlexComment;

private:
    std::string m_strProgName;
    std::string m_strProgNameJpn;
};
