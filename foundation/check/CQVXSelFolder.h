// The folder browser of the settings dialogs: starts in a folder and keeps
// the one the user chose.
#pragma once

#include <string>

class QWidget;

class CQVXSelFolder {
public:
    explicit CQVXSelFolder(QWidget* owner) : m_pOwner(owner) {}
    CQVXSelFolder(QWidget* owner, const std::string& folder) : m_strFolder(folder), m_pOwner(owner) {}
    virtual ~CQVXSelFolder() = default;
    CQVXSelFolder(const CQVXSelFolder&) = default;
    CQVXSelFolder& operator=(const CQVXSelFolder&) = default;

    // Shows the browser, owned by the owner window, at m_strFolder (the
    // current folder when that is empty). 1 with m_strFolder set to the
    // chosen folder; 0 when the user cancels, m_strFolder unchanged.
    int Browse();

    // The start folder, and after a successful Browse the chosen one.
    std::string m_strFolder;

private:
    QWidget* m_pOwner = nullptr;
};
