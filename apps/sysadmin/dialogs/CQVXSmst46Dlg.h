// Adds or changes one user information of a system structure node: a user
// keyword and its value.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialog.h"

class CQVXDataMap;
class CQVXSettingsHost;
class CQVXSysStruct;
class QLabel;
class QLineEdit;
class QPushButton;

class CQVXSmst46Dlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 119,
        IDC_POSITION = 500,
        IDC_KEYWORD = 534,
        IDC_SELECT_KEYWORD = 604,
        IDC_VALUE = 605,
        IDC_HELP = 616,
    };
    // Note the order: 1 adds, 0 changes.
    enum { modeChange = 0, modeAdd = 1 };

    static constexpr size_t kMaxValue = 256;

    // host: where messages and help go (null: the program's catalogues).
    explicit CQVXSmst46Dlg(CQVXSettingsHost* host = nullptr, QWidget* parent = nullptr);
    ~CQVXSmst46Dlg() override;

    void SetMode(int mode) { m_nMode = mode; }
    // The keywords offered (not owned) and the node whose user information
    // is edited (not owned; its keywords are not offered again).
    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    void SetNode(CQVXSysStruct* node) { m_pNode = node; }
    void SetPosition(const std::string& text) { m_strPosition = text; }
    // The keyword as shown (change mode) and the value.
    void SetKeyword(const std::string& shown) { m_strKeyword = shown; }
    void SetValue(const std::string& value) { m_strValue = value; }

    // After OK: the keyword id chosen (add mode; empty otherwise), the
    // keyword as shown and the value.
    const std::string& GetKeywordId() const { return m_strKeywordId; }
    const std::string& GetKeyword() const { return m_strKeyword; }
    const std::string& GetValue() const { return m_strValue; }

    void OnSelectKeyword();
    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    std::unique_ptr<CQVXSettingsHost> m_pOwnHost;
    int m_nMode = modeAdd;
    CQVXDataMap* m_pDataMap = nullptr;
    CQVXSysStruct* m_pNode = nullptr;
    std::string m_strPosition;
    std::string m_strKeyword;
    std::string m_strValue;
    std::string m_strKeywordId;
    // The keyword chosen during this run, taken at OK.
    std::string m_strChosenId;

    QLineEdit* m_pKeyword = nullptr;
    QPushButton* m_pSelect = nullptr;
    QLineEdit* m_pValue = nullptr;
};
