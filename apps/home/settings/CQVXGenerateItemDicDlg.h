// Creation of a built-in item dictionary: its name in the dictionary folder
// and its title.
#pragma once

#include <string>

#include "apps/home/settings/QVXItemDicIds.h"
#include "platform/ui/dialog.h"

// Asks for a dictionary name and title and turns the name into a full path under the folder given
// at construction. The path and title getters stay empty until OnOK accepts the input, so they
// mean something only after the dialog has ended with IDOK.
class QLineEdit;

class CQVXGenerateItemDicDlg : public platform::ui::Dialog {
public:
    enum { IDD = 136, IDC_NAME = 1031, IDC_TITLE = 1032 };
    static constexpr size_t kMaxName = 256;
    static constexpr size_t kMaxTitle = 16;

    explicit CQVXGenerateItemDicDlg(const std::string& folder, QWidget* parent = nullptr,
                                    const QVXItemDicIds& ids = kHomeItemDicIds);

    const std::string& GetDictionaryPath() const { return m_strPath; }
    const std::string& GetTitle() const { return m_strTitle; }

    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    std::string m_strFolder;
    std::string m_strPath;
    std::string m_strTitle;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pTitle = nullptr;
};
