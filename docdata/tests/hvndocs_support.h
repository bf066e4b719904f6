// Support of the GUI-COBOL document tests: a project, module and form of
// the project reader built by hand, with controls, menus, scripts and
// custom members.
#pragma once

#include <memory>
#include <string>

#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnCustomParamDef.h"
#include "guiproj/CQVXHvnEventDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnListCommon.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/QVXHvnClsid.h"

namespace hvndoctest {

template <class T>
void AddEvent(T* object, const std::string& name) {
    auto* e = new CQVXHvnEventDef;
    e->SetEvent(name);
    object->m_lstEvent.push_back(e);
}

// A control filed in list under its name, owned by owner.
inline CQVXHvnControlDef* AddControl(CQVXHvnListCommon* list, CQVXHvnCommon* owner, const std::string& name,
                                     int tab, const platform::com::CLSID& clsid) {
    auto* c = new CQVXHvnControlDef;
    c->SetControlName(name.c_str());
    c->SetTabNumber(tab);
    c->Setclsid(clsid);
    c->SetlpHLVDefClass(owner);
    list->SetAt(name.c_str(), c);
    return c;
}

inline CQVXHvnControlCaptionDef* AddCaption(CQVXHvnControlDef* control, const std::string& caption,
                                            int textType) {
    auto* c = new CQVXHvnControlCaptionDef;
    c->SetCaption(caption.c_str());
    c->SetTextType(textType);
    control->m_lstCaption.push_back(c);
    return c;
}

inline CQVXHvnListCommon* List(CQVXHvnFormDef* form, int kind) {
    if (!form->GetHvnListCommon(kind)) form->SetHvnListCommon(kind, new CQVXHvnListCommon);
    return form->GetHvnListCommon(kind);
}

// The reader's objects of one form.
struct Project {
    CQVXHvnHLVDef project;
    CQVXHvnModuleDef module;
    CQVXHvnFormDef form;

    Project() {
        project.SetHLVName("/work/proj/SAMPLE.hlv");
        module.SetModName("ORDER");
        module.SetType(0);
        form.SetFormName("ENTRY");
        form.SetCaption("Order entry");
        form.Setclsid(CLSID_HvnForm);
    }
};

}  // namespace hvndoctest
