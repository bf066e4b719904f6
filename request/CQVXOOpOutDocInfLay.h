// Settings of the screen and report layout documents (310010, 410010).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXOOpOutDocInf.h"

class CQVXOOpOutDocInfLay : public CQVXOOpOutDocInf {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfLay, CQVXOOpOutDocInf, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfLay() = default;
    CQVXOOpOutDocInfLay(const CQVXOOpOutDocInfLay&) = default;
    CQVXOOpOutDocInfLay& operator=(const CQVXOOpOutDocInfLay&) = default;

    // Overlay folders.
    const CQVXStringArray& GetOvLayFolder() const { return m_ovLayFolder; }
    void SetOvLayFolder(const CQVXStringArray& v) { m_ovLayFolder = v; }
    // Overlay extension.
    std::string GetOvLayExtension() const { return m_strOvLayExtension; }
    void SetOvLayExtension(const std::string& v) { m_strOvLayExtension = v; }
    // The built-in media file.
    std::string GetMediaFile() const { return m_strMediaFile; }
    void SetMediaFile(const std::string& v) { m_strMediaFile = v; }
    // Draw the layout image in edited format.
    int32_t IsEditedImage() const { return m_bEditedImage; }
    void SetEditedImage(int32_t v) { m_bEditedImage = v; }

    bool operator==(const CQVXOOpOutDocInfLay& other) const;
    void CopyItem(const CQVXOOpOutDocInf* source) override;
    bool CompareItem(const CQVXOOpOutDocInf& other) const override;

    // Own schema and fields, then the class tag and the base part.
    void Serialize(platform::archive::Archive& ar) override;

private:
    CQVXStringArray m_ovLayFolder;
    std::string m_strOvLayExtension;
    std::string m_strMediaFile;
    int32_t m_bEditedImage = 0;
};
