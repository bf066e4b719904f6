// The creation page (dialog 1005): a new system made from the default
// system's file, or an existing system management file registered by
// reference; either becomes the active system.
#pragma once

#include <string>

#include "apps/syspick/CQVXPickPage.h"

class QKeyEvent;

class CQVXCreatePage : public CQVXPickPage {
public:
    explicit CQVXCreatePage(CQVXSystemSheet* sheet);
    ~CQVXCreatePage() override;

    // True when the key is to be dropped: Alt+L while the Linux button is
    // hidden, so that its mnemonic cannot reach it.
    bool PreTranslateMessage(QKeyEvent* event) const;

    // Edits 1118, 1119, 1107, 1110 as last read, and the platform radio index.
    std::string m_strSystemId;
    std::string m_strPassWord;
    std::string m_strPassWord2;
    std::string m_strFolder;
    int m_nPlatForm = 0;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void OnBrowseFolder();

private:
    bool IsNew() const;
    // The framework's data exchange: texts within their byte limits.
    bool UpdateData();
    bool FinishNew(const std::string& path, const std::string& stored);
    bool FinishReference(const std::string& path, std::string& stored);
    // A new system's copied file goes again when its creation fails.
    bool DropCopy(const std::string& path, bool result);
    // The finish from the password comparison on, once the folder exists.
    bool FinishEntry(bool isNew);
    // Removes the empty levels of the entered folder up to top, the highest
    // level this finish created.
    void RemoveCreatedFolders(const std::string& top) const;

    bool m_bLinuxShown = false;
};
