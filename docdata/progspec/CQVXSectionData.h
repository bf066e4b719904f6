// One node of a section structure: a program, a performed section or
// paragraph, or a called subprogram at its depth.
#pragma once

#include <cstdint>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXSectionData : public platform::archive::Object {
    // Version 2 stores the depth in 4 bytes; version 1 is still read.
    QVX_DECLARE_SERIAL(CQVXSectionData, platform::archive::Object, 2 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum { symProgram = 0, symInternal = 1, symSection = 2, symRepeated = 3, symSub = 4 };
    enum : uint8_t { thruFirst = 1, thruLast = 2 };

    CQVXSectionData();
    ~CQVXSectionData() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgSecName() const { return m_strProgSecName; }
    void SetProgSecName(const std::string& s) { m_strProgSecName = s; }
    std::string GetParaName() const { return m_strParaName; }
    void SetParaName(const std::string& s) { m_strParaName = s; }
    std::string GetProgSecNameJpn() const { return m_strProgSecNameJpn; }
    std::string GetProgSecNameAlias() const { return m_strProgSecNameJpn; }
    std::string GetCommentProgSecName() const { return m_strProgSecNameJpn; }
    void SetProgSecNameJpn(const std::string& s) { m_strProgSecNameJpn = s; }
    void SetCommentProgSecName(const std::string& s) { m_strProgSecNameJpn = s; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int v) { m_nLevel = v; }
    int GetSymbol() const { return m_nSymbol; }
    void SetSymbol(int v) { m_nSymbol = v; }
    int GetRange() const { return m_nRange; }
    void SetRange(int v) { m_nRange = v; }
    uint8_t GetThruType() const { return m_byThruType; }
    void SetThruType(uint8_t v) { m_byThruType = v; }

    CQVXFlexComment FlexComment;

private:
    int m_nLevel = 0;
    int m_nSymbol = 0;
    std::string m_strProgSecName;
    std::string m_strParaName;
    uint8_t m_byThruType = 0;
    int m_nRange = 0;
    std::string m_strProgSecNameJpn;
};
