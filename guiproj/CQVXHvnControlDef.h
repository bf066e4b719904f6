// A control on a form or in another control: name, tab number, captions of
// it and of its items or pages, tab-page pictures and child controls.
#pragma once

#include <list>
#include <string>

#include "guiproj/CQVXHvnControlCaptionDef.h"
#include "guiproj/CQVXHvnEventCommon.h"

class CQVXHvnControlDef : public CQVXHvnEventCommon {
public:
    CQVXHvnControlDef() = default;
    ~CQVXHvnControlDef() override;

    std::string GetControlName() const { return m_strControlName; }
    void SetControlName(const char* name) { m_strControlName = name ? name : ""; }
    // One picture file per page of a tab control; null without pictures.
    std::list<std::string>* GetHvnEMFList() const { return m_pHvnEMFList; }
    // Takes ownership of the list.
    void SetHvnEMFList(std::list<std::string>* list);
    int GetTabNumber() const { return m_nTabNumber; }
    void SetTabNumber(int number) { m_nTabNumber = number; }
    const std::list<CQVXHvnControlCaptionDef*>& GetCaptionList() const { return m_lstCaption; }

    // Reads a placed control, its captions and its child controls.
    int ExtractHvnControl(CQVXHvnCommonFunc* run);

    // In creation order; owned.
    std::list<CQVXHvnControlCaptionDef*> m_lstCaption;

private:
    friend class CQVXHvnFormDef;
    // Whether a walk over a form or a control takes the object.
    static int IsAcceptedObject(const platform::com::CLSID& clsid, platform::com::IUnknown* object);
    int SetControlInfo(const CQVXHvnObjectUnitInfo& list);
    int SetCaptionInfo(CQVXHvnCommonFunc* run, int index);
    int SetImageInfo(CQVXHvnCommonFunc* run);
    int SetChildControlInfo(CQVXHvnCommonFunc* run);
    void SetItemInfo(CQVXHvnControlCaptionDef* caption);

    std::string m_strControlName;
    std::list<std::string>* m_pHvnEMFList = nullptr;
    int m_nTabNumber = 0;
    int m_nItemCount = 0;
    int m_nPageCount = 0;
    platform::com::IDispatch* m_pValueDisp = nullptr;
};
