// One control of a GUI-COBOL form (or the form itself): name, tab number,
// type, containers, pictures, events and caption entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/hvndocs/CQVXSpcDocHvnControlCapt.h"
#include "platform/archive/runtime_class.h"
#include "platform/com/com.h"

// Keeps one control of a form, or the form itself, with its events, pictures and caption entries.
// One of the two Set methods or Serialize fills the record, and the getters then read it. The edit
// settings belong to the caption entries, so their getters take an entry number, while name, type
// and tab number belong to the control as a whole.
class CQVXHvnControlDef;
class CQVXHvnFormDef;

class CQVXSpcDocHvnControl : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnControl, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnControl();
    ~CQVXSpcDocHvnControl() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetControlInfo(const CQVXHvnControlDef* def);
    void SetFormControlInfo(const CQVXHvnFormDef* form);

    std::string GetControlName() const { return m_strControlName; }
    int GetControlTabNumber() const { return m_nTabNumber; }
    int GetControlType() const { return m_nControlType; }
    // Names of the enclosing controls, outermost first and joined with "!"; the form is not part
    // of it, so a control placed directly on the form has an empty path.
    std::string GetControlParent() const { return m_strParentPath; }
    const std::vector<std::string>& GetControlEventList() const { return m_lstEvents; }
    const std::vector<std::string>& GetControlMFileNameList() const { return m_lstPictureNames; }
    // Also the highest number the caption getters accept; with 0 entries each number throws.
    int GetControlCaptCount() const { return static_cast<int>(m_arrCaptions.size()); }
    // By caption entry from 1; another number raises InvalidArgException.
    void GetControlCaptInfo(int n, std::string* caption, unsigned int* textType) const;
    std::string GetControlPicture(int n) const;
    std::string GetControlCoin(int n) const;
    int GetControlPoint(int n) const;
    int GetControlBlankDel(int n) const;
    int GetControlDateType(int n) const;
    int GetControlCurrentDate(int n) const;
    std::string GetControlProgID(int n) const;
    std::string GetControlDesc(int n) const;

private:
    void SetControlParent(const CQVXHvnControlDef* def);
    void SetControlType(const platform::com::CLSID& clsid);
    // The one range check behind the caption getters; the returned pointer still belongs to
    // m_arrCaptions.
    const CQVXSpcDocHvnControlCapt* Entry(int n) const;

    // The record owns its entries through unique_ptr, so it cannot be copied member by member.
    std::vector<std::unique_ptr<CQVXSpcDocHvnControlCapt>> m_arrCaptions;
    int32_t m_nTabNumber = 0;
    std::string m_strControlName;
    std::vector<std::string> m_lstPictureNames;
    std::vector<std::string> m_lstEvents;
    int32_t m_nControlType = 0;
    std::string m_strParentPath;
};
