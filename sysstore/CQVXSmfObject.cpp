// Base of the store's classes: no stored fields of its own.
#include "sysstore/CQVXSmfObject.h"

#include "platform/except/exceptions.h"

void CQVXSmfObject::Serialize(platform::archive::Archive&) {}

void CQVXSmfObject::ThrowBadSchema(platform::archive::Archive& ar) {
    throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
}

void QVXSerializeChild(platform::archive::Archive& ar, platform::archive::Object& child) {
    ar.SerializeClass(child.GetRuntimeClass());
    child.Serialize(ar);
}
