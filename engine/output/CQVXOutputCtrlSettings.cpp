// The output controller's default settings: the Word and Excel table look,
// read from the template when it is newer than the per-user registry copy,
// and the HTML page frame.
#include <chrono>
#include <ctime>

#include "engine/control/QVXEngineStrings.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "engine/output/QVXExcelWriter.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/files.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/QVXDefSettings.h"

namespace {

// Finds the Word, Excel and HTML templates and hands their settings to the matching output writer.
// For Word and Excel the template's change time is compared with the time stored beside the
// registry copy: an older copy is replaced by what the writer reads from the template, otherwise
// the registry values go straight to the writer. Word splits this into a mode and one method for
// each source, Excel does it in one method, and HTML reads its template at each call. Without a
// template none of the three setters applies anything, even if the registry holds a look.
constexpr uint32_t kFontNameBuffer = 260;

// Seconds since 1970 of the file's last change; false when it cannot be read.
bool GetModifiedSeconds(const std::string& path, int64_t& seconds) {
    // A time that cannot be read leaves seconds untouched, and both callers then apply no
    // settings.
    std::optional<platform::fs::FileTime> time = platform::fs::GetModifiedTime(path);
    if (!time) return false;
    // duration_cast cuts off the fraction, so 1000.9 seconds become 1000, the same resolution as
    // the stored time.
    seconds = std::chrono::duration_cast<std::chrono::seconds>(time->time_since_epoch()).count();
    return true;
}

int64_t StoredTime(uint32_t key) {
    // Going through uint32_t keeps a value with the top bit set positive: 2147483648 stays a late
    // time instead of turning negative. A missing value gives 0, so a template with a change time
    // above 0 counts as newer.
    return static_cast<int64_t>(static_cast<uint32_t>(GetRegIntData(key, "Time", 0)));
}

float ReadSize(uint32_t key, const char* name, int fallback) {
    return static_cast<float>(static_cast<uint32_t>(GetRegIntData(key, name, fallback)));
}

// The fallback is an engine string looked up by its id, so the default font name is not fixed in
// this code.
std::string ReadName(uint32_t key, const char* name, int defaultId) {
    return GetRegStrData(key, name, QVXEngineString(defaultId), kFontNameBuffer);
}

// The look is stored with the low 32 bits of the current time, its values
// as DWORDs (sizes in whole points), all of it in one change of the registry.
QVXRegData StoreTime() {
    // This is the moment of storing, not the template's change time, so a template counts as newer
    // only when it is changed after the last store.
    return static_cast<uint32_t>(std::time(nullptr));
}
QVXRegData Dword(int32_t value) {
    // The cast keeps the bits of a negative value: -4105 is stored as 4294963191 and is -4105
    // again once taken as a 32-bit int.
    return static_cast<uint32_t>(value);
}
QVXRegData Size(float points) {
    // The fraction is cut off, not rounded: 10.75 is stored as 10. The call that reads the
    // template still gives the writer the full value; later calls, which read the registry, give
    // it 10.
    return static_cast<uint32_t>(static_cast<int32_t>(points));
}

}  // namespace

// Looks in the product's Template folder first and in Default second, so a file in Template hides
// one of the same name in Default. Returns an empty string when the product folder is unknown or
// neither folder has the file.
std::string CQVXOutputCtrl::FindTemplate(const char* fileName) const {
    std::string folder, product;
    if (!GetProductDirectory(folder)) return {};
    AddLastSeparator(folder, product, true);
    for (const char* sub : {"Template", "Default"}) {
        std::string path = platform::fs::ResolveCaseInsensitive(product + sub + "/" + fileName);
        if (IsFileExist(path)) return path;
    }
    return {};
}

// On failure both path and m_strTemplateFileName keep their former values; they change only
// together, once a template was found.
int CQVXOutputCtrl::SetTemplateFileName(std::string& path) {
    std::string found = FindTemplate("WORD_DEFAULT.DOT");
    if (found.empty()) return 0;
    path = found;
    m_strTemplateFileName = found;
    return 1;
}

// Returns 0 when there is no usable template, 1 when the template must be read and 2 when the
// registry copy is current.
int CQVXOutputCtrl::GetWordDefaltSettingMode() {
    std::string path;
    int64_t modified = 0;
    if (!SetTemplateFileName(path) || !GetModifiedSeconds(path, modified)) return 0;
    int64_t stored = 0;
    GetRegWordDefaultSettings(&stored, nullptr);
    // Equal times count as current. With a template changed at 1000, a stored 999 gives 1, while
    // 1000 or 1001 gives 2.
    return stored < modified ? 1 : 2;
}

// Reads the template through the writer, stores the result and only then applies it. If reading or
// storing fails, SetDefaultSettings is not called.
int CQVXOutputCtrl::GetWordDefaultSettingTemplate(CQVXOutputWordProc* writer) {
    std::string path;
    if (!writer || !SetTemplateFileName(path)) return 0;
    QVXDefSettings look;
    // Filling the look from the registry first means the writer starts from a complete set of
    // values rather than from a blank structure.
    GetRegWordDefaultSettings(nullptr, &look);
    if (!writer->GetDefaultSettings(path, look) || !SetRegWordDefaultSettings(&look)) return 0;
    writer->SetDefaultSettings(look);
    return 1;
}

// Applies the registry copy without opening the template. Values missing from the registry arrive
// as the defaults of GetRegWordDefaultSettings.
int CQVXOutputCtrl::GetWordDefaultSettingRegistry(CQVXOutputWordProc* writer) {
    if (!writer) return 0;
    QVXDefSettings look;
    GetRegWordDefaultSettings(nullptr, &look);
    writer->SetDefaultSettings(look);
    return 1;
}

int CQVXOutputCtrl::SetWordDefaultSetting(CQVXOutputProc* writer) {
    // The cast yields null for a null writer as well as for one of another kind, so both end in 0
    // here.
    auto* word = dynamic_cast<CQVXOutputWordProc*>(writer);
    if (!word) return 0;
    switch (GetWordDefaltSettingMode()) {
        case 1: GetWordDefaultSettingTemplate(word); return 1;
        case 2: GetWordDefaultSettingRegistry(word); return 1;
        default: return 0;
    }
}

// Does for Excel in one pass what Word spreads over the mode and its two source methods. The
// template is located first, because without it the registry copy is not used either.
int CQVXOutputCtrl::SetExcelDefaultSetting(CQVXOutputProc* writer) {
    auto* excel = dynamic_cast<CQVXOutputExcelProc*>(writer);
    if (!excel) return 0;
    const std::string path = FindTemplate("EXCEL_DEFAULT.XLT");
    int64_t modified = 0;
    if (path.empty() || !GetModifiedSeconds(path, modified)) return 0;
    int64_t stored = 0;
    QVXDefSettings look;
    // Time and look come from one call, so the look is already complete if the copy turns out to
    // be current.
    GetRegExcelDefaultSettings(&stored, &look);
    if (stored < modified) {
        // The new look is stored before it is applied; a failure of either step leaves the writer
        // as it was.
        if (!excel->GetDefaultSettings(path, look) || !SetRegExcelDefaultSettings(&look)) return 0;
    }
    excel->SetDefaultSettings(look);
    return 1;
}

// HTML has no registry copy and no time comparison: the template is read again at each call, so a
// change to it takes effect with the next one.
int CQVXOutputCtrl::SetHtmlDefaultSetting(CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html) return 0;
    const std::string path = FindTemplate("BASE_TAG.HTML");
    if (path.empty()) return 0;
    html->ReadTAGData(path);
    return 1;
}

// Either pointer may be null, and its part is then skipped: the mode check asks for the time
// alone, the two source methods for the look alone. Each missing value falls back to the default
// given here, so a user without a stored copy still gets a full look.
int CQVXOutputCtrl::GetRegWordDefaultSettings(int64_t* storedAt, QVXDefSettings* look) {
    const uint32_t key = REGKEY_WORD_INIT;
    if (storedAt) *storedAt = StoredTime(key);
    if (look) {
        look->TitleTexturePattern = GetRegIntData(key, "TitleTexturePattern", 200);
        // The registry names differ from the field names here: Fg belongs to the pattern colour
        // index, Bg to the texture colour index. SetRegWordDefaultSettings uses the same pairing
        // and must change with it.
        look->TitleTexturePatternColorIndex = GetRegIntData(key, "TitleTextureFgColorIndex", 0);
        look->TitleTextureColorIndex = GetRegIntData(key, "TitleTextureBgColorIndex", 8);
        look->OutsideLineStyle = GetRegIntData(key, "OutsideLineStyle", 1);
        look->OutsideLineWidth = GetRegIntData(key, "OutsideLineWidth", 8);
        look->OutsideLineVisible = GetRegIntData(key, "OutsideLineVisible", 1);
        look->InsideLineStyle = GetRegIntData(key, "InsideLineStyle", 1);
        look->InsideLineWidth = GetRegIntData(key, "InsideLineWidth", 4);
        look->InsideLineVisible = GetRegIntData(key, "InsideLineVisible", 1);
        look->OutputFontBold = GetRegIntData(key, "OutputFontBold", 0);
        look->OutputFontItalic = GetRegIntData(key, "OutputFontItalic", 0);
        look->OutputFontSize = ReadSize(key, "OutputFontSize", 9);
        look->OutputFontName = ReadName(key, "OutputFontName", IDS_QVX_OUTPUT_FONT);
        look->ImageFontBold = GetRegIntData(key, "ImageFontBold", 0);
        look->ImageFontItalic = GetRegIntData(key, "ImageFontItalic", 0);
        look->ImageFontSize = ReadSize(key, "ImageFontSize", 9);
        look->ImageFontName = ReadName(key, "ImageFontName", IDS_QVX_IMAGE_FONT);
    }
    return 1;
}

// Works like the Word reader, but with a different set of values: the line visibility and image
// font fields are not read and keep what the caller's structure held.
int CQVXOutputCtrl::GetRegExcelDefaultSettings(int64_t* storedAt, QVXDefSettings* look) {
    const uint32_t key = REGKEY_EXCEL_INIT;
    if (storedAt) *storedAt = StoredTime(key);
    if (look) {
        look->TitleTextureColor = GetRegIntData(key, "TitleTextureColor", 16777215);
        look->TitleTextureColorIndex = GetRegIntData(key, "TitleTextureColorIndex", -4105);
        look->TitleTexturePattern = GetRegIntData(key, "TitleTexturePattern", 17);
        look->TitleTexturePatternColor = GetRegIntData(key, "TitleTexturePatternColor", 16777215);
        look->TitleTexturePatternColorIndex = GetRegIntData(key, "TitleTexturePatternColorIndex", -4105);
        look->LineTextureColor = GetRegIntData(key, "LineTextureColor", 16777215);
        look->LineTextureColorIndex = GetRegIntData(key, "LineTextureColorIndex", -4105);
        look->LineTexturePattern = GetRegIntData(key, "LineTexturePattern", 17);
        look->LineTexturePatternColor = GetRegIntData(key, "LineTexturePatternColor", 16777215);
        look->LineTexturePatternColorIndex = GetRegIntData(key, "LineTexturePatternColorIndex", -4105);
        look->OutsideLineStyle = GetRegIntData(key, "OutsideLineStyle", 0);
        look->OutsideLineWidth = GetRegIntData(key, "OutsideLineWidth", 2);
        look->InsideLineStyle = GetRegIntData(key, "InsideLineStyle", 0);
        look->InsideLineWidth = GetRegIntData(key, "InsideLineWidth", 2);
        look->OutputFontBold = GetRegIntData(key, "OutputFontBold", 0);
        look->OutputFontItalic = GetRegIntData(key, "OutputFontItalic", 0);
        look->OutputFontSize = ReadSize(key, "OutputFontSize", 9);
        look->OutputFontName = ReadName(key, "OutputFontName", IDS_QVX_OUTPUT_FONT);
    }
    return 1;
}

int CQVXOutputCtrl::SetRegWordDefaultSettings(QVXDefSettings* look) {
    if (!look) return 0;
    // Time and values go in one call because Time vouches for the rest: a new time beside old
    // values would make the next comparison choose the registry and pass over the template. Each
    // name must match the one GetRegWordDefaultSettings reads, or that value falls back to its
    // default.
    return SetRegValues(REGKEY_WORD_INIT,
                        {{"Time", StoreTime()},
                         {"TitleTexturePattern", Dword(look->TitleTexturePattern)},
                         {"TitleTextureFgColorIndex", Dword(look->TitleTexturePatternColorIndex)},
                         {"TitleTextureBgColorIndex", Dword(look->TitleTextureColorIndex)},
                         {"OutsideLineStyle", Dword(look->OutsideLineStyle)},
                         {"OutsideLineWidth", Dword(look->OutsideLineWidth)},
                         {"OutsideLineVisible", Dword(look->OutsideLineVisible)},
                         {"InsideLineStyle", Dword(look->InsideLineStyle)},
                         {"InsideLineWidth", Dword(look->InsideLineWidth)},
                         {"InsideLineVisible", Dword(look->InsideLineVisible)},
                         {"OutputFontBold", Dword(look->OutputFontBold)},
                         {"OutputFontItalic", Dword(look->OutputFontItalic)},
                         {"OutputFontSize", Size(look->OutputFontSize)},
                         {"OutputFontName", look->OutputFontName},
                         {"ImageFontBold", Dword(look->ImageFontBold)},
                         {"ImageFontItalic", Dword(look->ImageFontItalic)},
                         {"ImageFontSize", Size(look->ImageFontSize)},
                         {"ImageFontName", look->ImageFontName}})
               ? 1
               : 0;
}

int CQVXOutputCtrl::SetRegExcelDefaultSettings(QVXDefSettings* look) {
    if (!look) return 0;
    // The names here pair with those in GetRegExcelDefaultSettings; a value added to one list
    // needs its partner in the other.
    return SetRegValues(REGKEY_EXCEL_INIT,
                        {{"Time", StoreTime()},
                         {"TitleTextureColor", Dword(look->TitleTextureColor)},
                         {"TitleTextureColorIndex", Dword(look->TitleTextureColorIndex)},
                         {"TitleTexturePattern", Dword(look->TitleTexturePattern)},
                         {"TitleTexturePatternColor", Dword(look->TitleTexturePatternColor)},
                         {"TitleTexturePatternColorIndex", Dword(look->TitleTexturePatternColorIndex)},
                         {"LineTextureColor", Dword(look->LineTextureColor)},
                         {"LineTextureColorIndex", Dword(look->LineTextureColorIndex)},
                         {"LineTexturePattern", Dword(look->LineTexturePattern)},
                         {"LineTexturePatternColor", Dword(look->LineTexturePatternColor)},
                         {"LineTexturePatternColorIndex", Dword(look->LineTexturePatternColorIndex)},
                         {"OutsideLineStyle", Dword(look->OutsideLineStyle)},
                         {"OutsideLineWidth", Dword(look->OutsideLineWidth)},
                         {"InsideLineStyle", Dword(look->InsideLineStyle)},
                         {"InsideLineWidth", Dword(look->InsideLineWidth)},
                         {"OutputFontBold", Dword(look->OutputFontBold)},
                         {"OutputFontItalic", Dword(look->OutputFontItalic)},
                         {"OutputFontSize", Size(look->OutputFontSize)},
                         {"OutputFontName", look->OutputFontName}})
               ? 1
               : 0;
}
