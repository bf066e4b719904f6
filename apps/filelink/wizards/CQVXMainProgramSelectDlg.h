// Main-program selection dialog (158): the main programs known for an
// analysis database (its ".mpr" list and the system's registered ones), of
// which the user picks some.
#pragma once

#include <string>

#include "foundation/common/CQVXStringArray.h"
#include "platform/ui/dialog.h"

class CListCtrlEx;

class CQVXMainProgramSelectDlg : public platform::ui::Dialog {
public:
    enum { IDD = 158 };
    enum ControlId { IDC_LIST = 1622 };

    explicit CQVXMainProgramSelectDlg(QWidget* parent = nullptr);
    ~CQVXMainProgramSelectDlg() override;

    void SetBaseFile(const std::string& database) { m_strBaseFile = database; }
    // 0 after "MS_WRK_ERR_0215" when the list file is missing or older than
    // the database; otherwise the modal result.
    int Execute();
    CQVXStringArray GetSelected() const { return m_Selected; }

    CQVXStringArray m_Selected;
    std::string m_strBaseFile;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnOK();
    bool ListFileUsable() const;
    bool LoadListFile();
    void AddSystemMainPrograms();
    void AddRow(const std::string& path);
    bool Listed(const std::string& path) const;
    void FreeRows();
    int Message(const std::string& id) const;

    CListCtrlEx* m_pList = nullptr;
};
