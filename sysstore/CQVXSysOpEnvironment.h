// The folders of a system, as a string map keyed by fixed CP932 names.
#pragma once

#include <map>
#include <string>

#include "platform/archive/archive.h"

// Keeps the folders in the string map it inherits from, with a getter and setter for each fixed
// key. Setters write through operator[] and so create a missing entry, while getters go through
// Value and leave the map as it is. Because the map is a public base, callers can also add or
// remove other keys, and these are stored along with the fixed ones.
class CQVXSysOpEnvironment : public platform::archive::Object, public std::map<std::string, std::string> {
    QVX_DECLARE_SERIAL(CQVXSysOpEnvironment, platform::archive::Object,
                       4040 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Enters every key with an empty value.
    CQVXSysOpEnvironment();
    CQVXSysOpEnvironment(const CQVXSysOpEnvironment&) = default;
    CQVXSysOpEnvironment& operator=(const CQVXSysOpEnvironment&) = default;

    static const std::string& KeyCurrent();
    static const std::string& KeyWork();
    static const std::string& KeyTemplate();
    static const std::string& KeyItemDic();
    static const std::string& KeyVkad();

    // Returns a copy, so changing the result does not change the map; the other getters do the
    // same.
    std::string GetCurrentFolder() const { return Value(KeyCurrent()); }
    void SetCurrentFolder(const std::string& v) { (*this)[KeyCurrent()] = v; }
    std::string GetWorkFolder() const { return Value(KeyWork()); }
    void SetWorkFolder(const std::string& v) { (*this)[KeyWork()] = v; }
    std::string GetTemplateFolder() const { return Value(KeyTemplate()); }
    void SetTemplateFolder(const std::string& v) { (*this)[KeyTemplate()] = v; }
    std::string GetItemDicFolder() const { return Value(KeyItemDic()); }
    void SetItemDicFolder(const std::string& v) { (*this)[KeyItemDic()] = v; }
    std::string GetVkadFolder() const { return Value(KeyVkad()); }
    void SetVkadFolder(const std::string& v) { (*this)[KeyVkad()] = v; }

    // The string map form; takes no schema.
    void Serialize(platform::archive::Archive& ar) override;

private:
    // Gives an empty string for a missing key, so callers cannot tell it from an empty folder.
    std::string Value(const std::string& key) const;
};
