// The help and message callbacks that a program hands to the item-dictionary
// entries of the comment dialog library: help topics and message texts of
// the library shown through the program's own catalogues.
#pragma once

#include <cstdint>
#include <string>

class CQVXMessageInformationMap;

// The catalogues the callbacks show through (the program's, owned by it);
// null: the callbacks show nothing. Set at start-up, cleared at shutdown.
void QVXSetLibraryCallbackCatalogues(const CQVXMessageInformationMap* messages,
                                     const CQVXMessageInformationMap* help);

// The help id of a library help topic: 1-6 "HP_ADM_0501".."HP_ADM_0506",
// 7-12 "HP_ADM_0600".."HP_ADM_0605"; empty for any other topic.
std::string QVXLibraryHelpId(int type);

// Opens the topic's help; only the second argument is read.
void LibraryHelpCallback(uint32_t value, int type, int command, int reserved);
// Shows the text under the caption of its type ("確認" 1 and 3, "エラー" 2)
// with the buttons of the first style bit set; the pressed button's id, 0
// without a text or catalogue.
int LibraryMessageCallback(const char* text, int type, unsigned flags);
