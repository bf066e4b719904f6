// The default table look of the Word and Excel writers, read from their
// templates or from the per-user registry copy kept under these field names.
#pragma once

#include <cstdint>
#include <string>

struct QVXDefSettings {
    int32_t TitleTextureColor = 0;
    int32_t TitleTextureColorIndex = 0;  // Word: TitleTextureBgColorIndex
    int32_t TitleTexturePattern = 0;
    int32_t TitleTexturePatternColor = 0;
    int32_t TitleTexturePatternColorIndex = 0;  // Word: TitleTextureFgColorIndex
    int32_t LineTextureColor = 0;
    int32_t LineTextureColorIndex = 0;
    int32_t LineTexturePattern = 0;
    int32_t LineTexturePatternColor = 0;
    int32_t LineTexturePatternColorIndex = 0;
    int32_t OutsideLineStyle = 0;
    int32_t OutsideLineWidth = 0;
    int32_t OutsideLineVisible = 0;
    int32_t InsideLineStyle = 0;
    int32_t InsideLineWidth = 0;
    int32_t InsideLineVisible = 0;
    int32_t OutputFontBold = 0;
    int32_t OutputFontItalic = 0;
    float OutputFontSize = 0;
    std::string OutputFontName;
    int32_t ImageFontBold = 0;
    int32_t ImageFontItalic = 0;
    float ImageFontSize = 0;
    std::string ImageFontName;

    bool operator==(const QVXDefSettings&) const = default;
};
