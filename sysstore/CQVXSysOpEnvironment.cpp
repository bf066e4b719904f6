// System folders keyed by the store's fixed CP932 names.
#include "sysstore/CQVXSysOpEnvironment.h"

#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

// Supplies the fixed keys of the folder map, fills a new map with them and stores it as plain
// string pairs. The key texts are part of the stored data, so a changed literal would no longer
// find the entries of existing files.
const std::string& CQVXSysOpEnvironment::KeyCurrent() {
    return sjis("ｶﾚﾝﾄ");
}
const std::string& CQVXSysOpEnvironment::KeyWork() {
    return sjis("作業");
}
const std::string& CQVXSysOpEnvironment::KeyTemplate() {
    return sjis("ﾃﾝﾌﾟﾚｰﾄ格納");
}
const std::string& CQVXSysOpEnvironment::KeyItemDic() {
    return sjis("項目ﾃﾞｨｸｼｮﾅﾘ格納ﾌｫﾙﾀﾞ");
}
const std::string& CQVXSysOpEnvironment::KeyVkad() {
    return sjis("画面帳票定義体格納");
}

CQVXSysOpEnvironment::CQVXSysOpEnvironment() {
    for (const std::string* key : {&KeyCurrent(), &KeyWork(), &KeyTemplate(), &KeyItemDic(), &KeyVkad()})
        (*this)[*key] = {};
}

std::string CQVXSysOpEnvironment::Value(const std::string& key) const {
    // Uses find because operator[] would insert a missing key and cannot be called on a const map.
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

void CQVXSysOpEnvironment::Serialize(platform::archive::Archive& ar) {
    platform::archive::SerializeStringMap(ar, *this);
}
