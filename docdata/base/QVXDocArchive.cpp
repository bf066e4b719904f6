// Archive helpers of the document classes.
#include "docdata/base/QVXDocArchive.h"

#include "platform/except/exceptions.h"

// Carries versions, class references and row fields between documents and an archive; the
// archive's IsStoring picks the direction, so one call serves saving and loading. A version
// outside the accepted list or an unexpected class raises an exception before later data is read
// under the wrong layout. No tag is written with a field, so both directions must use the same
// order and types.
void QVXCheckVersion(uint32_t version, std::initializer_list<uint32_t> accepted,
                     const std::string& fileName) {
    for (uint32_t a : accepted)
        if (a == version) return;
    throw platform::ArchiveException(platform::ArchiveException::badSchema, fileName);
}

void QVXSerializeClassRef(platform::archive::Archive& ar, const platform::archive::RuntimeClass* cls) {
    if (ar.IsStoring()) {
        ar.WriteClass(cls);
        return;
    }
    // Pointers are compared, so a reference to a class derived from cls is refused too.
    if (ar.ReadClass(cls) != cls)
        throw platform::ArchiveException(platform::ArchiveException::badClass, ar.GetFileName());
}

namespace {

template <class T>
void SerializeValue(platform::archive::Archive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}  // namespace

void QVXSerializeField(platform::archive::Archive& ar, std::string& value) {
    SerializeValue(ar, value);
}

void QVXSerializeField(platform::archive::Archive& ar, uint8_t& value) {
    SerializeValue(ar, value);
}

void QVXSerializeField(platform::archive::Archive& ar, uint16_t& value) {
    SerializeValue(ar, value);
}

void QVXSerializeField(platform::archive::Archive& ar, uint32_t& value) {
    SerializeValue(ar, value);
}

void QVXSerializeField(platform::archive::Archive& ar, int32_t& value) {
    SerializeValue(ar, value);
}

void QVXSerializeField(platform::archive::Archive& ar, std::vector<std::string>& value) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(value.size());
        for (const std::string& s : value) ar << s;
        return;
    }
    // Strings collect in a local, so a read that throws halfway leaves value as it was; a count of
    // 0 empties it.
    std::vector<std::string> loaded;
    for (uint32_t n = ar.ReadDWord(); n > 0; --n) loaded.push_back(ar.ReadString());
    value = std::move(loaded);
}
