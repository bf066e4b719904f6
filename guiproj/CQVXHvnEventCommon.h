// Base of the definition objects that own event procedures: forms,
// controls and menus.
#pragma once

#include <list>

#include "guiproj/CQVXHvnCommon.h"
#include "guiproj/CQVXHvnEventDef.h"

class CQVXHvnEventCommon : public CQVXHvnCommon {
public:
    ~CQVXHvnEventCommon() override {
        for (CQVXHvnEventDef* e : m_lstEvent) delete e;
    }
    const std::list<CQVXHvnEventDef*>& GetEventList() const { return m_lstEvent; }

    // In the order of the procedure file; owned.
    std::list<CQVXHvnEventDef*> m_lstEvent;
};
