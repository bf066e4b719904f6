// Acquisition list archive, report and initial database size of one
// analysis database.
#include "foundation/message/CQVXDbBaseFile.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/archive/collections.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// strftime returns 0 when the result does not fit the buffer, which gives an empty string here.
// The report's format needs 16 characters.
std::string FormatLocalTime(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

// An empty file is a success with empty bytes: the insertion then sets the fail bit of s, not of
// in. On failure bytes keeps its old content.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    bytes = s.str();
    return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// A null path is kept as an empty one, which the list and report operations answer with -1;
// GetDbSize does not need a path.
CQVXDbBaseFile::CQVXDbBaseFile(const char* databasePath) : m_strDbPath(databasePath ? databasePath : "") {
    CQVXRegAccess reg;
    if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) m_byProductType = machine->GetProductType();
}

std::string CQVXDbBaseFile::FolderOf() const {
    size_t slash = m_strDbPath.rfind('/');
    return slash == std::string::npos ? std::string() : m_strDbPath.substr(0, slash + 1);
}

// Four characters are cut whatever they are. For "/data/shop.dbm" start is 6 and end is 10, giving
// "shop"; for "/data/a.b" end is 5, before start, so the result is empty.
std::string CQVXDbBaseFile::BaseName() const {
    size_t slash = m_strDbPath.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t end = m_strDbPath.size() >= 4 ? m_strDbPath.size() - 4 : 0;
    return end > start ? m_strDbPath.substr(start, end - start) : std::string();
}

// Cutting three characters keeps the dot: "/data/shop.dbm" gives "/data/shop.log" and
// "/data/FileList(shop).TXT". Saving, loading and both report operations call this each time, so
// they follow a path changed through SetDbPath.
void CQVXDbBaseFile::SetPaths() {
    m_strListPath = (m_strDbPath.size() >= 3 ? m_strDbPath.substr(0, m_strDbPath.size() - 3) : "") + "log";
    m_strTextPath = FolderOf() + "FileList(" + BaseName() + ").TXT";
}

// Appends to the list, so a second call adds to the first and duplicates stay. The array must end
// with a null pointer; a null array adds nothing and still succeeds.
int CQVXDbBaseFile::SetData(const char* const* paths) {
    if (m_strDbPath.empty()) return -1;
    if (paths) {
        for (const char* const* p = paths; *p; ++p) m_listSource.emplace_back(*p);
    }
    return 0;
}

// The archive is built in memory first, so an archive error returns -4 before the list file on
// disk is touched.
int CQVXDbBaseFile::SaveList() {
    if (m_strDbPath.empty()) return -1;
    if (m_listSource.empty()) return -3;
    SetPaths();
    platform::archive::MemoryStream bytes;
    try {
        platform::archive::Archive ar(bytes, platform::archive::Archive::store);
        platform::archive::SerializeStringArray(ar, m_listSource);
        // Closing inside the try turns an ArchiveException raised here into -4 as well.
        ar.Close();
    } catch (const platform::ArchiveException&) {
        return -4;
    }
    try {
        platform::fs::AtomicWriteFile(m_strListPath, bytes.Bytes(), platform::fs::Durability::withRun);
    } catch (const platform::FileException&) {
        return -2;
    }
    return 0;
}

int CQVXDbBaseFile::LoadList() {
    if (m_strDbPath.empty()) return -1;
    if (!m_listSource.empty()) return -6;
    SetPaths();
    try {
        platform::fs::File file(m_strListPath,
                                platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
        platform::archive::FileAdapter<platform::fs::File> stream(file);
        platform::archive::Archive ar(stream, platform::archive::Archive::load);
        // Reading into a local list leaves m_listSource empty when the load fails, so LoadList can
        // be tried again without meeting -6.
        std::vector<std::string> loaded;
        // Opening and reading can both raise FileException. This inner try tells them apart: a
        // read failure gives -4, while one from opening reaches the outer handler and gives -2.
        try {
            platform::archive::SerializeStringArray(ar, loaded);
        } catch (const platform::FileException&) {
            return -4;  // a read failure in the middle of the list
        }
        m_listSource = std::move(loaded);
    } catch (const platform::ArchiveException&) {
        return -4;
    } catch (const platform::FileException&) {
        return -2;
    }
    return 0;
}

// Needs a list from SetData or LoadList. The modification times are read now, not when the sources
// were listed, and the whole text is ready before anything is written.
int CQVXDbBaseFile::OutputText() {
    if (m_strDbPath.empty()) return -1;
    if (m_listSource.empty()) return -3;
    SetPaths();
    const char* kTimeFormat = "%Y/%m/%d %H:%M";
    std::string product = m_byProductType == 4 ? "BALDORE/QV-Trellis" : "BALDORE QV-MIRVEL";
    // The two names have 18 and 17 characters; padding both to 19 starts the version text in the
    // same column.
    product.resize(19, ' ');
    std::string text = sjis("データベース取得元リスト") + std::string(20, ' ') + product +
                       "V/L D50E90 (50.90.0.0)  " + sjis("作成日時：") +
                       FormatLocalTime(std::time(nullptr), kTimeFormat) + "\r\n";
    text += sjis("対象資産：") + m_strDbPath + "\r\n";
    text += "\r\n";
    text += sjis("ファイル名,更新日時") + "\r\n";
    std::time_t last = 0;
    for (const std::string& path : m_listSource) {
        if (auto t = platform::fs::GetModifiedTime(path)) last = std::chrono::system_clock::to_time_t(*t);
        text += path + "," + FormatLocalTime(last, kTimeFormat) + "\r\n";
    }
    text += "\r\n";
    // The total counts list entries, so a path listed twice counts twice. This last line has no
    // line end.
    text += sjis("合計：") + std::to_string(m_listSource.size()) + " files";
    try {
        platform::fs::AtomicWriteFile(m_strTextPath, text, platform::fs::Durability::withRun);
    } catch (const platform::FileException&) {
        return -2;
    }
    return 0;
}

// Puts the current database path into an existing report, without needing the source list. A line
// ending in ".dbm" becomes the asset line; the rows written by OutputText end in a time and so
// pass through unchanged.
int CQVXDbBaseFile::ModDbName() {
    if (m_strDbPath.empty()) return -1;
    SetPaths();
    // The new report is built in memory and replaces the old one in one step,
    // so that a failure never leaves the report half written or lost.
    std::string old;
    if (!ReadWholeFile(m_strTextPath, old)) return -2;
    const std::string assetLine = sjis("対象資産：") + m_strDbPath;
    std::string text;
    size_t pos = 0;
    while (pos < old.size()) {
        size_t nl = old.find('\n', pos);
        size_t next = nl == std::string::npos ? old.size() : nl + 1;
        // The view includes the line end and points into old, which must not change during the
        // loop.
        std::string_view line(old.data() + pos, next - pos);
        std::string_view ending;
        std::string_view body = line;
        // CR LF has to be tested first, since such a line also ends in LF; the CR would otherwise
        // stay in body and hide the ".dbm" ending. A last line without a line end keeps an empty
        // ending.
        if (EndsWith(body, "\r\n"))
            ending = "\r\n";
        else if (EndsWith(body, "\n"))
            ending = "\n";
        body.remove_suffix(ending.size());
        if (EndsWith(body, ".dbm")) {
            text += assetLine;
        } else {
            text += body;
        }
        text += ending;
        pos = next;
    }
    try {
        platform::fs::AtomicWriteFile(m_strTextPath, text, platform::fs::Durability::withRun);
    } catch (const platform::FileException&) {
        return -4;
    }
    return 0;
}

int CQVXDbBaseFile::DeleteList() {
    if (m_strDbPath.empty()) return -1;
    if (m_strListPath.empty() || m_strTextPath.empty()) SetPaths();
    int result = 0;
    // A file that does not exist is no failure, and a failed removal does not stop the remaining
    // ones.
    for (const std::string& path : {m_strListPath, m_strTextPath}) {
        if (platform::fs::Exists(path) && !platform::fs::RemoveFile(path)) result = -5;
    }
    const std::string base = BaseName();
    // Removal of these two is attempted too, but its outcome does not affect the result.
    for (const std::string& path : {FolderOf() + "CaiList(" + base + ").txt", FolderOf() + base + ".cri"}) {
        if (platform::fs::Exists(path)) platform::fs::RemoveFile(path);
    }
    return result;
}

int CQVXDbBaseFile::GetDbSize() {
    CQVXRegAccess reg;
    CQVXLocalMachine* machine = reg.ReadLocalMachine();
    if (!machine) return 3;  // no machine settings: the size of a missing file
    return GetDbSizeFromIniFile(machine->GetProductDir());
}

// Lines before the section header are skipped, and the last usable SIZE line wins. "SIZE=10" gives
// 10; "SIZE=1" or a value that is not a number gives 3; "SIZE=" is passed over.
int CQVXDbBaseFile::GetDbSizeFromIniFile(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path = platform::fs::ResolveCaseInsensitive(path + "InitDbSize.ini");
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    int size = 3;
    if (!in) return size;
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes just the LF; a CR left behind would keep the section header from
        // matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inSection) {
            inSection = platform::text::EqualsNoCase(line, "[INITDBSIZE]");
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (!platform::text::EqualsNoCase(line.substr(0, eq), "SIZE") || eq + 1 == line.size()) continue;
        size = std::atoi(line.c_str() + eq + 1);
        if (size < 3) size = 3;
    }
    return size;
}
