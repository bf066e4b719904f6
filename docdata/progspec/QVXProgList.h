// Owned element lists of the program structure documents and their archive
// form: the framework's collection count, then a class reference and the
// element's own Serialize output per element.
#pragma once

#include <memory>
#include <vector>

#include "platform/archive/collections.h"

template <class T>
using QVXObjectList = std::vector<std::unique_ptr<T>>;

// Stores the list, or replaces it with the elements read.
template <class T>
void QVXSerializeList(platform::archive::Archive& ar, QVXObjectList<T>& list) {
    platform::archive::SerializeObjectArray(ar, list);
}
