// Settings of the screen and report layout documents (310010, 410010): copy, comparison and archive layout.
#include "request/CQVXOOpOutDocInfLay.h"

#include "request/QVXRequestArchive.h"

// Compares, copies and archives the overlay and image settings on top of the base part; two
// objects are equal only if folders, extension, media file, flag and base all match.
bool CQVXOOpOutDocInfLay::operator==(const CQVXOOpOutDocInfLay& o) const {
    return CQVXOOpOutDocInf::operator==(o) && m_ovLayFolder == o.m_ovLayFolder &&
           m_strOvLayExtension == o.m_strOvLayExtension && m_strMediaFile == o.m_strMediaFile &&
           m_bEditedImage == o.m_bEditedImage;
}

void CQVXOOpOutDocInfLay::CopyItem(const CQVXOOpOutDocInf* source) {
    CopyItemOf(*this, source);
}

bool CQVXOOpOutDocInfLay::CompareItem(const CQVXOOpOutDocInf& other) const {
    return CompareItemOf(*this, other);
}

void CQVXOOpOutDocInfLay::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        m_ovLayFolder.Serialize(ar);
        ar << m_strOvLayExtension;
        ar << m_strMediaFile;
        ar << m_bEditedImage;
    } else {
        QVXReadSchema(ar, {1});
        // The folder list takes the archive's direction itself, so the call is the same as when
        // storing; it must stay between the schema and the extension.
        m_ovLayFolder.Serialize(ar);
        ar >> m_strOvLayExtension;
        ar >> m_strMediaFile;
        ar >> m_bEditedImage;
    }
    SerializeBase(ar);
}
