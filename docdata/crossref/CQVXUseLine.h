// One place of a cross-reference: a line of a program source, or a line of
// the copy library that the source includes at that line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/archive/archive.h"

class CQVXUseLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXUseLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // Use kinds of a data item.
    enum : uint8_t { useReference = KTA_USE_REFERENCE, useSet = KTA_USE_SET };

    CQVXUseLine();
    CQVXUseLine(const CQVXUseLine& other);
    CQVXUseLine& operator=(const CQVXUseLine& other);
    ~CQVXUseLine() override;

    // Version, UseType, SrcFileName, SrcNum, CopyFileName, CopyName, CopyNum.
    void Serialize(platform::archive::Archive& ar) override;

    // The kind of use of a data item; 0 where the document records none.
    uint8_t GetUseType() const { return m_byUseType; }
    void SetUseType(uint8_t v) { m_byUseType = v; }
    // Adds the reference and set bits of v; its other bits are ignored.
    void SetUseType2(uint8_t v) {
        m_byUseType = static_cast<uint8_t>(m_byUseType | (v & (useReference | useSet)));
    }
    std::string GetSrcFileName() const { return m_strSrcFileName; }
    void SetSrcFileName(const std::string& s) { m_strSrcFileName = s; }
    uint32_t GetSrcNum() const { return m_dwSrcNum; }
    void SetSrcNum(uint32_t v) { m_dwSrcNum = v; }
    // Empty when the line lies in the source itself.
    std::string GetCopyFileName() const { return m_strCopyFileName; }
    void SetCopyFileName(const std::string& s) { m_strCopyFileName = s; }
    std::string GetCopyName() const { return m_strCopyName; }
    void SetCopyName(const std::string& s) { m_strCopyName = s; }
    uint32_t GetCopyNum() const { return m_dwCopyNum; }
    void SetCopyNum(uint32_t v) { m_dwCopyNum = v; }

    // The order of places: source file, source line, copy file, copy line
    // (the copy name is no part of it).
    static auto CrossKey(const CQVXUseLine& r) {
        return std::make_tuple(std::string_view(r.m_strSrcFileName), r.m_dwSrcNum,
                               std::string_view(r.m_strCopyFileName), r.m_dwCopyNum);
    }

private:
    uint8_t m_byUseType = 0;
    std::string m_strSrcFileName;
    uint32_t m_dwSrcNum = 0;
    std::string m_strCopyFileName;
    std::string m_strCopyName;
    uint32_t m_dwCopyNum = 0;
};
