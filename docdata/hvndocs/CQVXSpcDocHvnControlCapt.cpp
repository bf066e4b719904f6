// One caption entry of a GUI-COBOL control.
#include "docdata/hvndocs/CQVXSpcDocHvnControlCapt.h"

#include "guiproj/CQVXHvnControlCaptionDef.h"
#include "guiproj/CQVXHvnFormDef.h"

// Takes from a caption definition only the settings that fit its kind and archives them with the
// rest left at their defaults. The custom flag is looked at first, then the text type.
CQVXSpcDocHvnControlCapt::CQVXSpcDocHvnControlCapt() = default;
CQVXSpcDocHvnControlCapt::~CQVXSpcDocHvnControlCapt() = default;

void CQVXSpcDocHvnControlCapt::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    QVXSerializeFields(ar, m_strCaption, m_nTextType, m_strPicture, m_strCurrency, m_nDecimalPointFlag,
                       m_nBlankDelete, m_nDateType, m_nCurrentDate, m_strProgID, m_strDescription);
}

void CQVXSpcDocHvnControlCapt::SetControlCaptInfo(const CQVXHvnControlCaptionDef* def) {
    if (!def) return;
    m_strCaption = def->GetCaption();
    m_nTextType = static_cast<uint32_t>(def->GetTextType());
    // A custom control keeps caption, text type, ProgID and note; the return skips the edit
    // settings even when the text type is 1 or 2.
    if (def->GetCustomFlg() == 1) {
        m_strProgID = def->GetProgID();
        m_strDescription = def->GetNote();
        return;
    }
    if (m_nTextType == 1) {
        m_strPicture = def->GetPicture();
        char coin = def->GetCoin();
        // A zero character means no currency sign and has to become an empty string, not a string
        // holding one NUL.
        m_strCurrency = coin ? std::string(1, coin) : std::string();
        m_nDecimalPointFlag = def->GetPoint();
        m_nBlankDelete = def->GetBlankDel();
    } else if (m_nTextType == 2) {
        m_nDateType = def->GetDateType();
        m_nCurrentDate = def->GetCurrentDate();
    }
}

void CQVXSpcDocHvnControlCapt::SetFormControlCaptInfo(const CQVXHvnFormDef* form) {
    // Only the caption is set, so the text type of a form's entry stays at 0xFFFFFFFF.
    if (form) m_strCaption = form->GetCaption();
}

void CQVXSpcDocHvnControlCapt::GetControlCaptInfo(std::string* caption, unsigned int* textType) const {
    if (caption) *caption = m_strCaption;
    if (textType) *textType = m_nTextType;
}
