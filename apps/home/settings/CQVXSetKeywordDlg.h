// Keyword dialog of the system option sheet's keyword page: adds a user
// keyword, or changes one (a supplied keyword only in its alias).
#pragma once

#include <cstdint>
#include <string>

#include "apps/home/settings/QVXSysOptIds.h"
#include "platform/ui/dialog.h"

class CQVXDataMap;
class CQVXSettingsHost;
class QComboBox;
class QLineEdit;

class CQVXSetKeywordDlg : public platform::ui::Dialog {
public:
    explicit CQVXSetKeywordDlg(CQVXSettingsHost* host, QWidget* parent = nullptr,
                               const QVXSysOptIds& ids = kHomeSysOptIds);

    // 0 add, 1 change.
    void SetMode(int mode) { m_nMode = mode; }
    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    // Also the id the change starts from.
    void SetKeywordId(const std::string& id) {
        m_strKeywordId = id;
        m_strStartId = id;
    }
    void SetKeywordName(const std::string& name) { m_strKeywordName = name; }
    void SetAlias(const std::string& alias) { m_strAlias = alias; }
    void SetGetType(uint8_t type) { m_byGetType = type; }
    void SetUser(uint8_t user) { m_byUser = user; }

    const std::string& GetKeywordId() const { return m_strKeywordId; }
    const std::string& GetKeywordName() const { return m_strKeywordName; }
    const std::string& GetAlias() const { return m_strAlias; }
    // Change: the origin set; add: 2 for "利用者", 0 for "なし".
    uint8_t GetGetType() const;

    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Refuses the field with the message; false.
    bool Refuse(QLineEdit* edit, const std::string& id, const std::string& text = {});

    CQVXSettingsHost* m_pHost;
    QVXSysOptIds m_ids;
    int m_nMode = 0;
    CQVXDataMap* m_pDataMap = nullptr;
    std::string m_strKeywordId;
    std::string m_strStartId;
    std::string m_strKeywordName;
    std::string m_strAlias;
    int m_nOrigin = -1;
    uint8_t m_byGetType = 0;
    uint8_t m_byUser = 0;
    QLineEdit* m_pId = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pAlias = nullptr;
    QComboBox* m_pOrigin = nullptr;
};

// The text of a keyword origin in the keyword page and dialog; empty for 3,
// 4 and values without one.
std::string QVXKeywordOriginText(int origin);
