// Title, decoration and font settings with the name options: the body the
// design and list common options share (not a stored class of its own).
#pragma once

#include <memory>

#include "sysstore/CQVXOutOpName.h"

class CQVXOutOpTitleCommon : public CQVXSmfObject {
    QVX_SMF_FIELD(uint8_t, TitleFlag)
    QVX_SMF_FIELD(uint8_t, DecorateFlag)
    QVX_SMF_STRING(DocFont)

public:
    CQVXOutOpName* GetOutOpName() {
        Ok();
        return m_pOutOpName.get();
    }
    void Serialize(platform::archive::Archive& ar) override;

protected:
    CQVXOutOpTitleCommon();
    CQVXOutOpTitleCommon(const CQVXOutOpTitleCommon& other);
    CQVXOutOpTitleCommon& operator=(const CQVXOutOpTitleCommon& other);

private:
    std::unique_ptr<CQVXOutOpName> m_pOutOpName;
};
