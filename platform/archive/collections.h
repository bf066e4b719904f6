// The framework's collection forms in an archive: a COUNT, then the elements.
// Each function stores when the archive is storing and loads otherwise.
// Loading never sizes anything from the count before the elements are there,
// so a damaged count ends in the end-of-file error rather than a huge
// allocation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace platform::archive {

// Object list: every element an object reference (null allowed). Loading
// appends to what the list holds, as the framework's list does; every element
// must be a T or derived from it (else badClass).
template <class T>
void SerializeObjectList(Archive& ar, std::vector<std::unique_ptr<T>>& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const auto& p : list) ar.WriteObject(p.get());
        return;
    }
    for (uint32_t n = ar.ReadCount(); n > 0; --n) list.push_back(ar.ReadObject<T>());
}

// Object array: the same bytes as the list. Loading replaces the content.
template <class T>
void SerializeObjectArray(Archive& ar, std::vector<std::unique_ptr<T>>& array) {
    if (ar.IsStoring()) {
        SerializeObjectList(ar, array);
        return;
    }
    std::vector<std::unique_ptr<T>> loaded;
    SerializeObjectList(ar, loaded);
    array = std::move(loaded);
}

// String-keyed object map: per entry a STRING key and an object reference,
// written in key order. Loading enters each entry by key (a key met twice
// keeps its last object) into what the map holds.
template <class T>
void SerializeObjectMap(Archive& ar, std::map<std::string, std::unique_ptr<T>>& map) {
    if (ar.IsStoring()) {
        ar.WriteCount(map.size());
        for (const auto& [key, p] : map) {
            ar.WriteString(key);
            ar.WriteObject(p.get());
        }
        return;
    }
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        std::string key = ar.ReadString();
        map[std::move(key)] = ar.ReadObject<T>();
    }
}

// String-keyed string map: per entry STRING key, STRING value, in key order.
// Loading enters each entry by key into what the map holds.
void SerializeStringMap(Archive& ar, std::map<std::string, std::string>& map);

// String array: per element a STRING. Loading replaces the content.
void SerializeStringArray(Archive& ar, std::vector<std::string>& array);

// DWORD array: the elements packed, 4 bytes each. Loading replaces the content.
void SerializeDWordArray(Archive& ar, std::vector<uint32_t>& array);

}  // namespace platform::archive
