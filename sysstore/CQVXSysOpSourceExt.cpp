// Source extensions keyed by the store's fixed CP932 names.
#include "sysstore/CQVXSysOpSourceExt.h"

#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

// Supplies the seven fixed keys of the extension map and the map's own behaviour. The constructor
// enters each key, the header's getters and setters go through these same key functions, and
// Serialize handles the map as a whole.
const std::string& CQVXSysOpSourceExt::KeyCobol() {
    return sjis("ﾌﾟﾛｸﾞﾗﾑ定義ﾌｧｲﾙ");
}
const std::string& CQVXSysOpSourceExt::KeyClass() {
    return sjis("ｸﾗｽ定義ﾌｧｲﾙ");
}
const std::string& CQVXSysOpSourceExt::KeyMethod() {
    return sjis("ﾒｿｯﾄﾞ定義ﾌｧｲﾙ");
}
const std::string& CQVXSysOpSourceExt::KeyCopy() {
    return sjis("COBOL登録集");
}
const std::string& CQVXSysOpSourceExt::KeyFileDef() {
    return sjis("ﾌｧｲﾙ定義体");
}
const std::string& CQVXSysOpSourceExt::KeyDisplayDef() {
    return sjis("画面定義体");
}
const std::string& CQVXSysOpSourceExt::KeyPrintDef() {
    return sjis("帳票定義体");
}

CQVXSysOpSourceExt::CQVXSysOpSourceExt() {
    // The list holds addresses, so each key function must return a reference to a string that
    // outlives the loop.
    for (const std::string* key : {&KeyCobol(), &KeyClass(), &KeyMethod(), &KeyCopy(), &KeyFileDef(),
                                   &KeyDisplayDef(), &KeyPrintDef()})
        (*this)[*key] = {};
}

// Uses find, not operator[], so that reading a missing key gives an empty string without adding an
// entry.
std::string CQVXSysOpSourceExt::Value(const std::string& key) const {
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

void CQVXSysOpSourceExt::Serialize(platform::archive::Archive& ar) {
    platform::archive::SerializeStringMap(ar, *this);
}
