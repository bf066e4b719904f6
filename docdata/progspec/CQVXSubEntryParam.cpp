// One further entry point and its archive form.
#include "docdata/progspec/CQVXSubEntryParam.h"

#include "platform/except/exceptions.h"

// Archives one entry point: its two names, then its comment, then its parameters, in the same
// order both ways.
CQVXSubEntryParam::CQVXSubEntryParam() = default;

CQVXSubEntryParam::~CQVXSubEntryParam() {
    FlexComment.Free();
}

void CQVXSubEntryParam::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_strEntryName << m_strEntryNameJpn;
    } else {
        // The schema is checked before the first field is read, so data of another layout is
        // refused with badSchema.
        if (ar.GetObjectSchema() != 1)
            throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
        ar >> m_strEntryName >> m_strEntryNameJpn;
    }
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, ParamList);
}
