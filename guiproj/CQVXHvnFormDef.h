// A form of a module: its properties and attribute groups, its picture, the
// objects on it in seven lists, and its procedure scripts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "guiproj/CQVXHvnColorDef.h"
#include "guiproj/CQVXHvnEventCommon.h"
#include "guiproj/CQVXHvnFontDef.h"
#include "guiproj/CQVXHvnOLEDef.h"
#include "guiproj/CQVXHvnStatusBarDef.h"
#include "guiproj/CQVXHvnStyleDef.h"

class CQVXHvnFormDef : public CQVXHvnEventCommon {
public:
    CQVXHvnFormDef() = default;
    ~CQVXHvnFormDef() override;

    std::string GetFormName() const { return m_strFormName; }
    void SetFormName(const char* name) { m_strFormName = name ? name : ""; }
    std::string GetCaption() const { return m_strCaption; }
    void SetCaption(const char* caption) { m_strCaption = caption ? caption : ""; }
    int GetStartForm() const { return m_bStartForm; }
    void SetStartForm(int start) { m_bStartForm = start; }
    std::string GetFormEMFName() const { return m_strFormEMFName; }
    void SetFormEMFName(const char* name) { m_strFormEMFName = name ? name : ""; }
    // 0 named common scripts, 1 programs of the common-script section,
    // 2 controls, 3 menus, 4 to 6 custom members of the three classes; null
    // until a list receives its first object and for an index out of range.
    CQVXHvnListCommon* GetHvnListCommon(int index) const;
    // Takes ownership; an index out of range is ignored (the list deleted).
    void SetHvnListCommon(int index, CQVXHvnListCommon* list);

    // Reads a placed form of a module of that type.
    int ExtractHvnForm(CQVXHvnCommonFunc* run, int moduleType);
    // The procedure scripts of the form; always TRUE.
    int ExtractHvnPRCInfo();
    // "ETC": a control (name or "!" path), "MENU": a menu, "FORM": the form.
    CQVXHvnEventCommon* CallSearchHvnPRCInfo(const std::string& type, const std::string& name);

    CQVXHvnStyleDef m_HvnStyleDef;
    CQVXHvnStatusBarDef m_HvnStatusBarDef;
    CQVXHvnColorDef m_HvnColorDef;
    CQVXHvnFontDef m_HvnFontDef;
    CQVXHvnOLEDef m_HvnOLEDef;

private:
    friend class CQVXHvnModuleDef;
    int SetFormInfo(int kind, const CQVXHvnObjectUnitInfo& list);
    void SetItemInfo(CQVXHvnCommon* item);
    int SetStrItem(const tagListPropData* data, std::string& member, bool emptyClears = false);
    platform::com::IDispatch* SerarchDisp() const;
    int SetObjectInfo(CQVXHvnCommonFunc* run);
    CQVXHvnListCommon* List(int index);
    // The procedure file of the form; empty when a name would leave its folder.
    std::string PrcFileName() const;

    std::string m_strFormName;
    std::string m_strCaption;
    int m_bStartForm = 0;
    std::string m_strFormEMFName;
    CQVXHvnListCommon* m_pHvnListCommon[7] = {};
    std::map<uint16_t, CQVXHvnObjectUnitInfo*> m_mapObjectUnitInfo;
};
