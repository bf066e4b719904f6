// The file extensions of each kind of source, as a string map keyed by
// fixed CP932 names.
#pragma once

#include <map>
#include <string>

#include "platform/archive/archive.h"

// Keeps one extension string per kind of source in a map that it also is, by public inheritance.
// Each getter and setter pairs with one key function; reads go through Value and writes through
// operator[]. Callers can also reach the map itself, and Serialize passes on whatever entries it
// then holds.
class CQVXSysOpSourceExt : public platform::archive::Object, public std::map<std::string, std::string> {
    QVX_DECLARE_SERIAL(CQVXSysOpSourceExt, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Enters every key with an empty value.
    CQVXSysOpSourceExt();
    // CQVXSysOption clones and assigns its extension part through these two, which carry over the
    // whole map, added keys included.
    CQVXSysOpSourceExt(const CQVXSysOpSourceExt&) = default;
    CQVXSysOpSourceExt& operator=(const CQVXSysOpSourceExt&) = default;

    static const std::string& KeyCobol();
    static const std::string& KeyClass();
    static const std::string& KeyMethod();
    static const std::string& KeyCopy();
    static const std::string& KeyFileDef();
    static const std::string& KeyDisplayDef();
    static const std::string& KeyPrintDef();

    // A missing key and an empty value look the same to the caller: both give an empty string.
    std::string GetCobolFileExt() const { return Value(KeyCobol()); }
    // Puts the key back if it was erased from the map.
    void SetCobolFileExt(const std::string& v) { (*this)[KeyCobol()] = v; }
    std::string GetClassFileExt() const { return Value(KeyClass()); }
    void SetClassFileExt(const std::string& v) { (*this)[KeyClass()] = v; }
    std::string GetMethodFileExt() const { return Value(KeyMethod()); }
    void SetMethodFileExt(const std::string& v) { (*this)[KeyMethod()] = v; }
    std::string GetCobolCopyExt() const { return Value(KeyCopy()); }
    void SetCobolCopyExt(const std::string& v) { (*this)[KeyCopy()] = v; }
    std::string GetFileDefExt() const { return Value(KeyFileDef()); }
    void SetFileDefExt(const std::string& v) { (*this)[KeyFileDef()] = v; }
    std::string GetDisplayDefExt() const { return Value(KeyDisplayDef()); }
    void SetDisplayDefExt(const std::string& v) { (*this)[KeyDisplayDef()] = v; }
    // Returns the stored text with any " UTF32 " marker still in it; QVXSplitUTF32 separates the
    // two lists.
    std::string GetPrintDefExt() const { return Value(KeyPrintDef()); }
    void SetPrintDefExt(const std::string& v) { (*this)[KeyPrintDef()] = v; }

    // The string map form; takes no schema.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string Value(const std::string& key) const;
};
