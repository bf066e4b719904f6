// The main program's map from text to text, kept in key order, with a
// cursor for walking it and its own archive form (a version label, a count
// and the pairs).
#pragma once

#include <map>
#include <string>

#include "platform/archive/archive.h"

class CQVXMapStrToStr {
public:
    CQVXMapStrToStr();
    virtual ~CQVXMapStrToStr();
    CQVXMapStrToStr(const CQVXMapStrToStr&) = delete;
    CQVXMapStrToStr& operator=(const CQVXMapStrToStr&) = delete;

    // Storing writes the label, the count and every pair in key order;
    // loading replaces the label and adds the pairs read. A short archive
    // raises the archive end-of-file error.
    virtual void Serialize(platform::archive::Archive& ar);

    int SetValue(const std::string& key, const std::string& value);
    // Empty when the key is absent.
    std::string GetValue(const std::string& key) const;
    void Clear();
    size_t GetCount() const { return m_Map.size(); }

    // TRUE when the map has entries; the cursor stands before the first.
    int MoveFirst();
    // Takes the entry at the cursor and moves on; TRUE when another follows.
    int MoveNext();
    std::string GetCurrentKey() const { return m_strCurrentKey; }
    std::string GetCurrentValue() const { return m_strCurrentValue; }

    const std::string& GetVersion() const { return m_strVersion; }

private:
    std::map<std::string, std::string> m_Map;
    std::string m_strVersion;
    std::string m_strCurrentKey;
    std::string m_strCurrentValue;
    // The key at the cursor; m_bPosition false: no position.
    std::string m_strPosition;
    bool m_bPosition = false;
};
