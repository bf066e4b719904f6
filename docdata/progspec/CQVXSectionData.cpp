// One node of a section structure and its archive forms.
#include "docdata/progspec/CQVXSectionData.h"

#include "docdata/progspec/CQVXModuleData.h"

CQVXSectionData::CQVXSectionData() = default;

CQVXSectionData::~CQVXSectionData() {
    FlexComment.Free();
}

void CQVXSectionData::Serialize(platform::archive::Archive& ar) {
    uint32_t version = 0;
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        version = QVXGetVersion();
    } else {
        version = QVXReadVersion(ar);
        QVXCheckVersion(version, {1, 2}, {});
    }
    QVXSerializeTreeNode(ar, version, m_nLevel, m_nSymbol, m_strProgSecName, m_strParaName, m_byThruType,
                         m_nRange, m_strProgSecNameJpn, FlexComment);
}
