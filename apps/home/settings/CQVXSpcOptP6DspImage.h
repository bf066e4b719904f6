// Screen layout page of the design-document option sheet: the bitmap file
// embedded in the layout images and the edit-format images.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"

class QLineEdit;

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP6DspImageIds {
    int page = 157;
    int file = 1154;
    int browse = 1155;
    int output = 1156;
};

class CQVXSpcOptP6DspImage : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP6DspImageIds;

    explicit CQVXSpcOptP6DspImage(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetFile(const std::string& file) { m_strFile = file; }
    void SetImageFile(const std::string& file) { m_strFile = file; }
    const std::string& GetFile() const { return m_strFile; }
    const std::string& GetImageFile() const { return m_strFile; }
    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }
    // Where browsing starts when the file names no folder.
    void SetStartFolder(const std::string& folder) { m_strStartFolder = folder; }
    void SetFolder(const std::string& folder) { m_strStartFolder = folder; }

    void OnBrowse();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    std::string m_strFile;
    int m_nOutputFlag = 1;
    std::string m_strStartFolder;
    QLineEdit* m_pFile = nullptr;
};
