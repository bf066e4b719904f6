// Loading the option sheets from a system's objects and storing them back,
// the part that both programs showing the sheets do alike. Each works on the
// system given and the data-map copy the sheet edits; what a program does
// beyond this (its own settings, its trees) stays with the program.
#pragma once

#include <cstdint>
#include <string>

class CQVXComOptSheet;
class CQVXDataMap;
class CQVXLstOptSheet;
class CQVXSpcOptSheet;
class CQVXSysManage;
class CQVXSysOptSheet;

// Common output options. The template folder falls back on the system
// folder; product type 2 always offers object-oriented COBOL only.
void QVXLoadCommonOptions(CQVXSysManage& sys, CQVXComOptSheet& sheet, CQVXDataMap& copy,
                          const std::string& systemFolder, uint8_t productType);
// The copy replaces the system's data map; the language flags and the
// Office format are stored.
void QVXStoreCommonOptions(CQVXSysManage& sys, CQVXComOptSheet& sheet, CQVXDataMap& copy);

// List options: title, decoration, full-path and copy-name flags.
void QVXLoadListOptions(CQVXSysManage& sys, CQVXLstOptSheet& sheet);
// False when the system has no list options (nothing stored).
bool QVXStoreListOptions(CQVXSysManage& sys, CQVXLstOptSheet& sheet);

// Design-document options: the common part of the design options and the
// documents of the copy, found by their supplied names. currentFolder starts
// the layout pages' browsing.
void QVXLoadDesignOptions(CQVXSysManage& sys, CQVXSpcOptSheet& sheet, CQVXDataMap& copy,
                          const std::string& currentFolder);
// Stores into the design options and every document of the copy, then the
// copy replaces the system's data map. False when the system has no output
// options (nothing stored).
bool QVXStoreDesignOptions(CQVXSysManage& sys, CQVXSpcOptSheet& sheet, CQVXDataMap& copy);

// System options: folders, extensions, main programs, common resources, the
// keyword page over the copy and the comment use. currentFolder is the base
// folder of the common-resource page.
void QVXLoadSystemOptions(CQVXSysManage& sys, CQVXSysOptSheet& sheet, CQVXDataMap& copy,
                          const std::string& systemFolder, const std::string& currentFolder);
// Stores the four folders of the folder page, as the page holds them.
void QVXStoreSystemFolders(CQVXSysManage& sys, CQVXSysOptSheet& sheet);
// Stores the other pages (after the folders) and lets the copy replace the
// system's data map. False when the system has no system options (nothing
// stored).
bool QVXStoreSystemOptions(CQVXSysManage& sys, CQVXSysOptSheet& sheet, CQVXDataMap& copy);
