// Choice of the built-in item dictionary that applies to a database or to
// the system. The dialog only returns the choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "apps/home/settings/QVXItemDicIds.h"
#include "platform/ui/dialog.h"

// Declares the dialog that hands back the path of one chosen dictionary, or an empty path for
// none. The setters only store their values, so they belong before the dialog opens;
// GetAppliedDictionary gives the choice afterwards.
class CListCtrlEx;
class CQVXSettingsHost;
class QLabel;
class QVXItemDicRows;

class CQVXSetItemDicDlg : public platform::ui::Dialog {
public:
    // The constructor takes only IDC_HELP from here; the dialog number and the other control
    // numbers come from the ids passed in, so another program can use its own.
    enum {
        IDD = 138,
        IDC_TARGET_LABEL = 1038,
        IDC_TARGET_NAME = 1039,
        IDC_APPLIED = 1040,
        IDC_LIST = 1041,
        IDC_REGISTER = 1042,
        IDC_RELEASE = 1043,
        IDC_HELP = 9
    };

    explicit CQVXSetItemDicDlg(CQVXSettingsHost* host, QWidget* parent = nullptr,
                               const QVXItemDicIds& ids = kHomeItemDicIds);
    // Defined in the .cpp, where QVXItemDicRows is a complete type, as the unique_ptr below needs
    // for its deletion.
    ~CQVXSetItemDicDlg() override;

    void SetSystemTarget(uint8_t system) { m_bySystemTarget = system; }
    // The same two as the main program names them.
    void SetReadOnly(uint8_t system) { SetSystemTarget(system); }
    void SetAutoCreateText(const std::string& text) { SetTargetName(text); }
    void SetAppliedDictionary(const std::string& path) { m_strApplied = path; }
    void SetDictionaryFolder(const std::string& folder) { m_strFolder = folder; }
    void SetTargetName(const std::string& name) { m_strTargetName = name; }
    const std::string& GetAppliedDictionary() const { return m_strApplied; }

    CListCtrlEx* GetList() const { return m_pList; }

    void OnRegister();
    void OnRelease();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowStatics();

    CQVXSettingsHost* m_pHost;
    std::string m_strApplied;
    std::string m_strFolder;
    uint8_t m_bySystemTarget = 0;
    std::string m_strTargetName;
    // What the label shows for m_strApplied; the two have to change together.
    std::string m_strAppliedDisplay;
    std::string m_strTargetLabel;
    CListCtrlEx* m_pList = nullptr;
    // In order: target label, target name, applied dictionary.
    QLabel* m_pStatics[3] = {};
    std::unique_ptr<QVXItemDicRows> m_pRows;
};
