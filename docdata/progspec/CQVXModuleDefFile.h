// One file of a program definition, as its file table lists it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXModuleDefFile : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXModuleDefFile, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXModuleDefFile();
    CQVXModuleDefFile(const CQVXModuleDefFile& other);
    CQVXModuleDefFile& operator=(const CQVXModuleDefFile& other);
    ~CQVXModuleDefFile() override;

    // Names, external name, Japanese name and copy libraries without regard
    // to case, the codes and the file information exactly.
    bool operator==(const CQVXModuleDefFile& other) const;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    std::string GetAssign() const { return m_strAssign; }
    void SetAssign(const std::string& s) { m_strAssign = s; }
    std::string GetFileInfo() const { return m_strFileInfo; }
    void SetFileInfo(const std::string& s) { m_strFileInfo = s; }
    std::string GetFileNameJpn() const { return m_strFileNameJpn; }
    std::string GetFileNameAlias() const { return m_strFileNameJpn; }
    std::string GetCommentFileName() const { return m_strFileNameJpn; }
    void SetFileNameJpn(const std::string& s) { m_strFileNameJpn = s; }
    void SetCommentFileName(const std::string& s) { m_strFileNameJpn = s; }
    uint16_t GetFileType() const { return m_wFileType; }
    void SetFileType(uint16_t v) { m_wFileType = v; }
    uint16_t GetFileOrg() const { return m_wFileOrg; }
    void SetFileOrg(uint16_t v) { m_wFileOrg = v; }
    // Appends a copy library unless the same name is there already.
    void SetCopyFile(const std::string& name);
    const std::vector<std::string>& GetCopyFiles() const { return m_CopyFiles; }

private:
    void CopyItem(const CQVXModuleDefFile& other);

    std::string m_strFileName;
    std::string m_strAssign;
    uint16_t m_wFileType = 0;
    uint16_t m_wFileOrg = 0;
    std::string m_strFileInfo;
    std::vector<std::string> m_CopyFiles;
    std::string m_strFileNameJpn;
};
