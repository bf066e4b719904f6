// One main program's part of the print control file.
#include "foundation/common/CQVXProgDocumentList.h"

void CQVXProgDocumentList::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strMainProgram;
    } else {
        QVXReadVersion(ar);
        ar >> m_strMainProgram;
    }
    m_items.Serialize(ar);
}
