// Checks of names, ids, descriptions and quoted lists of names, patterns and
// folders that the user types. Each check answers a code; the caller picks
// the catalogue message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Codes of the list checks.
enum : uint8_t {
    QVX_CHECK_OK = 0,
    QVX_CHECK_SYNTAX = 1,     // empty text, stray quote, text outside quotes, empty item, blanks, wildcard
    QVX_CHECK_BADCHAR = 2,    // a character that names may not hold
    QVX_CHECK_DUPLICATE = 3,  // an item repeats an earlier one
    QVX_CHECK_NOFOLDER = 4,   // a folder does not exist
    QVX_CHECK_TOOLONG = 5,    // an item longer than 256 bytes
};

class CQVXMessageInformationMap;

class CQVXNameCheck {
public:
    CQVXNameCheck() = default;
    virtual ~CQVXNameCheck();

    // 1 when no character is one that names may not hold and the text is
    // not empty or all blanks. Double-byte characters are stepped over.
    int CheckStrName(const std::string& str);
    // 1 when every byte is ASCII and none is a blank or forbidden in names.
    int CheckStrSysID(const std::string& str);
    // 1 without blanks at either end, no "&" or "#" first, ASCII only.
    int CheckStrKeyID(const std::string& str);
    // 1 when every byte is an ASCII letter or digit.
    int CheckStrAlnum(const std::string& str);
    int FindWildCard(const std::string& str);
    int FindWQ(const std::string& str);
    std::string GetTrimName(const std::string& str);
    // The absolute form of a folder; the text unchanged when it is not a
    // folder that can be entered.
    std::string GetRealPath(const std::string& str);
    // 1 when the name is new to this checker (and now known to it).
    int CheckAlready(const std::string& str);

    uint8_t CheckDiscription(const std::string& str);
    uint8_t CheckWildCard(const std::string& str);
    // A search condition (CheckWildCard's list) that a page names by label:
    // true when it is sound; else the catalogue's "MS_COM_0112" (syntax) or
    // "MS_COM_0113" (a repeated item) with the label, and false. Nothing is
    // shown without a catalogue.
    static bool CheckCondition(const std::string& label, const std::string& condition,
                               const CQVXMessageInformationMap* catalogue);
    // Rewrites the text to its normalised form.
    uint8_t SomeFolderCheck(std::string& str);

private:
    std::vector<std::string> m_arrNames;  // names seen by CheckAlready
};
