// The GUI-COBOL form definition document: its archive form and its fill
// from the project reader's objects.
#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"

#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnListCommon.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "platform/archive/collections.h"

// Copies one form out of the project reader's objects into a document that can be archived and
// printed later. SetHvnFormDef drives the fill, one helper for each section; the list helpers pick
// their entries by dynamic_cast and append filled child objects that the document owns. Controls
// take a longer way: SetControlArray sorts them by tab number into temporary members, and
// SetControlInfo then drains these into the final list. The lists are appended to and not cleared
// first, so a fill expects a fresh document.
CQVXSpcDocHvnFormDef::CQVXSpcDocHvnFormDef() = default;
CQVXSpcDocHvnFormDef::~CQVXSpcDocHvnFormDef() = default;

void CQVXSpcDocHvnFormDef::Serialize(platform::archive::Archive& ar) {
    // The base part, the version, the fields and the six arrays form the stored layout in exactly
    // this order. Reordering, adding or dropping an entry makes existing archives read back
    // wrongly.
    CQVXSpcHvnDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {4020});
    QVXSerializeFields(ar, moduleName, projectName, formName, formCaption, moduleType, formPicture,
                       borderStyle, appearance, titleBar, minButton, maxButton, controlBox, menuBarName,
                       showStatusBar, statusText, backColor, foreColor, highlightColor, highlight, fontName,
                       fontSize, charSet, bold, italic, strikeThrough, underline, oleProgID, oleMajorVersion,
                       oleMinorVersion, oleObjectType, oleDescription);
    using platform::archive::SerializeObjectArray;
    // The tab sorting members are left out of the archive because SetControlInfo has already
    // emptied them when a fill ends.
    SerializeObjectArray(ar, commonScripts);
    SerializeObjectArray(ar, menus);
    SerializeObjectArray(ar, controls);
    SerializeObjectArray(ar, customProperties);
    SerializeObjectArray(ar, customMethods);
    SerializeObjectArray(ar, customEvents);
}

const std::vector<std::unique_ptr<CQVXSpcDocHvnCustom>>& CQVXSpcDocHvnFormDef::GetCustoms(
    int listKind) const {
    // The numbers are the list kinds that SetHvnFormDef also uses for the reader's lists.
    // Everything other than 4 and 5, not just 6, yields the events.
    if (listKind == 4) return customProperties;
    if (listKind == 5) return customMethods;
    return customEvents;
}

void CQVXSpcDocHvnFormDef::SetHvnFormDef(const CQVXHvnHLVDef* project, const CQVXHvnModuleDef* module,
                                         const CQVXHvnFormDef* form) {
    // Without a form nothing is changed. A missing project or module is tolerated: the target name
    // and the form's own sections are still filled.
    if (!form) return;
    SetMainProgram(module ? module->GetModName() : std::string());
    SetTargetName(form->GetFormName());
    SetProjectInfo(project, module, form);
    formPicture = form->GetFormEMFName();
    SetPropertyInfo(form);
    // List 0 goes in before list 1, and this order decides the running numbers in the printed
    // script table.
    SetComScriptInfo(form, 0);
    SetComScriptInfo(form, 1);
    SetMenuInfo(form);
    SetControlInfo(form);
    SetOLEInfo(form);
    SetCustomInfo(form, 4);
    SetCustomInfo(form, 5);
    SetCustomInfo(form, 6);
}

void CQVXSpcDocHvnFormDef::SetProjectInfo(const CQVXHvnHLVDef* project, const CQVXHvnModuleDef* module,
                                          const CQVXHvnFormDef* form) {
    // A null project or module leaves its fields at their defaults; the module type then stays 0,
    // which the project table prints as EXE.
    if (project) projectName = project->GetHLVName();
    if (module) {
        moduleName = module->GetModName();
        moduleType = module->GetType();
    }
    formName = form->GetFormName();
    formCaption = form->GetCaption();
}

void CQVXSpcDocHvnFormDef::SetPropertyInfo(const CQVXHvnFormDef* form) {
    const CQVXHvnStyleDef& style = form->m_HvnStyleDef;
    borderStyle = style.GetBorderStyle();
    appearance = style.GetAppearance();
    titleBar = style.GetTitleBar();
    minButton = style.GetMinButton();
    maxButton = style.GetMaxButton();
    controlBox = style.GetControlBox();
    menuBarName = style.GetMenuBarName();
    showStatusBar = form->m_HvnStatusBarDef.GetStatusBar();
    statusText = form->m_HvnStatusBarDef.GetStatusText();
    const CQVXHvnColorDef& color = form->m_HvnColorDef;
    // The colours are held unsigned so that IsSystemColor can shift the top byte down without sign
    // extension: 0x80000005 gives 0x80.
    backColor = static_cast<uint32_t>(color.GetBackColor());
    foreColor = static_cast<uint32_t>(color.GetForeColor());
    highlightColor = static_cast<uint32_t>(color.GetHighlightColor());
    highlight = color.GetHighlight();
    const CQVXHvnFontDef& font = form->m_HvnFontDef;
    fontName = font.GetName();
    fontSize = font.GetSize();
    charSet = font.GetCharSet();
    bold = font.GetBold();
    italic = font.GetItalic();
    strikeThrough = font.GetStrikeThrough();
    underline = font.GetUnderline();
}

void CQVXSpcDocHvnFormDef::SetComScriptInfo(const CQVXHvnFormDef* form, int listKind) {
    const CQVXHvnListCommon* list = form->GetHvnListCommon(listKind);
    if (!list) return;
    for (const CQVXHvnCommon* entry : QVXHvnEntries(*list)) {
        const auto* def = dynamic_cast<const CQVXHvnCommonScriptDef*>(entry);
        if (!def) continue;
        auto script = std::make_unique<CQVXSpcDocHvnComScript>();
        // Both script lists end up in one vector, so this flag, 1 for list 0 and 0 otherwise, is
        // what tells the child which list it came from.
        script->SetCommonScriptInfo(def, listKind == 0 ? 1 : 0);
        commonScripts.push_back(std::move(script));
    }
}

void CQVXSpcDocHvnFormDef::SetMenuInfo(const CQVXHvnFormDef* form) {
    SetMenuArray(form->GetHvnListCommon(3));
}

void CQVXSpcDocHvnFormDef::SetMenuArray(const CQVXHvnListCommon* list) {
    if (!list) return;
    // An item is stored before its submenu, which flattens the tree into reading order: File
    // holding Open and Close, followed by Edit, gives File, Open, Close, Edit. The nesting
    // survives only in the indent number of each item.
    for (const CQVXHvnCommon* entry : list->m_lstHvnCommon) {
        const auto* def = dynamic_cast<const CQVXHvnMenuDef*>(entry);
        if (!def) continue;
        auto menu = std::make_unique<CQVXSpcDocHvnMenu>();
        menu->SetMenuInfo(def);
        menus.push_back(std::move(menu));
        if (!def->m_HvnListCommon.m_lstHvnCommon.empty()) SetMenuArray(&def->m_HvnListCommon);
    }
}

void CQVXSpcDocHvnFormDef::SetControlInfo(const CQVXHvnFormDef* form) {
    // The form itself becomes the first control entry, ahead of everything in the tab order.
    auto self = std::make_unique<CQVXSpcDocHvnControl>();
    self->SetFormControlInfo(form);
    controls.push_back(std::move(self));
    SetControlArray(form->GetHvnListCommon(2));
    // The map runs through its keys in ascending order, so tab 2 comes before tab 10, and controls
    // sharing a number stay in the order in which they were found.
    for (auto& [number, sameNumber] : controlMap) {
        if (number > maxTabNumber) continue;
        for (auto& c : sameNumber) controls.push_back(std::move(c));
    }
    // After the moves the map holds only null pointers, so it is emptied here, and the maximum is
    // reset below, before another fill can see them.
    controlMap.clear();
    for (auto& c : untabbedControls) controls.push_back(std::move(c));
    untabbedControls.clear();
    maxTabNumber = 0;
}

void CQVXSpcDocHvnFormDef::SetControlArray(const CQVXHvnListCommon* list) {
    // Each control, then the controls it contains, then the next: the lists
    // open on the way down are kept here, so nesting of any depth is walked
    // without recursion.
    struct Open {
        std::vector<const CQVXHvnCommon*> entries;
        size_t next = 0;
    };
    std::vector<Open> open;
    if (list) open.push_back({QVXHvnEntries(*list), 0});
    while (!open.empty()) {
        if (open.back().next == open.back().entries.size()) {
            open.pop_back();
            continue;
        }
        // The position is advanced before any children are pushed, because the push may reallocate
        // the stack, and so that the walk resumes at the next sibling afterwards.
        const CQVXHvnCommon* entry = open.back().entries[open.back().next++];
        const auto* def = dynamic_cast<const CQVXHvnControlDef*>(entry);
        // An entry that is not a control is skipped together with whatever it contains.
        if (!def) continue;
        auto control = std::make_unique<CQVXSpcDocHvnControl>();
        control->SetControlInfo(def);
        // Only the low 16 bits are kept: 0 means untabbed, while -1 would become 65535 and sort
        // behind the other tab numbers.
        const auto tab = static_cast<uint16_t>(def->GetTabNumber());
        if (tab != 0) {
            controlMap[tab].push_back(std::move(control));
            if (tab > maxTabNumber) maxTabNumber = tab;
        } else {
            untabbedControls.push_back(std::move(control));
        }
        if (const CQVXHvnListCommon* children = QVXHvnChildren(def))
            open.push_back({QVXHvnEntries(*children), 0});
    }
}

void CQVXSpcDocHvnFormDef::SetOLEInfo(const CQVXHvnFormDef* form) {
    const CQVXHvnOLEDef& ole = form->m_HvnOLEDef;
    oleProgID = ole.GetProgID();
    oleMajorVersion = ole.GetMajorVersion();
    oleMinorVersion = ole.GetMinorVersion();
    oleObjectType = ole.GetObjectType();
    oleDescription = ole.GetDescription();
}

void CQVXSpcDocHvnFormDef::SetCustomInfo(const CQVXHvnFormDef* form, int listKind) {
    const CQVXHvnListCommon* list = form->GetHvnListCommon(listKind);
    if (!list) return;
    // Must select the same list for a kind as GetCustoms does, or members would be printed in the
    // wrong table.
    auto& target = listKind == 4 ? customProperties : listKind == 5 ? customMethods : customEvents;
    for (const CQVXHvnCommon* entry : QVXHvnEntries(*list)) {
        const auto* def = dynamic_cast<const CQVXHvnCustomDef*>(entry);
        if (!def) continue;
        auto custom = std::make_unique<CQVXSpcDocHvnCustom>();
        custom->SetCustomInfo(def);
        target.push_back(std::move(custom));
    }
}
