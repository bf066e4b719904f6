// The document base and its archive form.
#include "docdata/base/CQVXDocData.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"

// Holds the identity of a document, compares it and moves it to and from an archive. The output
// and storage hooks all answer 1, so a class that overrides none of them counts as saved and as
// output, yet writes nothing.
CQVXDocData::CQVXDocData() = default;
CQVXDocData::CQVXDocData(const CQVXDocData& other) = default;
CQVXDocData& CQVXDocData::operator=(const CQVXDocData& other) = default;
CQVXDocData::~CQVXDocData() = default;

bool CQVXDocData::operator==(const CQVXDocData& other) const {
    using platform::text::EqualsNoCase;
    // A.COB equals a.cob here, but document numbers 1 and 2 differ.
    return EqualsNoCase(m_strDocFilename, other.m_strDocFilename) &&
           EqualsNoCase(m_strCurrFilename, other.m_strCurrFilename) &&
           EqualsNoCase(m_strTargetName, other.m_strTargetName) &&
           EqualsNoCase(m_strMainProgram, other.m_strMainProgram) &&
           m_dwDocumentNum == other.m_dwDocumentNum && EqualsNoCase(m_strExtInfo, other.m_strExtInfo);
}

void CQVXDocData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strDocFilename << m_strCurrFilename << m_strTargetName << m_strMainProgram << m_dwDocumentNum
           << m_strExtInfo;
        return;
    }
    // Objects of the GUI-COBOL classes store their base under their own version.
    QVXCheckVersion(QVXReadVersion(ar), {1, 4020}, {});
    // Must mirror the order of the storing branch; a field moved on one side only would shift all
    // that follow.
    ar >> m_strDocFilename >> m_strCurrFilename >> m_strTargetName >> m_strMainProgram >> m_dwDocumentNum >>
        m_strExtInfo;
}

int CQVXDocData::OutputIt(CQVXOutputProc*, CQVXRefOption*) {
    return 1;
}

int CQVXDocData::IsOutput(CQVXRefOption*) const {
    return 1;
}

int CQVXDocData::IsSaved() const {
    return 1;
}

std::string CQVXDocData::GetFilename(const std::string& path) const {
    // The call below needs its leading ::, since the member of the same name hides the path
    // function.
    std::string out;
    ::GetFilename(path, out);
    return out;
}

std::string CQVXDocData::GetBaseFilename(const std::string& path) const {
    std::string out;
    ::GetBaseFilename(path, out);
    return out;
}
