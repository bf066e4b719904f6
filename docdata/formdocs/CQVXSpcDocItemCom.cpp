// The item elements and their archive forms.
#include "docdata/formdocs/CQVXSpcDocItemCom.h"

namespace {

// Fills the item elements from the layout's item records and moves them to and from an archive. A
// derived Serialize runs the base element's first and then its own version step and fields, so the
// common part lies ahead of the part for the kind. One list of statements serves both storing and
// loading, which makes its order the stored format. Doubles pass one at a time through a small
// helper that asks the archive for the direction. The Copy methods overwrite members straight from
// a record and leave AliasName alone.
void Field(platform::archive::Archive& ar, double& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

}  // namespace

CQVXSpcDocItemCom::CQVXSpcDocItemCom() = default;
CQVXSpcDocItemCom::~CQVXSpcDocItemCom() = default;

void CQVXSpcDocItemCom::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    // The order of this list is the order in the archive, so moving or dropping a field would
    // shift every value read after it. AliasName is stored too, so an alias set through the
    // document outlives a store and load.
    QVXSerializeFields(ar, Level, ItemName, ItemComment, PosColumn, PosLine, AttrType, Digits, Scale, Repeat,
                       Detail, AliasName);
}

CQVXSpcDocItemComDisp::CQVXSpcDocItemComDisp() = default;
CQVXSpcDocItemComDisp::~CQVXSpcDocItemComDisp() = default;

void CQVXSpcDocItemComDisp::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemCom::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, IoKind, Brightness, Reverse, Blink, BackColor, ItemColor);
}

// Codes are taken over as they are; the text for them is chosen only when the summary table is
// built.
void CQVXSpcDocItemComDisp::Copy(const tagQVXDISPITEMINFO& r) {
    Level = r.kind;
    ItemName = r.itemName;
    ItemComment = r.itemComment;
    PosColumn = r.column;
    PosLine = r.line;
    AttrType = r.attrClass;
    Digits = r.length;
    Scale = r.fraction;
    Repeat = r.repeatCount;
    Detail = r.attrText;
    IoKind = r.ioClass;
    Brightness = r.intensity;
    Reverse = r.attrBit8;
    Blink = r.attrBit9;
    BackColor = r.color;
    ItemColor = r.color2;
}

CQVXSpcDocItemComForms::CQVXSpcDocItemComForms() = default;
CQVXSpcDocItemComForms::~CQVXSpcDocItemComForms() = default;

void CQVXSpcDocItemComForms::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemCom::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, WesternSize, JapaneseSize, WesternPitch, JapanesePitch, WesternFace, JapaneseFace,
                       Decoration, PrintDirection);
}

void CQVXSpcDocItemComForms::Copy(const tagQVXFORMSITEMINFO& r) {
    Level = r.level;
    ItemName = r.itemName;
    ItemComment = r.itemComment;
    PosColumn = r.column;
    PosLine = r.line;
    AttrType = r.attrClass;
    // Digits has 16 bits and 0xFFFF is its unset mark, so lengths from 0 to 65534 come through as
    // numbers.
    Digits = uint16_t(r.length);
    Scale = r.fraction;
    Repeat = uint16_t(r.repeatCount);
    Detail = r.attrText;
    WesternSize = r.westernSize;
    JapaneseSize = r.japaneseSize;
    WesternPitch = r.westernPitch;
    JapanesePitch = r.japanesePitch;
    WesternFace = r.westernFont;
    JapaneseFace = r.japaneseFont;
    Decoration = r.decoration;
    PrintDirection = r.writing;
}

CQVXSpcDocItemComQuillets::CQVXSpcDocItemComQuillets() = default;
CQVXSpcDocItemComQuillets::~CQVXSpcDocItemComQuillets() = default;

void CQVXSpcDocItemComQuillets::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemCom::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    // The doubles sit between the other fields in declaration order. Gathering them into one block
    // would change the stored layout.
    Field(ar, PosVert);
    Field(ar, PosHorz);
    Field(ar, ExtentVert);
    Field(ar, ExtentHorz);
    Field(ar, AreaLength);
    QVXSerializeFields(ar, RepeatDirection, RepeatCountVert, RepeatCountHorz);
    Field(ar, RepeatPitchVert);
    Field(ar, RepeatPitchHorz);
    QVXSerializeFields(ar, JapaneseFont, WesternFont, FontStyle);
    Field(ar, FontSize);
    QVXSerializeFields(ar, FontColor, ColorRed, ColorGreen, ColorBlue, HorzScale);
    Field(ar, JapanesePitchCpi);
    Field(ar, WesternPitchCpi);
    QVXSerializeFields(ar, Underline, OcrB);
}

// ItemComment, PosColumn, PosLine and Repeat are not written here, so in a fresh element they keep
// their unset values. Position and repeats of this kind live in its own members instead.
void CQVXSpcDocItemComQuillets::Copy(const tagQVXQUILLETSITEMINFO& r) {
    Level = r.level;
    ItemName = r.itemName;
    PosVert = r.posVert;
    PosHorz = r.posHorz;
    ExtentVert = r.extentVert;
    ExtentHorz = r.extentHorz;
    AreaLength = r.areaLength;
    AttrType = r.attrClass;
    Digits = uint16_t(r.length);
    Scale = r.fraction;
    RepeatDirection = r.repeatDirection;
    // As with Digits, a count of 0xFFFF would read as unset in the repeat text.
    RepeatCountVert = uint16_t(r.repeatCountVert);
    RepeatCountHorz = uint16_t(r.repeatCountHorz);
    RepeatPitchVert = r.repeatPitchVert;
    RepeatPitchHorz = r.repeatPitchHorz;
    JapaneseFont = r.japaneseFontName;
    WesternFont = r.westernFontName;
    FontStyle = r.fontStyle;
    FontSize = r.fontSize;
    FontColor = r.fontColor;
    ColorRed = r.colorRed;
    ColorGreen = r.colorGreen;
    ColorBlue = r.colorBlue;
    HorzScale = r.horzScale;
    JapanesePitchCpi = r.japanesePitchCpi;
    WesternPitchCpi = r.westernPitchCpi;
    Underline = r.underline;
    OcrB = r.ocrB;
    Detail = r.attrText;
}
