// One control of a GUI-COBOL form, copied from the project reader.
#include "docdata/hvndocs/CQVXSpcDocHvnControl.h"

#include <list>

#include "docdata/hvndocs/QVXHvnControlTypes.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnEventDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

// Copies one control, or the form itself in the shape of a control, from the project reader into
// an archivable record. SetControlInfo and SetFormControlInfo are the two ways to fill it; both
// append to the event and caption lists without clearing them, so an object is meant for one fill.
// The parent path comes from a walk up the owners. Later caption reads go through Entry, which
// checks the number.
CQVXSpcDocHvnControl::CQVXSpcDocHvnControl() = default;
CQVXSpcDocHvnControl::~CQVXSpcDocHvnControl() = default;

void CQVXSpcDocHvnControl::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    QVXSerializeFields(ar, m_nTabNumber, m_strControlName, m_nControlType, m_strParentPath);
    platform::archive::SerializeStringArray(ar, m_lstPictureNames);
    platform::archive::SerializeStringArray(ar, m_lstEvents);
    platform::archive::SerializeObjectArray(ar, m_arrCaptions);
}

void CQVXSpcDocHvnControl::SetControlInfo(const CQVXHvnControlDef* def) {
    if (!def) return;
    m_nTabNumber = def->GetTabNumber();
    m_strControlName = def->GetControlName();
    // The picture list may be null, which leaves the picture names empty.
    if (const std::list<std::string>* pictures = def->GetHvnEMFList())
        for (const std::string& p : *pictures) m_lstPictureNames.push_back(p);
    SetControlType(def->Getclsid());
    SetControlParent(def);
    for (const CQVXHvnEventDef* e : def->GetEventList())
        if (e) m_lstEvents.push_back(e->GetEvent());
    for (const CQVXHvnControlCaptionDef* c : def->GetCaptionList()) {
        // An entry is added even for a null caption definition, which SetControlCaptInfo ignores,
        // so entry numbers keep step with the source list; null events, in contrast, are skipped.
        auto entry = std::make_unique<CQVXSpcDocHvnControlCapt>();
        entry->SetControlCaptInfo(c);
        m_arrCaptions.push_back(std::move(entry));
    }
}

void CQVXSpcDocHvnControl::SetFormControlInfo(const CQVXHvnFormDef* form) {
    if (!form) return;
    // Tab number -1 together with the form control type marks the record as the form; its parent
    // path stays empty.
    m_nTabNumber = -1;
    m_strControlName = form->GetFormName();
    m_nControlType = qvhvndoc::kFormControlType;
    for (const CQVXHvnEventDef* e : form->GetEventList())
        if (e) m_lstEvents.push_back(e->GetEvent());
    auto entry = std::make_unique<CQVXSpcDocHvnControlCapt>();
    entry->SetFormControlCaptInfo(form);
    m_arrCaptions.push_back(std::move(entry));
}

void CQVXSpcDocHvnControl::SetControlParent(const CQVXHvnControlDef* def) {
    std::list<std::string> names;
    // Walks from the nearest owner outwards and stops at the form, which is recognised by its
    // class or by the type of its class ID.
    for (const CQVXHvnCommon* owner = def->GetlpHLVDefClass(); owner; owner = owner->GetlpHLVDefClass()) {
        if (dynamic_cast<const CQVXHvnFormDef*>(owner) ||
            qvhvndoc::ControlType(owner->Getclsid()) == qvhvndoc::kFormControlType)
            break;
        const auto* control = dynamic_cast<const CQVXHvnControlDef*>(owner);
        // Only controls hold controls; anything else ends the chain as the form does.
        if (!control) break;
        // Adding at the front turns the inside-out walk into outermost-first order: a button in
        // F2, which lies in F1, gets the path "F1!F2".
        names.push_front(control->GetControlName());
    }
    std::string path;
    for (const std::string& n : names) {
        if (!path.empty()) path += "!";
        path += n;
    }
    m_strParentPath += path;
}

void CQVXSpcDocHvnControl::SetControlType(const platform::com::CLSID& clsid) {
    m_nControlType = qvhvndoc::ControlType(clsid);
}

const CQVXSpcDocHvnControlCapt* CQVXSpcDocHvnControl::Entry(int n) const {
    // Numbers start at 1: with three entries 1 to 3 pass, while 0 and 4 throw before the array is
    // touched.
    if (n < 1 || n > GetControlCaptCount()) throw platform::InvalidArgException();
    return m_arrCaptions[n - 1].get();
}

void CQVXSpcDocHvnControl::GetControlCaptInfo(int n, std::string* caption, unsigned int* textType) const {
    const CQVXSpcDocHvnControlCapt* e = Entry(n);
    if (e) {
        e->GetControlCaptInfo(caption, textType);
        return;
    }
    // For an empty slot the outputs are still set, so the caller does not go on with old values.
    if (caption) caption->clear();
    if (textType) *textType = 0;
}

// Each getter checks n through Entry and forwards to the method of the same name in the caption
// entry, so a name has to exist in both classes. Empty is the result for a null slot.
#define QVX_CAPT_GETTER(Type, Name, Empty)            \
    Type CQVXSpcDocHvnControl::Name(int n) const {    \
        const CQVXSpcDocHvnControlCapt* e = Entry(n); \
        return e ? e->Name() : Empty;                 \
    }
QVX_CAPT_GETTER(std::string, GetControlPicture, std::string())
QVX_CAPT_GETTER(std::string, GetControlCoin, std::string())
QVX_CAPT_GETTER(int, GetControlPoint, 0)
QVX_CAPT_GETTER(int, GetControlBlankDel, 0)
QVX_CAPT_GETTER(int, GetControlDateType, 0)
QVX_CAPT_GETTER(int, GetControlCurrentDate, 0)
QVX_CAPT_GETTER(std::string, GetControlProgID, std::string())
QVX_CAPT_GETTER(std::string, GetControlDesc, std::string())
#undef QVX_CAPT_GETTER
