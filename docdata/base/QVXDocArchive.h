// Archive helpers of the document classes: the version that every class
// level writes first and checks on reading, and the field forms of rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/archive/archive.h"

// In the body of a persistent document class, after its QVX_DECLARE_SERIAL:
// the class's own three version operations. The version is the class's
// schema number; writing it on a loading archive raises cause 2 and reading
// it from a storing one cause 4, both naming the archive's file.
#define QVX_DOCDATA_VERSION()                                         \
public:                                                               \
    uint32_t QVXGetVersion() const {                                  \
        return GetThisClass().GetStoredSchema();                      \
    }                                                                 \
    void QVXWriteVersion(::platform::archive::Archive& ar) const {    \
        ar << QVXGetVersion();                                        \
    }                                                                 \
    uint32_t QVXReadVersion(::platform::archive::Archive& ar) const { \
        return ar.ReadDWord();                                        \
    }                                                                 \
                                                                      \
private:

// Raises the archive exception with cause 7 (bad schema) when the version
// read is not one the level accepts; fileName names the archive, or nothing.
void QVXCheckVersion(uint32_t version, std::initializer_list<uint32_t> accepted, const std::string& fileName);

// The version of an object's level in both directions: written when the
// archive stores, else read and checked as QVXCheckVersion does.
template <class T>
void QVXSerializeVersion(platform::archive::Archive& ar, const T& object,
                         std::initializer_list<uint32_t> accepted, const std::string& fileName = {}) {
    if (ar.IsStoring())
        object.QVXWriteVersion(ar);
    else
        QVXCheckVersion(object.QVXReadVersion(ar), accepted, fileName);
}

// The class reference in front of a base level of an own-part-first
// document: stored in full or as a back reference; on loading it must name
// exactly that class (else cause 6, bad class).
void QVXSerializeClassRef(platform::archive::Archive& ar, const platform::archive::RuntimeClass* cls);

// The base level Base of an own-part-first document, after the document's
// own part: Base's class reference, then Base's Serialize.
template <class Base>
void QVXSerializeBaseLevel(platform::archive::Archive& ar, std::type_identity_t<Base>& doc) {
    QVXSerializeClassRef(ar, &Base::GetThisClass());
    doc.Base::Serialize(ar);
}

// Row fields in both directions: stored when the archive stores, else read.
void QVXSerializeField(platform::archive::Archive& ar, std::string& value);
void QVXSerializeField(platform::archive::Archive& ar, uint8_t& value);
void QVXSerializeField(platform::archive::Archive& ar, uint16_t& value);
void QVXSerializeField(platform::archive::Archive& ar, uint32_t& value);
void QVXSerializeField(platform::archive::Archive& ar, int32_t& value);
// The library's counted string array: a 4-byte count, then the strings.
void QVXSerializeField(platform::archive::Archive& ar, std::vector<std::string>& value);
// Several fields in their order.
template <class... T>
void QVXSerializeFields(platform::archive::Archive& ar, T&... values) {
    (QVXSerializeField(ar, values), ...);
}

// The rows of a list: a 4-byte count, then each row's fields. Loading
// replaces the rows with those of the archive, in order.
template <class Row, class Fn>
void QVXSerializeRows(platform::archive::Archive& ar, std::vector<Row>& rows, Fn serializeRow) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(rows.size());
        for (Row& row : rows) serializeRow(ar, row);
        return;
    }
    std::vector<Row> loaded;
    // Nothing is sized from the count: a damaged count ends at the file's end.
    for (uint32_t n = ar.ReadDWord(); n > 0; --n) {
        Row row{};
        serializeRow(ar, row);
        loaded.push_back(std::move(row));
    }
    rows = std::move(loaded);
}
