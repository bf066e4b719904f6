// A menu bar of a form or one of its items; the items of a level are filed
// below the item that opens it, newest first, so that its filing list walks
// them in menu order.
#pragma once

#include <string>

#include "guiproj/CQVXHvnEventCommon.h"

class CQVXHvnMenuDef : public CQVXHvnEventCommon {
public:
    // 1 for the menu bar, one more per submenu level.
    unsigned GetMenuIndentNum() const { return m_nMenuIndentNum; }
    void SetMenuIndentNum(unsigned level) { m_nMenuIndentNum = level; }
    std::string GetMenuName() const { return m_strMenuName; }
    void SetMenuName(const char* name) { m_strMenuName = name ? name : ""; }
    std::string GetCaption() const { return m_strCaption; }
    void SetCaption(const char* caption) { m_strCaption = caption ? caption : ""; }
    int GetPopup() const { return m_nPopup; }
    void SetPopup(int popup) { m_nPopup = popup; }

    // With a menu name: the menu bar and its items; without: the item.
    int ExtractHvnMenu(CQVXHvnCommonFunc* run, platform::com::IDispatch* item, const char* menuName);

private:
    int SetMenuInfo(const CQVXHvnObjectUnitInfo& list);
    int SetChildMenuInfo(CQVXHvnCommonFunc* run, const CQVXHvnObjectUnitInfo& list);
    // A new item read from result and filed in owner's children.
    int AddItem(CQVXHvnCommonFunc* run, CQVXHvnCommon* owner, unsigned depth, unsigned level,
                platform::com::IUnknown* live, platform::com::IDispatch* result);

    unsigned m_nMenuIndentNum = 0;
    std::string m_strMenuName;
    std::string m_strCaption;
    int m_nPopup = 0;
};
