// An identifier entry of an output request: program name and identifier name
// map to a sub-program name.
#pragma once

#include <string>

#include "platform/archive/archive.h"

class CQVXOOpIdentifer : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpIdentifer, platform::archive::Object,
                       5010 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // A null pointer leaves its field empty.
    CQVXOOpIdentifer(const char* program = nullptr, const char* ident = nullptr,
                     const char* subprogram = nullptr);
    CQVXOOpIdentifer(const CQVXOOpIdentifer&) = default;
    CQVXOOpIdentifer& operator=(const CQVXOOpIdentifer&) = default;

    // A null pointer leaves its field unchanged.
    void SetIdentifer(const char* program, const char* ident, const char* subprogram);

    std::string GetProgramName() const { return m_strProgram; }
    void SetProgramName(const std::string& s) { m_strProgram = s; }
    std::string GetIdentName() const { return m_strIdent; }
    void SetIdentName(const std::string& s) { m_strIdent = s; }
    std::string GetSubPrgName() const { return m_strSubPrg; }
    void SetSubPrgName(const std::string& s) { m_strSubPrg = s; }

    bool Compare(const CQVXOOpIdentifer& other) const;
    bool CompareNoCase(const CQVXOOpIdentifer& other) const;
    bool operator==(const CQVXOOpIdentifer& other) const { return Compare(other); }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strProgram;
    std::string m_strIdent;
    std::string m_strSubPrg;
};
