// One file of a program definition and its archive form.
#include "docdata/progspec/CQVXModuleDefFile.h"

#include <algorithm>

#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

CQVXModuleDefFile::CQVXModuleDefFile() = default;

CQVXModuleDefFile::CQVXModuleDefFile(const CQVXModuleDefFile& other) : platform::archive::Object() {
    CopyItem(other);
}

CQVXModuleDefFile& CQVXModuleDefFile::operator=(const CQVXModuleDefFile& other) {
    if (this != &other) CopyItem(other);
    return *this;
}

CQVXModuleDefFile::~CQVXModuleDefFile() = default;

void CQVXModuleDefFile::CopyItem(const CQVXModuleDefFile& other) {
    m_strFileName = other.m_strFileName;
    m_strAssign = other.m_strAssign;
    m_wFileType = other.m_wFileType;
    m_wFileOrg = other.m_wFileOrg;
    m_strFileInfo = other.m_strFileInfo;
    m_CopyFiles = other.m_CopyFiles;
    m_strFileNameJpn = other.m_strFileNameJpn;
}

bool CQVXModuleDefFile::operator==(const CQVXModuleDefFile& other) const {
    using platform::text::EqualsNoCase;
    if (!EqualsNoCase(m_strFileName, other.m_strFileName) || !EqualsNoCase(m_strAssign, other.m_strAssign) ||
        m_wFileType != other.m_wFileType || m_wFileOrg != other.m_wFileOrg ||
        m_strFileInfo != other.m_strFileInfo || !EqualsNoCase(m_strFileNameJpn, other.m_strFileNameJpn) ||
        m_CopyFiles.size() != other.m_CopyFiles.size())
        return false;
    for (size_t i = 0; i < m_CopyFiles.size(); ++i)
        if (!EqualsNoCase(m_CopyFiles[i], other.m_CopyFiles[i])) return false;
    return true;
}

void CQVXModuleDefFile::SetCopyFile(const std::string& name) {
    if (std::find(m_CopyFiles.begin(), m_CopyFiles.end(), name) == m_CopyFiles.end())
        m_CopyFiles.push_back(name);
}

void CQVXModuleDefFile::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strFileName, m_strAssign, m_wFileType, m_wFileOrg, m_strFileInfo,
                       m_strFileNameJpn);
    platform::archive::SerializeStringArray(ar, m_CopyFiles);
}
