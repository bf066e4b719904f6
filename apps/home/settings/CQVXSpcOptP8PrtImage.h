// Form layout page of the design-document option sheet: overlay folders and
// their extension, the embedded bitmap file and the edit-format images.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"

// Declares the form layout page, its control numbers and the values it edits. The owner sets the
// values before the page is built, and reads them back through the getters after OnKillActive has
// accepted the controls.
class QLineEdit;

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP8PrtImageIds {
    int page = 159;
    int folder = 1158;
    int browseFolder = 1159;
    int ext = 1160;
    int file = 1161;
    int browseFile = 1162;
    int output = 1163;
};

class CQVXSpcOptP8PrtImage : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP8PrtImageIds;
    // Limit in bytes for the whole folder field, not for one folder in it.
    static constexpr size_t kMaxFolders = 2048;
    // Also in bytes: the initial OVD fills it exactly.
    static constexpr size_t kMaxExt = 3;

    explicit CQVXSpcOptP8PrtImage(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetOverlayFolder(const std::string& folder) { m_strFolder = folder; }
    const std::string& GetOverlayFolder() const { return m_strFolder; }
    void SetOverlayExt(const std::string& ext) { m_strExt = ext; }
    const std::string& GetOverlayExt() const { return m_strExt; }
    void SetImageFile(const std::string& file) { m_strFile = file; }
    const std::string& GetImageFile() const { return m_strFile; }
    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }
    void SetFolder(const std::string& folder) { m_strStartFolder = folder; }

    void OnBrowseFolder();
    void OnBrowseFile();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    bool Refuse(const char* id, QLineEdit* edit, const std::string& text = {});

    Ids m_ids;
    // Any value other than 0 shows the box checked; leaving the page stores 0 or 1.
    int m_nOutputFlag = 1;
    std::string m_strFolder;
    std::string m_strExt;
    std::string m_strFile;
    // Handed to both browse handlers together with the stored value of the field concerned.
    std::string m_strStartFolder;
    // The three controls are null until OnInitDialog creates them. OnKillActive and the browse
    // handlers use them without a test, so they must run after it.
    QLineEdit* m_pFolder = nullptr;
    QLineEdit* m_pExt = nullptr;
    QLineEdit* m_pFile = nullptr;
};
