// Per-document output settings; older schemas lack the layout values.
#include "sysstore/CQVXEachOutOp.h"

// Stores and loads the output settings, reading only as many trailing fields as the schema holds.
void CQVXEachOutOp::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_Folder << m_Ext << m_File << m_OutputFlag << m_Output << m_TogetherFlag << m_OccursFlag
           << m_Numstep << m_Numbyte << m_FileListIntensive;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 5010 && schema != 4040 && schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_Folder >> m_Ext >> m_File >> m_OutputFlag >> m_Output >> m_TogetherFlag;
    if (schema >= 4040) ar >> m_OccursFlag >> m_Numstep >> m_Numbyte;
    // Cleared first, so that loading a schema below 5010 into a used object gives 0 and not the
    // old value.
    m_FileListIntensive = 0;
    if (schema == 5010) ar >> m_FileListIntensive;
}
