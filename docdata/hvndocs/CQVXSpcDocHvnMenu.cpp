// One menu item of a GUI-COBOL form.
#include "docdata/hvndocs/CQVXSpcDocHvnMenu.h"

#include "guiproj/CQVXHvnEventDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "platform/archive/collections.h"

// Copies a menu definition's indent, name, caption, popup setting and event texts into an item
// that can be archived, with the field order in Serialize as its stored layout.
CQVXSpcDocHvnMenu::CQVXSpcDocHvnMenu() = default;
CQVXSpcDocHvnMenu::~CQVXSpcDocHvnMenu() = default;

void CQVXSpcDocHvnMenu::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    QVXSerializeFields(ar, m_nIndent, m_strMenuName, m_strMenuCaption, m_nPopup);
    platform::archive::SerializeStringArray(ar, m_lstEvents);
}

void CQVXSpcDocHvnMenu::SetMenuInfo(const CQVXHvnMenuDef* def) {
    if (!def) return;
    m_nIndent = def->GetMenuIndentNum();
    m_strMenuName = def->GetMenuName();
    m_strMenuCaption = def->GetCaption();
    m_nPopup = def->GetPopup();
    // Null entries are passed over. Events are added to those already held, so an item should be
    // filled once.
    for (const CQVXHvnEventDef* e : def->GetEventList())
        if (e) m_lstEvents.push_back(e->GetEvent());
}
