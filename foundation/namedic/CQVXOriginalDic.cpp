// Japanese-name dictionary: entries by kind, CSV import and export with the
// import error file, and the dictionary archive file.
#include "foundation/namedic/CQVXOriginalDic.h"

#include <new>
#include <utility>

#include "foundation/common/QVXPathFunc.h"
#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

namespace ar = platform::archive;
using platform::text::sjis;

namespace {

// Keeps the dictionary's entries in one array and finds them through eight name maps, one for each
// kind, whose values are indices into that array. Import splits CSV lines and leaves the checking
// to AddElement, while Export writes the array out again. LoadDic and StoreDic run Serialize over
// a file and a memory stream. As the maps hold positions, an entry must never be removed from the
// middle or moved; the array and the maps are cleared and replaced together.
const char* const kProduct = "BALDORE QV-MIRVEL";
const char* const kVersion = "D50E90 (50.90.0.0)";
// The kind number is the index plus one, so IT is 1 and CO is 8; the maps are indexed by kind
// minus one.
const char* const kKindTexts[CQVXOriginalDic::kKindCount] = {"IT", "RC", "CP", "PI", "FL", "SC", "SD", "CO"};
// Order of the name maps in the archive file: CO, CP, FL, IT, PI, RC, SC, SD.
const int kMapOrder[CQVXOriginalDic::kKindCount] = {8, 3, 5, 1, 4, 2, 6, 7};

bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Kind searched for each kind number of Convert's callers (index 1 to 7).
int MapOfConvertKind(int kind) {
    // A caller's 1 searches the PI map, 4 the RC map and 5 the IT map. The CO map is not in this
    // table and is reached only through mode 2 of Convert.
    static const int map[] = {0, 4, 3, 5, 2, 1, 6, 7};
    // 0 stands for no map; the search in Convert refuses it.
    return kind >= 1 && kind <= 7 ? map[kind] : 0;
}

}  // namespace

CQVXOriginalDic::CQVXOriginalDic() : m_strProduct(kProduct), m_strVersion(kVersion) {}

CQVXOriginalDic::~CQVXOriginalDic() {
    InitAll();
    CloseErrorFile();
}

// Both go together, since an index left in a map would point at a wrong entry once the array is
// filled again.
void CQVXOriginalDic::InitAll() {
    m_arrElements.clear();
    for (NameMap& map : m_mapNames) map.clear();
}

// The first check that fails decides the code, in the order type, kind, name, Japanese name,
// duplicate. The type is no part of the key: after P, IT, A a line with S, IT, A is a duplicate.
int CQVXOriginalDic::AddElement(const std::string& strType, const std::string& strKind,
                                const std::string& strName, const std::string& strJapanese) {
    try {
        auto element = std::make_unique<CQVXDicElement>();
        element->m_nNameType = Type1StringToInt(strType);
        element->m_nKind = Type2StringToInt(strKind);
        element->m_strAlphName = strName;
        element->m_strJpnName = strJapanese;
        if (element->m_nNameType == 0) return DIC_BAD_TYPE;
        // Must come before the map is chosen, as kind 0 would give index -1.
        if (element->m_nKind == 0) return DIC_BAD_KIND;
        if (!IsAlphNum(strName)) return DIC_NOT_ALPHNUM;
        if (!IsJapanese(strJapanese)) return DIC_NOT_JAPANESE;
        NameMap& map = m_mapNames[element->m_nKind - 1];
        if (map.count(strName)) return DIC_ALREADY;
        // Stored first, so that the map can be given its final position, size minus one.
        m_arrElements.push_back(std::move(element));
        try {
            map.emplace(strName, static_cast<uint32_t>(m_arrElements.size() - 1));
        } catch (const std::bad_alloc&) {
            // Takes the entry back when the map cannot grow. Otherwise the array would hold an
            // entry that no search finds but Export still writes.
            m_arrElements.pop_back();
            throw;
        }
        return DIC_ADDED;
    } catch (const std::bad_alloc&) {
        return DIC_NO_MEMORY;
    }
}

// Looks in the map for the caller's kind and, in mode 2 only, in the CO map after that. With kind
// 1 and mode 2 it tries PI, then CO. An unknown name or kind gives an empty string.
std::string CQVXOriginalDic::Convert(int nKind, const std::string& strName, uint8_t mode) const {
    auto lookUp = [&](int kind) -> const CQVXDicElement* {
        if (kind < 1 || kind > kKindCount) return nullptr;
        const NameMap& map = m_mapNames[kind - 1];
        auto it = map.find(strName);
        // Indices are checked when a file is loaded; one out of range finds nothing.
        if (it == map.end() || it->second >= m_arrElements.size()) return nullptr;
        return m_arrElements[it->second].get();
    };
    const CQVXDicElement* found = lookUp(MapOfConvertKind(nKind));
    if (!found && mode == 2) found = lookUp(8);
    return found ? found->m_strJpnName : std::string();
}

// Refuses only double-byte characters; digits, spaces and punctuation all pass, and so does an
// empty string.
int CQVXOriginalDic::IsAlphNum(const std::string& str) {
    for (char c : str)
        if (platform::text::IsLeadByte(c)) return 0;
    return 1;
}

int CQVXOriginalDic::IsJapanese(const std::string& str) {
    // Whole double-byte characters only: a lead byte without its trail byte
    // at the end is refused.
    if (str.size() % 2 != 0) return 0;
    // Steps over pairs, so one single-byte character anywhere makes the text fail. An empty string
    // has no pairs and passes.
    for (size_t i = 0; i < str.size(); i += 2)
        if (!platform::text::IsLeadByte(str[i]) || !IsTrailByte(static_cast<unsigned char>(str[i + 1])))
            return 0;
    return 1;
}

int CQVXOriginalDic::Type1StringToInt(const std::string& str) {
    if (str == "P") return 1;
    if (str == "S") return 2;
    return 0;
}

std::string CQVXOriginalDic::Type1IntToString(int n) {
    if (n == 1) return "P";
    if (n == 2) return "S";
    return {};
}

// The match is exact, including case; 0 means unknown and makes AddElement refuse the entry.
int CQVXOriginalDic::Type2StringToInt(const std::string& str) {
    for (int i = 0; i < kKindCount; ++i)
        if (str == kKindTexts[i]) return i + 1;
    return 0;
}

std::string CQVXOriginalDic::Type2IntToString(int n) {
    return n >= 1 && n <= kKindCount ? kKindTexts[n - 1] : std::string();
}

void CQVXOriginalDic::QVXWriteVersion(platform::archive::Archive& archive) const {
    archive << QVXGetVersion();
}

uint32_t CQVXOriginalDic::QVXReadVersion(platform::archive::Archive& archive) const {
    uint32_t version = 0;
    archive >> version;
    return version;
}

// Splits at commas only; quotes have no special meaning. The line P,IT,A gives three fields and is
// filled up to five with empty ones, so Import can read the first four without checking. Surplus
// fields are kept.
void CQVXOriginalDic::AnzRec(const std::string& strLine, std::vector<std::string>* pFields) const {
    pFields->clear();
    std::string field;
    for (size_t i = 0; i < strLine.size();) {
        // Steps by whole characters, so a double-byte character is copied in one piece.
        const size_t len = platform::text::CharLen(strLine, i);
        if (len == 1 && strLine[i] == ',') {
            pFields->push_back(std::move(field));
            field.clear();
        } else {
            field.append(strLine, i, len);
        }
        i += len;
    }
    pFields->push_back(std::move(field));
    while (pFields->size() < 5) pFields->emplace_back();
}

// Adds to an existing error file instead of replacing it: the file is opened without truncation,
// and each run starts its own heading at the end.
int CQVXOriginalDic::OpenErrorFile(const std::string& strCsvPath, const std::string& strDicPath,
                                   const std::string& strErrorFile) {
    CloseErrorFile();
    try {
        auto file = std::make_unique<platform::fs::File>(
            strErrorFile, platform::fs::File::modeWrite | platform::fs::File::modeCreate |
                              platform::fs::File::modeNoTruncate | platform::fs::File::shareDenyWrite);
        file->SeekToEnd();
        std::string csvName, dicName;
        GetFilename(strCsvPath, csvName);
        GetFilename(strDicPath, dicName);
        const std::string head = csvName + " -> " + dicName + "\r\n\r\n";
        file->Write(head.data(), head.size());
        // Taken over only once the heading is written, so a failure leaves no error file open and
        // the function returns 0.
        m_pErrorFile = std::move(file);
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CQVXOriginalDic::OutputErrorFile(int nLine, const std::string& strMessage, const std::string& strName,
                                     const std::string& strJapanese) {
    // Without an open error file nothing is written and the result is 0.
    if (!m_pErrorFile) return 0;
    try {
        const std::string entry = platform::text::Format("%05d : ", nLine) + strMessage + "\r\n" +
                                  sjis("英数字名 : ") + strName + "\r\n" + sjis("日本語名 : ") + strJapanese +
                                  "\r\n\r\n";
        m_pErrorFile->Write(entry.data(), entry.size());
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CQVXOriginalDic::CloseErrorFile() {
    if (m_pErrorFile) m_pErrorFile->Abort();
    m_pErrorFile.reset();
    return 1;
}

// Adds to the entries already held. The result is 1 only if every line other than a comment was
// added; entries from good lines stay even when it is 0. If an error file is wanted but cannot be
// opened, the CSV is not read at all.
int CQVXOriginalDic::Import(const std::string& strCsvPath, const std::string& strDicPath,
                            const std::string& strErrorFile) {
    const bool withErrorFile = !strErrorFile.empty();
    if (withErrorFile && !OpenErrorFile(strCsvPath, strDicPath, strErrorFile)) return 0;

    std::string content;
    try {
        platform::fs::File csv(strCsvPath, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
        char buffer[8192];
        for (size_t n; (n = csv.Read(buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    } catch (const platform::Exception&) {
        // Line number 0 marks a failure of the file as a whole, as real lines count from 1.
        if (withErrorFile) OutputErrorFile(0, sjis("CSVファイルの読込みに失敗しました。"), "", "");
        CloseErrorFile();
        return 0;
    }

    bool allTaken = true;
    int lineNo = 0;
    std::vector<std::string> fields;
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        // The last line may lack its line end. In a, LF, b the second line then ends at 3, pos
        // becomes 4 and the loop stops.
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Counted before comments are skipped, so the number in the error file is that of the line
        // in the CSV.
        ++lineNo;
        if (!line.empty() && line[0] == '*') continue;
        AnzRec(line, &fields);
        // An empty line is not skipped: it arrives as empty fields, is refused for its type and
        // turns the result to 0.
        const int rc = AddElement(fields[0], fields[1], fields[2], fields[3]);
        if (rc == DIC_ADDED) continue;
        allTaken = false;
        if (!withErrorFile) continue;
        // Duplicates and lack of memory have messages of their own; the four failed checks share
        // the last one.
        const char* message = rc == DIC_ALREADY     ? "登録できないデータがありました。"
                              : rc == DIC_NO_MEMORY ? "日本語辞書の登録に失敗しました。"
                                                    : "日本語辞書の内容に誤りがあります。";
        OutputErrorFile(lineNo, sjis(message), fields[2], fields[3]);
    }
    CloseErrorFile();
    return allTaken ? 1 : 0;
}

int CQVXOriginalDic::Export(const std::string& strCsvPath) {
    try {
        // Starts with an asterisk, so Import skips this line when the exported file is read back.
        std::string content = sjis("*BALDORE QV-MIRVEL 日英変換辞書,,,") + "\r\n";
        for (const auto& e : m_arrElements)
            content += Type1IntToString(e->m_nNameType) + "," + Type2IntToString(e->m_nKind) + "," +
                       e->m_strAlphName + "," + e->m_strJpnName + "\r\n";
        // The old file is replaced only by a complete one.
        platform::fs::AtomicWriteFile(strCsvPath, content);
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The archive holds three header strings, the entry count and entries, then for each map in
// kMapOrder its size and pairs of name and index. Both branches must keep this order, or existing
// files can no longer be read.
void CQVXOriginalDic::Serialize(platform::archive::Archive& archive) {
    if (archive.IsStoring()) {
        archive << m_strProduct << m_strVersion << m_strTitle;
        archive << static_cast<uint32_t>(m_arrElements.size());
        for (const auto& e : m_arrElements) e->Serialize(archive);
        for (int kind : kMapOrder) {
            const NameMap& map = m_mapNames[kind - 1];
            archive << static_cast<uint32_t>(map.size());
            for (const auto& [name, index] : map) archive << name << index;
        }
        return;
    }
    // Read everything aside and take it over only when the whole file has
    // been read and every map entry names an entry that exists.
    std::string product, version, title;
    archive >> product >> version >> title;
    std::vector<std::unique_ptr<CQVXDicElement>> elements;
    for (uint32_t n = archive.ReadDWord(); n > 0; --n) {
        auto e = std::make_unique<CQVXDicElement>();
        e->Serialize(archive);
        elements.push_back(std::move(e));
    }
    NameMap maps[kKindCount];
    for (int kind : kMapOrder) {
        for (uint32_t m = archive.ReadDWord(); m > 0; --m) {
            std::string name = archive.ReadString();
            const uint32_t index = archive.ReadDWord();
            // With three entries the valid indices are 0 to 2. One bad index refuses the whole
            // file before any member has been touched.
            if (index >= elements.size())
                throw platform::ArchiveException(platform::ArchiveException::badIndex, archive.GetFileName());
            // If a name is repeated within one map, the later index wins.
            maps[kind - 1][std::move(name)] = index;
        }
    }
    // From here on nothing more is read; the finished parts are moved into the members.
    m_strProduct = std::move(product);
    m_strVersion = std::move(version);
    m_strTitle = std::move(title);
    m_arrElements = std::move(elements);
    for (int i = 0; i < kKindCount; ++i) m_mapNames[i] = std::move(maps[i]);
}

// Returns 1 or 0 and lets none of the caught errors out. When reading fails midway, the entries
// held before are still there, since Serialize fills its own locals first.
int CQVXOriginalDic::LoadDic(const std::string& strPath) {
    try {
        platform::fs::File file(strPath, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
        // File, stream and archive each use the one before, so they are declared in this order and
        // destroyed in reverse.
        ar::FileAdapter<platform::fs::File> stream(file);
        ar::Archive archive(stream, ar::Archive::load);
        Serialize(archive);
        archive.Close();
        return 1;
    } catch (const platform::Exception&) {
        // File errors and damaged or foreign files alike.
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
}

// Builds the whole archive in memory first, so an error while serializing leaves the file on disk
// as it was.
int CQVXOriginalDic::StoreDic(const std::string& strPath) {
    try {
        ar::MemoryStream stream;
        stream.SetFilePath(strPath);
        ar::Archive archive(stream, ar::Archive::store);
        Serialize(archive);
        archive.Close();
        // The bytes are taken only after Close, when the archive is done with the stream.
        platform::fs::AtomicWriteFile(strPath, stream.Bytes());
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
