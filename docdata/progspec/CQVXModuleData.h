// One node of a module structure: a main program, subprogram, nested
// program, entry point or common module at its depth in the call tree.
#pragma once

#include <cstdint>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXModuleData : public platform::archive::Object {
    // Version 2 stores the depth in 4 bytes; version 1 is still read.
    QVX_DECLARE_SERIAL(CQVXModuleData, platform::archive::Object, 2 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum {
        symMain = 0,
        symSub = 1,
        symInternal = 2,
        symEntry = 3,
        symUnknown = 4,
        symHidden = 5,
        symCommon = 6
    };

    CQVXModuleData();
    ~CQVXModuleData() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }
    std::string GetMainEntName() const { return m_strMainEntName; }
    void SetMainEntName(const std::string& s) { m_strMainEntName = s; }
    std::string GetProgNameJpn() const { return m_strProgNameJpn; }
    std::string GetProgNameAlias() const { return m_strProgNameJpn; }
    std::string GetCommentName() const { return m_strProgNameJpn; }
    void SetProgNameJpn(const std::string& s) { m_strProgNameJpn = s; }
    void SetCommentName(const std::string& s) { m_strProgNameJpn = s; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int v) { m_nLevel = v; }
    int GetSymbol() const { return m_nSymbol; }
    void SetSymbol(int v) { m_nSymbol = v; }
    int GetDupMark() const { return m_nDupMark; }
    void SetDupMark(int v) { m_nDupMark = v; }
    // The calling convention as text: COBOL, C, PASCAL, STDCALL; else empty.
    std::string GetLinkType() const;
    void SetLinkType(uint8_t v) { m_byLinkType = v; }

    CQVXFlexComment FlexComment;

private:
    int m_nLevel = 0;
    int m_nSymbol = 0;
    std::string m_strProgName;
    std::string m_strMainEntName;
    uint8_t m_byLinkType = 0;
    int m_nDupMark = 0;
    std::string m_strProgNameJpn;
};

// The node fields in archive order, shared by the module and section nodes:
// the depth (4 bytes from version 2, a WORD before), the kind as a WORD, two
// names, a byte, a 4-byte number, the Japanese name and the comment.
void QVXSerializeTreeNode(platform::archive::Archive& ar, uint32_t version, int& level, int& symbol,
                          std::string& name, std::string& second, uint8_t& byteField, int& number,
                          std::string& jpn, CQVXFlexComment& comment);
