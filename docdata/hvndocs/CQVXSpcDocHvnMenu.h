// One menu item of a GUI-COBOL form: indent level, name, caption, pop-up
// flag and events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/runtime_class.h"

// Holds one menu item of a form as plain values that are read through getters. SetMenuInfo is the
// only setter, so an item is filled either from a menu definition or by loading it through
// Serialize. It keeps no link to a parent or child item; nesting shows only in the indent number.
class CQVXHvnMenuDef;

class CQVXSpcDocHvnMenu : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnMenu, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnMenu();
    ~CQVXSpcDocHvnMenu() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetMenuInfo(const CQVXHvnMenuDef* def);
    std::string GetMenuName() const { return m_strMenuName; }
    std::string GetMenuCaption() const { return m_strMenuCaption; }
    unsigned GetMenuIndent() const { return m_nIndent; }
    int GetMenuPopup() const { return m_nPopup; }
    // Returns a reference into this item, unlike the name and caption getters, which return
    // copies. Don't keep it beyond the item's lifetime.
    const std::vector<std::string>& GetMenuEventList() const { return m_lstEvents; }

private:
    uint32_t m_nIndent = 0;
    std::string m_strMenuName;
    std::vector<std::string> m_lstEvents;
    std::string m_strMenuCaption;
    int32_t m_nPopup = 0;
};
