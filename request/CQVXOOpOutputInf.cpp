// Output part of a request: archive layout (schema 1, the six parts).
#include "request/CQVXOOpOutputInf.h"

#include "request/QVXRequestArchive.h"

void CQVXOOpOutputInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        ar << uint32_t{1};
    else
        QVXReadSchema(ar, {1});
    m_systemStruct.Serialize(ar);
    m_common.Serialize(ar);
    m_spc.Serialize(ar);
    m_list.Serialize(ar);
    m_cross.Serialize(ar);
    m_docInfMap.Serialize(ar);
}
