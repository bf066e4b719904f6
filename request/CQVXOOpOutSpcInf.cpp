// Specification settings: comparison and archive layout (schema 1).
#include "request/CQVXOOpOutSpcInf.h"

#include "request/QVXRequestArchive.h"

// Compares and archives the specification settings: schema 1, then six fields in one fixed order,
// and equality covers the same six, with the font name compared exactly, including case.
bool CQVXOOpOutSpcInf::operator==(const CQVXOOpOutSpcInf& o) const {
    return m_byOutputType == o.m_byOutputType && m_byFileNameOp == o.m_byFileNameOp &&
           m_byCopyNameOp == o.m_byCopyNameOp && m_byDataItemStyle == o.m_byDataItemStyle &&
           m_strImageFontname == o.m_strImageFontname && m_bTitleTexture == o.m_bTitleTexture;
}

void CQVXOOpOutSpcInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_byOutputType << m_byFileNameOp << m_byCopyNameOp << m_byDataItemStyle
           << m_strImageFontname << m_bTitleTexture;
        return;
    }
    QVXReadSchema(ar, {1});
    // The font name sits before the title flag here, as it does when storing.
    ar >> m_byOutputType >> m_byFileNameOp >> m_byCopyNameOp >> m_byDataItemStyle >> m_strImageFontname >>
        m_bTitleTexture;
}
