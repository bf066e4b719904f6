// One caption entry of a GUI-COBOL control: the caption, its text type and
// the edit settings of that type, or the ProgID of a custom control.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/runtime_class.h"

// Holds one caption with the settings of its text type or of a custom control. The fields are a
// union in spirit: a fill sets one group, and the getters of the other groups return their
// defaults.
class CQVXHvnControlCaptionDef;
class CQVXHvnFormDef;

class CQVXSpcDocHvnControlCapt : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnControlCapt, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnControlCapt();
    ~CQVXSpcDocHvnControlCapt() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetControlCaptInfo(const CQVXHvnControlCaptionDef* def);
    void SetFormControlCaptInfo(const CQVXHvnFormDef* form);

    // Either pointer may be null when the caller wants just one of the values.
    void GetControlCaptInfo(std::string* caption, unsigned int* textType) const;
    std::string GetControlPicture() const { return m_strPicture; }
    std::string GetControlCoin() const { return m_strCurrency; }
    // Filled for text type 1 only, so a 0 here can also mean that the entry is of another type.
    int GetControlPoint() const { return m_nDecimalPointFlag; }
    int GetControlBlankDel() const { return m_nBlankDelete; }
    int GetControlDateType() const { return m_nDateType; }
    int GetControlCurrentDate() const { return m_nCurrentDate; }
    // Empty unless the definition had its custom flag equal to 1.
    std::string GetControlProgID() const { return m_strProgID; }
    std::string GetControlDesc() const { return m_strDescription; }

private:
    std::string m_strCaption;
    // The default lies outside the types 1 and 2 that SetControlCaptInfo tests, so an entry
    // without a type differs from both.
    uint32_t m_nTextType = 0xFFFFFFFFu;
    std::string m_strPicture;
    std::string m_strCurrency;
    int32_t m_nDecimalPointFlag = 0;
    int32_t m_nBlankDelete = 0;
    int32_t m_nDateType = 0;
    int32_t m_nCurrentDate = 0;
    std::string m_strProgID;
    std::string m_strDescription;
};
