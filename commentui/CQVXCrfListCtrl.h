// List of the comment grammar files of the default and the user folder.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

class CQVXCrfListCtrl : public CQVXListCtrl {
public:
    explicit CQVXCrfListCtrl(QWidget* parent = nullptr) : CQVXListCtrl(parent) {}

    void Fill(const std::string& defaultFolder, const std::string& userFolder);
    void AddFiles(const std::string& folder, int origin);
    // Folder of the row's origin, base name and ".crf"; empty for row < 0.
    std::string GetItemPath(int row) const;

private:
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
};

// Names of the files of the folder whose extension is ext (ASCII case
// ignored), in byte order.
std::vector<std::string> ListFilesWithExtension(const std::string& folder, const std::string& ext);
