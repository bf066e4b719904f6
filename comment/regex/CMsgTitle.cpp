// Message titles: the editor's title value of the edition's product key, or
// the built-in one.
#include "comment/regex/CMsgTitle.h"

#include "platform/text/sjis.h"

std::string CMsgTitle::GetProductPath() const {
    switch (m_nEdition) {
        case 0: return "Korvane\\Tabrin\\Rindle";
        case 1: return "Korvane\\Tabrin\\REVAZ";
        case 2: return "Korvane\\Tabrin\\OKTL";
        default: return {};
    }
}

std::string CMsgTitle::GetTitle() const {
    // The registry layer is not part of this build yet; until it is, the
    // editor's title value reads as missing and the built-in title applies.
    return platform::text::sjis("エディタ");
}
