// The form control: loading a definition through the reader, the result
// codes, classification, common information, options and the image's
// name directory and references.
#include "docdata/formctrl/CQVXFormCtrl.h"

#include <cstring>

#include "platform/text/sjis.h"

namespace {

constexpr char kHalfSubst[] = "?";
constexpr char kFullSubst[] = "\x81\x48";

// The reader's failures that mean a definition file it cannot use.
bool IsUnusableFile(int rc) {
    // Codes that MapReaderResult turns into 20. A code with a result of its own, such as -202 (21)
    // or -251 (11), is left out here, because MapReaderResult asks this list only from its default
    // branch.
    switch (rc) {
        case -201:
        case -203:
        case -204:
        case -206:
        case -207:
        case -208:
        case -209:
        case -211:
        case -212:
        case -216:
        case -217:
        case -222:
        case -223:
        case -224:
        case -225:
        case -227: return true;
        default: return false;
    }
}

// Narrows the reader's many codes to the few results FormConvert returns. A code with neither a
// case here nor a place in IsUnusableFile gives 31: -207 becomes 20, -401 becomes 31.
int MapReaderResult(int rc) {
    switch (rc) {
        case -904: return 22;
        case -903: return 30;
        case -255: return 14;
        case -254: return 13;
        case -253: return 12;
        case -252:
        case -251: return 11;
        case -202: return 21;
        default: return IsUnusableFile(rc) ? 20 : 31;
    }
}

// Whether the file's extension is one of the list's entries (blank, comma,
// semicolon or quote separated; a leading "*." or "." is ignored).
bool IsUtf32Extension(const std::string& path, const std::string& list) {
    // The last dot counts only when it stands after the last slash, so "/a.b/file" has no
    // extension. A name that ends in a dot has none either.
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    if (ext.empty()) return false;
    // Each round takes the text up to the next separator and steps over that one separator. Two
    // separators in a row, as in "*.abc; .def", give an empty entry, which the test below passes
    // over. A lone "*" is no wildcard: it matches only an extension spelled "*".
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(" \t,;\"", at);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(at, end - at);
        if (entry.rfind("*.", 0) == 0)
            entry.erase(0, 2);
        else if (entry.rfind('.', 0) == 0)
            entry.erase(0, 1);
        if (!entry.empty() && platform::text::EqualsNoCase(entry, ext)) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

// Loads nothing: CreateDll has to succeed before FormConvert can call the reader. Until a
// definition is read, m_pHeader is null and the classification methods report failure.
CQVXFormCtrl::CQVXFormCtrl()
    : m_MemoryPB{},
      m_SectionArea{},
      m_SecondArea{},
      m_CodeSystem(0),
      m_nPrintAvailable(0),
      m_pHeader(nullptr),
      m_nItemOption(1),
      m_bUtf32(false),
      m_pSecPtr(nullptr) {}

// Unloads both libraries but does not call FreeFormConvert. A caller that wants the reader to take
// back a loaded definition must do that earlier, while the reader is still present.
CQVXFormCtrl::~CQVXFormCtrl() {
    m_FormAPI.UnLoad();
    m_TolpAPI.UnLoad();
}

// Only the definition reader is required. Without the print runtime the result is still 1, and
// m_nPrintAvailable records that it is absent.
int CQVXFormCtrl::CreateDll() {
    if (!m_FormAPI.Load()) return 0;
    // The address rule of the reader's converted image comes with the reader.
    m_pSecPtr = nullptr;
    // The pointer was cleared first so that one from an earlier load cannot survive. It stays null
    // when the reader gives no instance, and Image then passes on that null.
    if (HINSTANCE module = m_FormAPI.GetInstance())
        m_pSecPtr = module->GetProc<CQVXFormImage::SecPtrFn>("fcrsecptr");
    m_nPrintAvailable = m_TolpAPI.Load() ? 1 : 0;
    return 1;
}

// Returns 1 for a usable definition, otherwise a result code. Results 10 and 11 can also come
// after a successful read; m_pHeader then stays set and GetReaderCode gives 0, so a set header
// does not by itself mean that the result was 1.
int CQVXFormCtrl::FormConvert(const std::string& path, const std::string& utf32Extensions) {
    tagINMEDPB input{};
    tagMSGPB message{};
    // The records of the previous definition are overwritten here without a call to the reader, so
    // FreeFormConvert belongs before a second load. Clearing m_pHeader early makes GetDefClass and
    // GetDefCommonInfo refuse after a failed read.
    m_MemoryPB = tagMEMORYPB{};
    for (tagMEDSECT& s : m_SectionArea) s = tagMEDSECT{};
    for (tagMEDBLOCK& b : m_SecondArea) b = tagMEDBLOCK{};
    m_pHeader = nullptr;

    m_strDefPath = path;
    input.name = m_strDefPath.data();
    input.halfSubst = kHalfSubst;
    input.fullSubst = kFullSubst;
    input.rawSection25 = 1;
    input.rawSection26 = 1;
    input.targetCode = 4;
    input.readMode = 0;
    input.openMode = 1;
    input.targetFamily = 2;
    m_bUtf32 = IsUtf32Extension(path, utf32Extensions);
    input.flags = m_bUtf32 ? 8 : 0;

    m_MemoryPB.buildTables = 1;
    m_MemoryPB.addressMode = 1;
    m_MemoryPB.releaseMode = 2;
    // The reader fills arrays that are members of this object, so its results outlast the call.
    // m_MemoryPB keeps pointing at them until FreeFormConvert passes it back; a copied object
    // would still point at the arrays of the first.
    m_MemoryPB.sections = m_SectionArea;
    m_MemoryPB.blocks = m_SecondArea;
    message.quiet = 1;

    int rc = m_FormAPI.fcrmain(&input, &m_MemoryPB, &message, 1);
    // The reader may have pointed the name at a buffer of its own.
    input.name = nullptr;
    // Only negative values are failures; zero and positive results are both kept as 0.
    m_nReaderCode = rc < 0 ? rc : 0;
    if (rc < 0) return MapReaderResult(rc);
    // The section entry at FCR_READ_SECTS holds the header's address. Image starts its section
    // table at the same entry, so the two must change together.
    m_pHeader = m_SectionArea[FCR_READ_SECTS].address;
    m_CodeSystem = input.sourceCode;
    if (!m_pHeader) return 31;
    if (m_pHeader[28] & 0x20) return 10;
    if (input.level == 16 || input.level == 17) return 11;
    return 1;
}

// The order of the tests decides: the class 3 marks win over bit 0x80 of byte 28. With byte 12 at
// 0x1C the low half is 0x0C, so the class is 3 whatever byte 28 holds.
int CQVXFormCtrl::GetDefClass() const {
    if (!m_pHeader) return -1;
    if ((m_pHeader[13] & 0x80) || (m_pHeader[12] & 0x0F) == 0x0C) return 3;
    if (m_pHeader[28] & 0x80) return 2;
    return 1;
}

// A result of 0 does not mean an untouched record: once the reset is done, the path, name and kind
// filled before the failing check remain in it.
int CQVXFormCtrl::GetDefCommonInfo(tagQVXCOMMONINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXCOMMONINFO(info);
    if (m_strDefPath.empty()) return 0;
    info->path = m_strDefPath;
    CQVXFormImage img = Image();
    try {
        // The result is not tested, because a definition without a title is accepted and its name
        // stays as the reset left it. Only a damaged name directory, raised as Bad, ends the call.
        FirstName(img, 0, info->name);
    } catch (const CQVXFormImage::Bad&) {
        return 0;
    }
    uint8_t kind = img.HB(13);
    if (GetDefClass() == 3) {
        // For class 3 the upper half of the byte is dropped, since bit 0x80 there is one of the
        // class marks: 0x83 is kind 3. The other classes use the whole byte, so there the same
        // bits would put the kind out of range.
        uint8_t k = kind & 0x0F;
        if (k < 1 || k > 13) return 0;
        info->kind = k;
        uint8_t unit = img.HB(896) & 0xF0;
        if (unit != 0x00 && unit != 0x10 && unit != 0x30) return 0;
        info->unit = unit;
        return 1;
    }
    if (kind < 1 || kind > 17) return 0;
    info->kind = kind;
    return 1;
}

// Null restores the default options instead of keeping the earlier ones.
void CQVXFormCtrl::SetLayOption(const tagQVXLAYOPTION* option) {
    m_LayOption = tagQVXLAYOPTION{};
    if (option) m_LayOption = *option;
}

void CQVXFormCtrl::SetItemOption(int option) {
    m_nItemOption = option;
}

void CQVXFormCtrl::SetMetaFileFolder(const std::string& folder) {
    m_strMetaFileFolder = folder;
}

// Must run while the reader is still loaded. The header pointer is dropped whatever the reader
// answers, and of its failures only -221, a failed close, is reported, as 10; the others give 1.
int CQVXFormCtrl::FreeFormConvert() {
    tagMSGPB message{};
    message.quiet = 1;
    int rc = m_FormAPI.fcmfree(&m_MemoryPB, &message, 2);
    m_pHeader = nullptr;
    return rc == -221 ? 10 : 1;
}

namespace {

// What a definition reader code means: in English for the developer tools,
// in Japanese (UTF-8 here, Shift-JIS when given out) for the run's log.
struct ReaderCodeText {
    // An inclusive range with from as the lower number, so for negative codes from is the one
    // further from zero: -114 to -113.
    int from, to;
    const char* english;
    const char* japanese;
};

// The first matching row wins, so the wide row -224 to -201 has to stay last. Code -207 finds its
// own row, while -203 falls through to "the file cannot be opened". A new row for a code in that
// range must go above it.
constexpr ReaderCodeText kReaderCodes[] = {
    {-109, -109, "the conversion needs the code conversion runtime, which may not be used",
     "コード変換ランタイムが必要ですが使用できません"},
    {-111, -111, "the path is longer than 255 characters", "パスが255文字を超えています"},
    {-114, -113, "the path is not a full path to a file name the reader takes",
     "パスが読み込めるファイル名のフルパスではありません"},
    {-116, -116, "the code conversion runtime is missing or refuses the conversion",
     "コード変換ランタイムがないか、変換できません"},
    {-202, -202, "the file is in use by another program", "ファイルは他のプログラムで使用中です"},
    {-204, -204, "the file is shorter than its header or one of its sections says (cut off)",
     "ファイルがヘッダやセクションの示す長さより短くなっています（途中で切れています）"},
    {-207, -207, "the file is not a definition, or it is damaged", "定義体ではないか、壊れています"},
    {-208, -208, "the name is a folder, not a file", "ファイルではなくフォルダです"},
    {-209, -209, "the file was not found or may not be read", "ファイルが見つからないか、読み込めません"},
    {-212, -212, "the path was not found, or the name is invalid or too long",
     "パスが見つからないか、名前が正しくないか長すぎます"},
    {-218, -218, "access to the file is denied", "ファイルへのアクセスが拒否されました"},
    {-221, -221, "closing the file failed", "ファイルを閉じられませんでした"},
    {-223, -223, "too many files are open", "開いているファイルが多すぎます"},
    {-225, -225, "the name is not a regular file (a device, FIFO or socket)",
     "通常のファイルではありません（デバイス、FIFO、ソケット）"},
    {-251, -251, "the header's character code is not allowed for this definition",
     "ヘッダの文字コードはこの定義体には使えません"},
    {-252, -252,
     "the header's kind or level is invalid, or the definition is in Unicode where it was not expected",
     "ヘッダの種別かレベルが正しくないか、Unicodeでない定義体がUnicodeです"},
    {-253, -253, "the definition or one of its sections is larger than the reader's limit",
     "定義体かそのセクションが読み込みの上限を超えています"},
    {-254, -254, "the header is damaged (level byte, size or trailer)",
     "ヘッダが壊れています（レベル、サイズ、終端）"},
    {-255, -255, "a Unicode definition was expected and the file has no Unicode marker",
     "Unicodeの定義体のはずですが、Unicodeの印がありません"},
    {-401, -401, "there is not enough memory", "メモリが足りません"},
    {-901, -901, "the definition holds a combination the reader does not know (inconsistent)",
     "定義体に読み込めない組み合わせがあります（矛盾）"},
    {-903, -903, "the definition holds an invalid character or number (damaged data)",
     "定義体に正しくない文字か数値があります（壊れたデータ）"},
    {-905, -905, "a text of the definition cannot be converted to the target code",
     "定義体の文字列を変換先のコードに変換できません"},
    {-224, -201, "the file cannot be opened", "ファイルを開けません"},
};

// The result points into the constant table, so nobody frees it; null means that no row covers the
// code, as for -227.
const ReaderCodeText* FindReaderCode(int code) {
    for (const ReaderCodeText& t : kReaderCodes)
        if (code >= t.from && code <= t.to) return &t;
    return nullptr;
}

}  // namespace

// Zero is answered before the search, since no row covers it and it would otherwise read as a
// failure.
std::string CQVXFormCtrl::DescribeReaderCode(int code) {
    if (code == 0) return "no error";
    const ReaderCodeText* t = FindReaderCode(code);
    if (!t) return platform::text::Format("the reader failed (code %d)", code);
    return platform::text::Format("%s (reader code %d)", t->english, code);
}

// Zero has no special case here, unlike in DescribeReaderCode, and would give the general failure
// text; call it only with a failure's code. The digits need no conversion, being the same bytes in
// UTF-8 and Shift-JIS.
std::string CQVXFormCtrl::DescribeReaderCodeJapanese(int code) {
    const ReaderCodeText* t = FindReaderCode(code);
    const std::string words =
        t ? platform::text::sjis(t->japanese) : platform::text::sjis("定義体を読み込めません");
    return words + platform::text::sjis("（コード ") + std::to_string(code) + platform::text::sjis("）");
}

// The image works on the reader's memory and this object's section array, so an image or a Span
// taken from it must not be used after FreeFormConvert or the next FormConvert.
CQVXFormImage CQVXFormCtrl::Image() const {
    return CQVXFormImage(m_pHeader, m_SectionArea + FCR_READ_SECTS, m_pSecPtr);
}

// Value 0 stands for the default and becomes code 1, but a stored 1 is itself rejected. On failure
// the code is left as it was.
int CQVXFormCtrl::DecodeFullColor(uint8_t value, uint8_t* code) {
    switch (value) {
        case 0: *code = 1; return 1;
        case 3:
        case 4:
        case 7:
        case 8:
        case 11:
        case 15:
        case 16:
        case 17:
        case 23:
        case 35:
        case 39:
        case 40:
        case 43:
        case 47:
        case 48:
        case 55: *code = value; return 1;
        default: return 0;
    }
}

// Accepts a subset of DecodeFullColor's values: 16, for example, is valid there and fails here.
int CQVXFormCtrl::DecodeBasicColor(uint8_t value, uint8_t* code) {
    switch (value) {
        case 0: *code = 1; return 1;
        case 3:
        case 4:
        case 7:
        case 8:
        case 11:
        case 15: *code = value; return 1;
        default: return 0;
    }
}

// The lower six bits are ignored: 0x85 gives 0x80, while 0x40 and 0xC0 fail and leave the output
// unchanged.
int CQVXFormCtrl::DecodeIntensity(uint8_t value, uint8_t* intensity) {
    uint8_t top = value & 0xC0;
    if (top != 0x00 && top != 0x80) return 0;
    *intensity = top;
    return 1;
}

// Name directory: pairs (first entry's offset, count) per slot; entries
// start with their key; name rule 0xC0 gives entries of variable length.
int CQVXFormCtrl::LookupName(const CQVXFormImage& img, int slot, const char* key, uint32_t keyLength,
                             std::string& text) const {
    Span dir = img.Section(204);
    if (!dir) return 0;
    // Each slot takes four bytes, so slot 2 has its offset at byte 8 and its count at byte 10.
    uint16_t first = dir.W(4 * uint32_t(slot));
    uint16_t count = dir.W(4 * uint32_t(slot) + 2);
    if (first == 0 || count == 0) return 0;
    bool variable = (img.HB(158) & 0xC0) == 0xC0;
    Span e = dir.From(first);
    // The count only tells whether the slot is empty; the walk itself ends at a matching key or at
    // the 0xFFFF word that closes the entries.
    for (;;) {
        if (e.W(0) == 0xFFFF) return 0;
        // A variable entry has its text length in byte 9 and the text from byte 10, so a length of
        // 6 makes 16 bytes. A fixed entry is 24 bytes, the last 16 being text, returned with any
        // padding.
        uint32_t size = variable ? 10u + e.B(9) : 24u;
        // memcmp reads through the raw pointer, so the entry's extent is checked first. The check
        // covers at least 10 bytes, and keyLength must stay within the entry.
        e.Need(0, size);
        if (std::memcmp(e.p, key, keyLength) == 0) {
            text = variable ? std::string(e.Text(10, e.B(9)), e.B(9)) : std::string(e.Text(8, 16), 16);
            return 1;
        }
        e = e.From(size);
    }
}

// Reads an entry by the same layout rules as LookupName but compares no key, so a change to the
// entry format has to be made in both. The text is untouched when the result is 0.
int CQVXFormCtrl::FirstName(const CQVXFormImage& img, int slot, std::string& text) const {
    Span dir = img.Section(204);
    if (!dir) return 0;
    uint16_t first = dir.W(4 * uint32_t(slot));
    uint16_t count = dir.W(4 * uint32_t(slot) + 2);
    if (first == 0 || count == 0) return 0;
    Span e = dir.From(first);
    if (e.W(0) == 0xFFFF) return 0;
    if ((img.HB(158) & 0xC0) == 0xC0)
        text.assign(e.Text(10, e.B(9)), e.B(9));
    else
        text.assign(e.Text(8, 16), 16);
    return 1;
}

// Plain index form: positions from the header's start; extended form: twice
// the index from the table's start (field definitions: the index itself).
CQVXFormCtrl::Span CQVXFormCtrl::FieldIndexEntry(const CQVXFormImage& img, uint16_t indexWord) const {
    // The top bit is not part of the index: 0x8005 gives 5, which is byte 10 of section 176 in the
    // extended form and byte 5 from the header in the plain form.
    uint32_t v = indexWord & 0x7FFFu;
    Span s = img.Extended() ? img.Section(176).From(2 * v) : img.At(v);
    s.Need(0, 12);
    return s;
}

CQVXFormCtrl::Span CQVXFormCtrl::FieldDefinition(const CQVXFormImage& img, const Span& indexEntry) const {
    // Takes the first word of an entry from FieldIndexEntry. Unlike the index words, it is used
    // whole, neither masked nor doubled.
    uint16_t w0 = indexEntry.W(0);
    Span s = img.Extended() ? img.Section(180).From(w0) : img.At(w0);
    s.Need(0, 12);
    return s;
}

CQVXFormCtrl::Span CQVXFormCtrl::MediaDefinition(const CQVXFormImage& img, uint16_t indexWord) const {
    uint32_t v = indexWord & 0x7FFFu;
    Span s = img.Extended() ? img.Section(192).From(2 * v) : img.At(v);
    s.Need(0, 20);
    return s;
}

CQVXFormCtrl::Span CQVXFormCtrl::CheckDefinition(const CQVXFormImage& img, uint16_t word) const {
    // Both forms look in section 332 and differ only in scale: 0x8010 is byte 16 in the plain form
    // and byte 32 in the extended one.
    uint32_t v = word & 0x7FFFu;
    Span s = img.Section(332).From(img.Extended() ? 2 * v : v);
    s.Need(0, 16);
    return s;
}

// The offset is in bytes in both forms. No length is checked here, unlike in the lookups above, so
// the caller checks the extent of what it reads.
CQVXFormCtrl::Span CQVXFormCtrl::PoolAt(const CQVXFormImage& img, uint32_t field, uint16_t offset) const {
    return img.Section(field).From(offset);
}
