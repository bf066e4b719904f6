// What the option sheets and their dialogs need of the program that shows
// them: its catalogue messages and help topics, and the platform of the open
// system. The main program and the system management program each give one.
#pragma once

#include <string>

class CQVXMessageInformationMap;

class CQVXSettingsHost {
public:
    virtual ~CQVXSettingsHost() = default;

    // Shows the catalogue message of the id; the dialog's result (1 confirms).
    virtual int ShowMessage(const std::string& id) = 0;
    // Shows the text (a catalogue text filled with a value) under the id.
    virtual int ShowMessage(const std::string& id, const std::string& text) = 0;
    // The catalogue text of the id, empty when the catalogue lacks it.
    virtual std::string GetMessageText(const std::string& id) = 0;
    // Shows the help topic of the id.
    virtual void ShowHelp(const std::string& id) = 0;
    // Platform byte of the open system (0 Windows, 1 Solaris, 2 Linux).
    virtual int GetSystemPlatform() = 0;

    // The catalogue text of the id with the value in its one conversion.
    std::string FormatMessage(const std::string& id, const std::string& value);
    std::string FormatMessage(const std::string& id, int value);
};

// A host over a program's two catalogues; the platform is set by the caller.
class CQVXCatalogueHost : public CQVXSettingsHost {
public:
    CQVXCatalogueHost(const CQVXMessageInformationMap* messages, const CQVXMessageInformationMap* help)
        : m_pMessages(messages), m_pHelp(help) {}

    int ShowMessage(const std::string& id) override;
    int ShowMessage(const std::string& id, const std::string& text) override;
    std::string GetMessageText(const std::string& id) override;
    void ShowHelp(const std::string& id) override;
    int GetSystemPlatform() override { return m_nPlatform; }
    void SetSystemPlatform(int platform) { m_nPlatform = platform; }

private:
    const CQVXMessageInformationMap* m_pMessages;
    const CQVXMessageInformationMap* m_pHelp;
    int m_nPlatform = 0;
};
