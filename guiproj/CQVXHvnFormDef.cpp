// Extraction of a form: its six property groups, its picture, the objects
// on it and its procedure scripts.
#include "guiproj/CQVXHvnFormDef.h"

#include <list>
#include <memory>

#include "foundation/common/QVXPathFunc.h"
#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"
#include "guiproj/CQVXHvnPrc.h"
#include "guiproj/QVXHvnFileName.h"
#include "platform/com/ole_variant.h"
#include "platform/fs/native_name.h"

using namespace platform::com;

// Builds a form from its builder object in a fixed sequence: six property groups, the name, an
// optional picture, the contained objects and last the scripts of the procedure file. The order
// matters, since the font group needs a pointer kept from group 0, and scripts are attached to
// objects that must already be filed by name. The form owns its seven lists, created when first
// needed, and the raw property lists. A failed property read ends the extraction with 0, while an
// absent procedure file does not.
CQVXHvnFormDef::~CQVXHvnFormDef() {
    for (CQVXHvnListCommon*& list : m_pHvnListCommon) {
        delete list;
        list = nullptr;
    }
    for (auto& [kind, list] : m_mapObjectUnitInfo) delete list;
}

CQVXHvnListCommon* CQVXHvnFormDef::GetHvnListCommon(int index) const {
    return index >= 0 && index < 7 ? m_pHvnListCommon[index] : nullptr;
}

void CQVXHvnFormDef::SetHvnListCommon(int index, CQVXHvnListCommon* list) {
    if (index < 0 || index >= 7) {
        // Ownership has already passed to the form, so a list that cannot be stored is deleted
        // instead of leaked.
        delete list;
        return;
    }
    // Storing the list that is already in the slot must not delete it, or the slot would keep a
    // dangling pointer.
    if (m_pHvnListCommon[index] != list) delete m_pHvnListCommon[index];
    m_pHvnListCommon[index] = list;
}

// Creates the list on first use, so a slot stays null until it is needed. The index is not checked
// here and must be 0 to 6.
CQVXHvnListCommon* CQVXHvnFormDef::List(int index) {
    if (!m_pHvnListCommon[index]) m_pHvnListCommon[index] = new CQVXHvnListCommon;
    return m_pHvnListCommon[index];
}

// Borrows the font object from the kept property list of group 0, without adding a reference, so
// the pointer lasts only as long as that list holds the value. Null when group 0 has not been
// read, has no font property, or holds it as another variant type.
IDispatch* CQVXHvnFormDef::SerarchDisp() const {
    auto it = m_mapObjectUnitInfo.find(0);
    if (it == m_mapObjectUnitInfo.end()) return nullptr;
    for (const tagListPropData* data : it->second->m_lstPropData)
        if (data->lDispID == DISPID_FONT)
            return data->varValue.vt == VT_DISPATCH ? data->varValue.pdispVal : nullptr;
    return nullptr;
}

int CQVXHvnFormDef::ExtractHvnForm(CQVXHvnCommonFunc* run, int moduleType) {
    if (!run || !IsPlaced()) return 0;
    for (uint16_t kind = 0; kind <= 5; ++kind) {
        auto* list = new CQVXHvnObjectUnitInfo;
        delete m_mapObjectUnitInfo[kind];
        // The list enters the map before it is filled, so the destructor frees it even when one of
        // the calls below fails.
        m_mapObjectUnitInfo[kind] = list;
        list->Setpunk(GetParent_IUnknown());
        // Group 4 asks the font object itself, which is why group 0 must have been read in an
        // earlier round.
        IDispatch* request = kind == 4 ? SerarchDisp() : nullptr;
        if (!list->CreateDispInfoList(CLSID_HvnForm, moduleType, kind, request)) return 0;
        if (!run->HvnObjectUnitInvoke(list, CLSID_HvnForm)) return 0;
        if (!SetFormInfo(kind, *list)) return 0;
    }
    std::string name = run->HvnGetFormName(GetParent_IUnknown());
    if (name.empty()) return 0;
    m_strFormName = name;
    if (run->GetEMFflg()) {
        std::string picture;
        if (!GetMetaFilename(run->GetImagePath(), QVX_META_HVB, picture)) return 0;
        if (!run->HvnGetImage(GetParent_IUnknown(), picture.c_str(), CLSID_HvnForm)) return 0;
        // Stored only after HvnGetImage has succeeded, so a failed picture leaves the member
        // unchanged.
        m_strFormEMFName = picture;
    }
    return SetObjectInfo(run);
}

void CQVXHvnFormDef::SetItemInfo(CQVXHvnCommon* item) {
    item->PlaceBelow(this, GetIndentNum() + 1, Getclsid(), GetParent_IUnknown());
}

int CQVXHvnFormDef::SetStrItem(const tagListPropData* data, std::string& member, bool emptyClears) {
    return StoreString(data, member, emptyClears);
}

int CQVXHvnFormDef::SetFormInfo(int kind, const CQVXHvnObjectUnitInfo& list) {
    auto flag = [](const tagListPropData* d) { return NumberOf(d) != 0 ? 1 : 0; };
    auto number = [](const tagListPropData* d) { return static_cast<int>(NumberOf(d)); };
    // Returns 0 only when the string could not be read; an empty string counts as success but
    // leaves the field as it was.
    auto text = [&](const tagListPropData* d, auto setter) {
        std::string value;
        if (!SetStrItem(d, value)) return 0;
        if (!value.empty()) setter(value.c_str());
        return 1;
    };
    // Groups 1 to 5 have an object of their own, which is placed below the form before it receives
    // values. Group 0 fills the form itself.
    switch (kind) {
        case 1: SetItemInfo(&m_HvnStyleDef); break;
        case 2: SetItemInfo(&m_HvnStatusBarDef); break;
        case 3: SetItemInfo(&m_HvnColorDef); break;
        case 4: SetItemInfo(&m_HvnFontDef); break;
        case 5: SetItemInfo(&m_HvnOLEDef); break;
        default: break;
    }
    for (const tagListPropData* d : list.m_lstPropData) {
        const bool has = HasValue(d);
        const uint32_t id = static_cast<uint32_t>(d->lDispID);
        int ok = 1;
        switch (kind) {
            case 0:
                if (id == 0x80011017 && has) m_bStartForm = flag(d);
                // The caption is passed on even without a value and with emptyClears set, unlike
                // the other strings of the form.
                if (d->lDispID == DISPID_CAPTION) ok = SetStrItem(d, m_strCaption, true);
                break;
            case 1:
                if (!has) break;
                if (id == 0x7000000) m_HvnStyleDef.SetTitleBar(flag(d));
                if (id == 0x7000001) m_HvnStyleDef.SetControlBox(flag(d));
                if (id == 0x7000002) m_HvnStyleDef.SetMaxButton(flag(d));
                if (id == 0x7000003) m_HvnStyleDef.SetMinButton(flag(d));
                if (id == 0x7000004) ok = text(d, [&](const char* s) { m_HvnStyleDef.SetMenuBarName(s); });
                if (d->lDispID == DISPID_APPEARANCE) m_HvnStyleDef.SetAppearance(number(d));
                if (d->lDispID == DISPID_BORDERSTYLE) m_HvnStyleDef.SetBorderStyle(number(d));
                break;
            case 2:
                if (!has) break;
                if (id == 0x7000018) m_HvnStatusBarDef.SetStatusBar(flag(d));
                if (id == 0x7000019) ok = text(d, [&](const char* s) { m_HvnStatusBarDef.SetStatusText(s); });
                break;
            case 3:
                if (!has) break;
                if (id == 0x5000001) m_HvnColorDef.SetHighlight(flag(d));
                if (id == 0x5000002) m_HvnColorDef.SetHighlightColor(static_cast<unsigned long>(NumberOf(d)));
                if (d->lDispID == DISPID_FORECOLOR)
                    m_HvnColorDef.SetForeColor(static_cast<unsigned long>(NumberOf(d)));
                if (d->lDispID == DISPID_BACKCOLOR)
                    m_HvnColorDef.SetBackColor(static_cast<unsigned long>(NumberOf(d)));
                break;
            case 4:
                if (!has) break;
                // From here the ids are those of the standard OLE font object, which delivers its
                // size as a currency value.
                if (id == 0) ok = text(d, [&](const char* s) { m_HvnFontDef.SetName(s); });
                // A currency value is an integer scaled by 10,000, so 82500 stands for 8.25
                // points; converting it to text keeps the fraction that an int would lose.
                if (id == 2 && d->varValue.vt == VT_CY) {
                    BSTR size = nullptr;
                    // Stays 0 unless both conversions succeed, so a size that cannot be converted
                    // fails the form.
                    ok = 0;
                    if (SUCCEEDED(VarBstrFromCy(d->varValue.cyVal, 0, 0, &size))) {
                        char* ansi = nullptr;
                        if (CQVXHvnCommonFunc::ToANSI(size, &ansi)) {
                            m_HvnFontDef.SetSize(ansi);
                            delete[] ansi;
                            ok = 1;
                        }
                    }
                    // Reached on failure too; SysFreeString accepts a null string.
                    SysFreeString(size);
                }
                if (id == 3) m_HvnFontDef.SetBold(flag(d));
                if (id == 4) m_HvnFontDef.SetItalic(flag(d));
                if (id == 5) m_HvnFontDef.SetUnderline(flag(d));
                if (id == 6) m_HvnFontDef.SetStrikeThrough(flag(d));
                if (id == 8) m_HvnFontDef.SetCharSet(number(d));
                break;
            case 5:
                if (!has) break;
                if (id == 0x700001A) ok = text(d, [&](const char* s) { m_HvnOLEDef.SetProgID(s); });
                if (id == 0x700001B) m_HvnOLEDef.SetMajorVersion(number(d));
                if (id == 0x700001C) m_HvnOLEDef.SetMinorVersion(number(d));
                if (id == 0x700001D) m_HvnOLEDef.SetObjectType(number(d));
                if (id == 0x700001E) ok = text(d, [&](const char* s) { m_HvnOLEDef.SetDescription(s); });
                break;
            default: break;
        }
        if (!ok) return 0;
    }
    return 1;
}

int CQVXHvnFormDef::SetObjectInfo(CQVXHvnCommonFunc* run) {
    IUnknown* formObject = GetParent_IUnknown();
    int walked = WalkContainer(run, 0, true, [&](IUnknown* object, const CLSID& clsid) -> int {
        // The callback answers 1 for objects it skips or files and 0 for a failure, so an object
        // that is not accepted does not fail the form.
        if (!CQVXHvnControlDef::IsAcceptedObject(clsid, object)) return 1;
        const unsigned depth = GetIndentNum() + 1;
        if (clsid == CLSID_HvnCustom5 || clsid == CLSID_HvnCustom6 || clsid == CLSID_HvnCustom4) {
            auto custom = std::make_unique<CQVXHvnCustomDef>();
            custom->PlaceBelow(this, depth, clsid, object);
            if (!custom->ExtractHvnCustom(run)) return 0;
            // The member needed the object pointer only for the extraction above and is filed
            // without it.
            custom->SetParent_IUnknown(nullptr);
            int index = clsid == CLSID_HvnCustom5 ? 5 : clsid == CLSID_HvnCustom6 ? 6 : 4;
            // The unique_ptr keeps the member until SetAt has accepted it, so a refusal deletes
            // it; after release the list is the owner.
            if (!List(index)->SetAt(custom->GetCustomName().c_str(), custom.get())) return 0;
            custom.release();
            return 1;
        }
        if (clsid == CLSID_HvnMenu) {
            // A menu for which IsFormMenu gives no name is skipped without failing the form.
            std::string menuName = run->IsFormMenu(formObject, object);
            if (menuName.empty()) return 1;
            auto menu = std::make_unique<CQVXHvnMenuDef>();
            menu->PlaceBelow(this, depth, clsid, object);
            // For a form at depth 3 the menu is placed at depth 4 but gets menu indent 1.
            menu->SetMenuIndentNum(GetIndentNum() - 2);
            if (!menu->ExtractHvnMenu(run, nullptr, menuName.c_str())) return 0;
            menu->SetParent_IUnknown(nullptr);
            if (!List(3)->SetAt(menu->GetMenuName().c_str(), menu.get())) return 0;
            menu.release();
            return 1;
        }
        auto control = std::make_unique<CQVXHvnControlDef>();
        control->PlaceBelow(this, depth, clsid, object);
        if (!control->ExtractHvnControl(run)) return 0;
        control->SetParent_IUnknown(nullptr);
        if (!List(2)->SetAt(control->GetControlName().c_str(), control.get())) return 0;
        control.release();
        return 1;
    });
    if (!walked) return 0;
    return ExtractHvnPRCInfo();
}

// Finds the owner of an event. "FORM" ignores the name, while "ETC" and "MENU" search lists 2 and
// 3, so "ETC" with "A!B" gives B among the children of control A. Null for another type, a list
// not yet created, a name not found or an object that owns no events.
CQVXHvnEventCommon* CQVXHvnFormDef::CallSearchHvnPRCInfo(const std::string& type, const std::string& name) {
    int index;
    if (type == "FORM") return this;
    if (type == "ETC")
        index = 2;
    else if (type == "MENU")
        index = 3;
    else
        return nullptr;
    CQVXHvnListCommon* list = m_pHvnListCommon[index];
    if (!list) return nullptr;
    return dynamic_cast<CQVXHvnEventCommon*>(list->ListSearchHvnCommon(name.c_str()));
}

// Climbs from the form to its module and project and gives an empty path when either link is
// missing. With the folder "p/", module "M", form "F" and build mode 0 the result is
// "p/M/Debug/F.prc".
std::string CQVXHvnFormDef::PrcFileName() const {
    auto* module = dynamic_cast<const CQVXHvnModuleDef*>(GetlpHLVDefClass());
    auto* project = module ? dynamic_cast<const CQVXHvnHLVDef*>(module->GetlpHLVDefClass()) : nullptr;
    if (!project) return {};
    std::string moduleName, formName;
    if (!QVXHvnSafeName(module->GetModName(), moduleName) || !QVXHvnSafeName(m_strFormName, formName))
        return {};
    std::string folder;
    GetPathname(project->GetHLVName(), folder);
    return folder + moduleName + "/" + (project->GetBuildMode() ? "Release" : "Debug") + "/" + formName +
           ".prc";
}

int CQVXHvnFormDef::ExtractHvnPRCInfo() {
    std::string path = PrcFileName();
    // No usable path, like a file that cannot be opened, counts as a form without scripts.
    if (path.empty()) return 1;
    std::FILE* file = std::fopen(platform::fs::NativePath(path).c_str(), "rb");
    if (!file) return 1;
    std::list<std::string> attributes;
    // The reader works on this same list: SplitAttributes fills it and the loop then looks at its
    // first entry.
    CQVXHvnPrc prc(&attributes);
    std::string line;
    long start = 0;
    while (CQVXHvnPrc::ReadLine(file, line, start)) {
        if (line.find("<SCRIPT DIVISION") == std::string::npos) continue;
        size_t comma = line.find(',');
        // A division line without a comma carries no attributes and opens the common-script
        // section. It must be handled first, because npos + 1 wraps to 0 and the whole line would
        // be split as attributes.
        if (comma == std::string::npos) {
            auto* section = new CQVXHvnListCommon;
            // The form owns the section before it is filled; a second section in the file replaces
            // the first, which the setter deletes.
            SetHvnListCommon(1, section);
            prc.SetScriptList(section);
            prc.ReadCommonScriptSection(file, start);
            continue;
        }
        prc.SplitAttributes(line.substr(comma + 1));
        if (attributes.empty()) continue;
        std::string key, value;
        CQVXHvnPrc::SplitKeyValue(attributes.front(), key, value);
        if (key == "NAME") {
            // A later script of the same name replaces the earlier one, which SetMapAt deletes
            // unless the filing list holds it.
            auto script = std::make_unique<CQVXHvnCommonScriptDef>();
            if (prc.ReadCommonScriptBlock(file, script.get(), value, start))
                List(0)->SetMapAt(value, script.release());
        } else if (key == "CONTROL") {
            auto event = std::make_unique<CQVXHvnEventDef>();
            if (prc.ReadEventBlock(file, event.get(), value, start)) {
                // The type string is known only once the block is read, so the owner is looked up
                // afterwards. Without an owner the event stays with the unique_ptr and is deleted.
                if (CQVXHvnEventCommon* target = CallSearchHvnPRCInfo(event->GetTypeString(), value))
                    target->m_lstEvent.push_back(event.release());
            }
        } else if (key == "CUSTOM-METHOD") {
            // Custom methods are matched against list 5 only, which is null when no such member
            // was filed.
            if (CQVXHvnListCommon* customs = m_pHvnListCommon[5]) {
                for (const auto& [name, object] : customs->m_mapHvnCommon) {
                    auto* custom = dynamic_cast<CQVXHvnCustomDef*>(object);
                    // The name is compared before the block is read, because reading moves the
                    // file position that the outer loop continues from.
                    if (custom && custom->GetCustomName() == value &&
                        prc.ReadCustomMethodBlock(file, custom, value, start))
                        break;
                }
            }
        }
    }
    std::fclose(file);
    return 1;
}
