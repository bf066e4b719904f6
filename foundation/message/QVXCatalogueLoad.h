// The loading of a program's message and help catalogues: each program
// gives its own folder order, help folder and failure rule.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/message/CQVXMessageInformationMap.h"

// Which path a catalogue found in none of the folders is read from (and
// reported by).
enum class QVXCatalogueFallback {
    firstFolder,  // the first non-empty folder of the order
    lastFolder,   // the last non-empty folder of the order
    none,         // no path: the catalogue is missing
};

// What makes the load fail.
enum class QVXCatalogueFailure {
    never,      // the maps are made whatever they could read
    missing,    // a catalogue found in no folder: no map is made
    noEntries,  // a catalogue that gave no entry (missing, unreadable, empty)
};

struct QVXCatalogueSearch {
    std::string messageName;
    std::string helpName;              // empty: no help catalogue
    std::vector<std::string> folders;  // looked in in this order; empty ones are skipped
    QVXCatalogueFallback fallback = QVXCatalogueFallback::lastFolder;
    // The help folder both maps keep; unset: the folder each catalogue was
    // found in (or falls back to), with a trailing separator.
    std::optional<std::string> helpFolder;
    QVXCatalogueFailure failure = QVXCatalogueFailure::never;
};

struct QVXCatalogues {
    std::unique_ptr<CQVXMessageInformationMap> messages;
    std::unique_ptr<CQVXMessageInformationMap> help;
    // The path of the catalogue that made the load fail (empty for a
    // catalogue found nowhere without a fallback); empty when it succeeded.
    std::string unread;
    bool ok = true;
};

// Where a catalogue of that name is read from: the first folder holding it
// (its letter case free), else the fallback's path; empty when there is
// none. folder receives that path's folder with a trailing separator.
std::string QVXFindCatalogue(const QVXCatalogueSearch& search, const std::string& name,
                             std::string* folder = nullptr);

// Reads the catalogues as the search says.
QVXCatalogues QVXLoadCatalogues(const QVXCatalogueSearch& search);

// The installation's message and help catalogues (MSGFILE.CSV, HELPFILE.CSV)
// in productFolder, help pages from there too.
QVXCatalogueSearch QVXProductCatalogueSearch(const std::string& productFolder);
