// One entry of a message or help catalogue, and the showing of it in the
// message dialog or as a help link.
#pragma once

#include <cstdint>
#include <string>

class CQVXMessageInformation {
public:
    CQVXMessageInformation() = default;
    CQVXMessageInformation(const std::string& type, const std::string& message, const std::string& supply,
                           int32_t style, int16_t helpType, const std::string& helpAddress);
    virtual ~CQVXMessageInformation() = default;

    const std::string& GetMessageType() const { return m_strMessageType; }
    const std::string& GetMessage() const { return m_strMessage; }
    const std::string& GetMessageSupply() const { return m_strMessageSupply; }
    int32_t GetMessageStyle() const { return m_nMessageStyle; }
    int16_t GetHelpType() const { return m_nHelpType; }
    const std::string& GetHelpAdrress() const { return m_strHelpAddress; }
    void GetHelpMessage(std::string* text) const;

    // Runs the message dialog for this entry modally (no parent window) and
    // returns the dialog result; folder is the working folder of its help.
    int ShowMessageWindow(const std::string& folder) const;
    // The same with message shown in place of the entry's message.
    int ShowMessageWindow(const std::string& message, const std::string& folder) const;
    // Opens the entry's help link (help type 1) in the folder; a page that
    // does not exist, or that nothing opens, is told in a message box
    // naming the topic. Always 1.
    int ShowHelpWindow(const std::string& folder) const;

private:
    std::string m_strMessageType;
    std::string m_strMessage;
    std::string m_strMessageSupply;
    int32_t m_nMessageStyle = 0;
    int16_t m_nHelpType = 0;
    std::string m_strHelpAddress;
};

// The help folder as the dialog and the help link use it: every trailing
// separator ("/" or "\") removed, the root "/" kept.
std::string QVXTrimHelpFolder(const std::string& folder);

// The message box of a help topic without a page (page: where it was
// looked for, empty when the topic is not in the catalogue at all).
void QVXShowHelpMissing(const std::string& topic, const std::string& page);
