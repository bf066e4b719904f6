// Whether the item-dictionary product can be used: its library loaded from
// a folder and its initialisation asked once.
#pragma once

#include <string>

enum class QVXDictionaryProbe {
    usable,       // the library answered its initialisation with 0
    notUsable,    // the library is there but the product cannot be used
    unavailable,  // the library or its InitializeORL cannot be loaded
};

// Loads QVDICTLIB.DLL from the folder (else from the installation's library
// folder), calls InitializeORL and then, when the library has it, QuitORL
// with the handle the first gave.
QVXDictionaryProbe QVXProbeDictionary(const std::string& folder);
