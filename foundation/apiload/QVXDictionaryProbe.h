// Whether the item-dictionary product can be used: its library loaded from
// a folder through CQVXDicAPI and its initialisation asked once.
#pragma once

#include <string>

enum class QVXDictionaryProbe {
    usable,       // the library answered its initialisation with 0
    notUsable,    // the library is there but the product cannot be used
    unavailable,  // the library or one of its entries cannot be loaded
};

// Loads QVDICTLIB.DLL from the folder (else from the installation's library
// folder), initialises it and releases the handle with its own QuitORL.
QVXDictionaryProbe QVXProbeDictionary(const std::string& folder);
