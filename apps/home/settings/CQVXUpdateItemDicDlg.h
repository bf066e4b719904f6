// The list of the built-in item dictionaries of a folder, in which the user
// creates, imports CSV files into, exports and deletes them. Every change
// is made to the files at once.
#pragma once

#include <memory>
#include <string>

#include "apps/home/settings/QVXItemDicIds.h"
#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXGenerateItemDicDlg;
class CQVXSettingsHost;
class QVXItemDicRows;

class CQVXUpdateItemDicDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 137,
        IDC_LIST = 1033,
        IDC_NEW = 1034,
        IDC_IMPORT = 1035,
        IDC_DELETE = 1036,
        IDC_EXPORT = 1037,
        IDC_HELP = 9
    };

    explicit CQVXUpdateItemDicDlg(CQVXSettingsHost* host, QWidget* parent = nullptr,
                                  const QVXItemDicIds& ids = kHomeItemDicIds);
    ~CQVXUpdateItemDicDlg() override;

    void SetDictionaryFolder(const std::string& folder) { m_strFolder = folder; }
    void SetErrorFile(const std::string& file) { m_strErrorFile = file; }
    // Kept for the caller; the dialog works in the dictionary folder only.
    void SetCurrentFolder(const std::string& folder) { m_strCurrentFolder = folder; }

    CListCtrlEx* GetList() const { return m_pList; }

    void OnNew();
    void OnImport();
    void OnExport();
    void OnDelete();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    // The creation dialog the New button runs over the folder.
    virtual std::unique_ptr<CQVXGenerateItemDicDlg> MakeCreateDialog(const std::string& folder);
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    QVXItemDicIds m_ids;
    std::string m_strFolder;
    std::string m_strErrorFile;
    std::string m_strCurrentFolder;
    CListCtrlEx* m_pList = nullptr;
    std::unique_ptr<QVXItemDicRows> m_pRows;
};
