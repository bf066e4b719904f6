// The names a run writes under: document files, HTML pages, the link
// identifier, the image folder, the drawing work folder and the drawing font.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "request/QVXRequestStrings.h"

using platform::text::Format;

namespace {

// A name from the database, a title or a user field, made fit to stand in a
// file name: its separators and control characters (never a trail byte)
// become "_".
std::string SafeName(const std::string& name) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); i += platform::text::CharLen(out, i)) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (platform::text::CharLen(out, i) == 1 && (c == '/' || c == '\\' || c < 0x20 || c == 0x7F))
            out[i] = '_';
    }
    return out;
}

// A name that would be a whole folder of its own and point elsewhere.
bool IsDotName(const std::string& name) {
    return name == "." || name == "..";
}

std::string Fmt(int id, std::initializer_list<const std::string*> args) {
    const std::string& f = QVXRequestString(id);
    std::vector<const char*> a;
    for (const std::string* s : args) a.push_back(s->c_str());
    switch (a.size()) {
        case 1: return Format(f.c_str(), a[0]);
        case 2: return Format(f.c_str(), a[0], a[1]);
        case 4: return Format(f.c_str(), a[0], a[1], a[2], a[3]);
        case 5: return Format(f.c_str(), a[0], a[1], a[2], a[3], a[4]);
        case 6: return Format(f.c_str(), a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return Format(f.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        default: return {};
    }
}

const CQVXOOpOption& Req(const CQVXOOpOption* p) {
    if (!p) throw platform::InvalidArgException();
    return *p;
}

bool In(uint32_t kind, std::initializer_list<uint32_t> kinds) {
    for (uint32_t k : kinds)
        if (k == kind) return true;
    return false;
}

// Kinds whose flat name is the storage itself.
bool IsStorageKind(uint32_t kind) {
    return In(kind, {220010,   320010,   420010,   520010,   620010,   720010,   820010,   920010,
                     920020,   1020010,  10230010, 10230020, 10230030, 10230040, 10230050, 10230060,
                     10630010, 10630020, 10630030, 10630040, 10630050, 10930010, 10930020});
}

bool IsFlatTargetKind(uint32_t kind) {
    return In(kind, {210010, 210020, 210030, 210040, 310010, 310020, 310030, 410010,
                     410011, 410020, 410021, 410030, 410031, 510010, 510020, 610010,
                     610020, 710010, 710020, 710030, 810010, 810020, 910010, 910020});
}

}  // namespace

std::string CQVXRefOption::CreateLinkID() const {
    std::string system = GetSystemName();
    if (GetDBLinkKind() == 1) return system;
    std::string link = GetDBLink();
    return Fmt(29001, {&system, &link});
}

std::string CQVXRefOption::ShortenName(const std::string& name) {
    // The limit holds on disk, where a character may take more bytes.
    const auto onDisk = [](const std::string& n) { return platform::fs::NativePath(n).size(); };
    // A name with no form on disk (bytes that make no CP932 character, or a
    // character the file system's set lacks) has each such byte replaced.
    std::string safe = name;
    if (!name.empty() && onDisk(name) == 0) {
        safe.clear();
        for (size_t i = 0; i < name.size();) {
            const size_t n = platform::text::CharLen(name, i);
            if (onDisk(name.substr(i, n)) != 0) {
                safe += name.substr(i, n);
                i += n;
            } else {
                safe += '_';
                ++i;
            }
        }
    } else if (onDisk(name) <= kMaxNameBytes) {
        return name;
    }
    // A dot is never a trail byte: the last one starts the extension. Each
    // byte replaced is one byte, so the extension stands where it stood.
    std::string extension;
    const size_t dot = safe.rfind('.');
    if (dot != std::string::npos && safe.size() - dot <= 16) extension = safe.substr(dot);
    // The hash of the name without its extension: the documents of one name
    // in several formats end alike.
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : std::string_view(name).substr(0, name.size() - extension.size()))
        hash = (hash ^ c) * 16777619u;
    const std::string suffix = Format("~%08X", hash) + extension;
    // A file name keeps room for an extension of up to 8 bytes whatever its
    // own, so that its documents in every format are cut alike.
    const size_t room = extension.empty() ? suffix.size() : suffix.size() - extension.size() + 8;
    std::string stem = platform::text::TruncateBytes(safe.substr(0, safe.size() - extension.size()),
                                                     kMaxNameBytes - std::max(room, suffix.size()));
    while (!stem.empty() &&
           onDisk(stem + suffix) + (room > suffix.size() ? room - suffix.size() : 0) > kMaxNameBytes)
        stem = platform::text::TruncateBytes(stem, stem.size() - 1);
    return stem + suffix;
}

// Every folder and file name of a path shortened as ShortenName says; each
// name shortened is recorded in the request.
static std::string FitPath(const std::string& path, CQVXOOpOption* request) {
    std::string out;
    bool changed = false;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        const std::string fitted = CQVXRefOption::ShortenName(part);
        changed = changed || fitted != part;
        out += fitted;
        if (end < path.size()) out += '/';
        at = end + 1;
    }
    if (!changed) return path;
    if (request) {
        bool known = false;
        for (const auto& entry : request->GetShortenedNames()) known = known || entry.first == path;
        if (!known) request->AddShortenedName(path, out);
    }
    return out;
}

void CQVXRefOption::RecordContinuedTree(const std::string& name, int depth, int chartLevels) {
    if (m_pOption) m_pOption->AddContinuedTree({name, depth, chartLevels});
}

void CQVXRefOption::RecordUnreadInput(const std::string& path, const std::string& reason) {
    if (m_pOption) m_pOption->AddUnreadInput(path, reason);
}

void CQVXRefOption::RecordUnwrittenDocument(const std::string& path, int osError) {
    if (m_pOption) m_pOption->AddUnwrittenDocument(path, osError);
}

std::string CQVXRefOption::CreateDocumentName(uint32_t kind, const std::string& title,
                                              const std::string& mainProgram, const std::string& targetName,
                                              const std::string& extension, const std::string& extInfo) {
    return FitPath(DocumentNameOf(kind, title, mainProgram, targetName, extension, extInfo), m_pOption);
}

std::string CQVXRefOption::DocumentNameOf(uint32_t kind, const std::string& title,
                                          const std::string& mainProgram, const std::string& targetName,
                                          const std::string& extension, const std::string& extInfo) {
    const std::string L = SafeName(CreateLinkID());
    const std::string T = SafeName(title), M = SafeName(mainProgram), N = SafeName(targetName);
    const std::string E = SafeName(extension), X = SafeName(extInfo);
    std::string S = GetStorage();
    if (GetStorageStyle() == 2) TrimLastSeparator(GetStorage(), S);

    if (GetOutputStyle() != 1) {
        if (In(kind, {110010, 110020})) return Fmt(29056, {&S, &T, &L, &E});
        if (IsFlatTargetKind(kind)) return Fmt(29057, {&S, &T, &L, &N, &X, &E});
        if (kind == 1010010) return Fmt(29067, {&S, &T, &L, &M, &N, &E});
        if (kind == 220020) return NumberedName(N);
        if (IsStorageKind(kind)) return GetStorage();
        return {};
    }

    switch (kind) {
        case 110010: {
            std::string system = SafeName(GetSystemName());
            return Fmt(29056, {&S, &T, &system, &E});
        }
        case 110020: {
            if (GetDBLinkKind() != 2) return {};
            std::string link = SafeName(GetDBLink());
            return Fmt(29056, {&S, &T, &link, &E});
        }
        case 210010:
        case 210020:
        case 210030:
        case 210040:
        case 220020:
            // M names a folder of its own here.
            if (IsDotName(M)) return {};
            if (kind >= 210040 || platform::text::EqualsNoCase(M, N))
                return Fmt(29049, {&S, &M, &T, &L, &M, &E});
            return Fmt(29058, {&S, &M, &T, &L, &M, &N, &E});
        case 220010: return Fmt(29048, {&S, &T, &L, &E});
        case 310010:
        case 310020:
        case 310030: return Fmt(29059, {&S, &T, &L, &N, &E});
        case 320010: return Fmt(29050, {&S, &T, &L, &E});
        case 410010:
        case 410011:
        case 410020:
        case 410021:
        case 410030:
        case 410031: return Fmt(29060, {&S, &T, &L, &N, &E});
        case 420010: return Fmt(29051, {&S, &T, &L, &E});
        case 510010:
        case 510020: return Fmt(29061, {&S, &T, &L, &N, &X, &E});
        case 520010: return Fmt(29052, {&S, &T, &L, &E});
        case 610010:
        case 610020: return Fmt(29062, {&S, &T, &L, &N, &E});
        case 620010: return Fmt(29053, {&S, &T, &L, &E});
        case 710010:
        case 710020:
        case 710030: return Fmt(29063, {&S, &T, &L, &N, &E});
        case 720010: return Fmt(29054, {&S, &T, &L, &E});
        case 810010:
        case 810020: return Fmt(29064, {&S, &T, &L, &N, &E});
        case 820010: return Fmt(29055, {&S, &T, &L, &E});
        case 910010:
        case 910020:
            // Copy libraries have no group folder; their documents stand in
            // the storage as in the flat layout, apart from a common area's.
            return Fmt(29057, {&S, &T, &L, &N, &X, &E});
        case 1010010: return Fmt(29066, {&S, &T, &L, &M, &N, &E});
        case 1020010: return Fmt(29065, {&S, &T, &L, &E});
        default: return {};
    }
}

// The flat name of the module documents: B(N) while a target has one
// document, then B(N001), B(N002) and so on, B being the storage's base name.
std::string CQVXRefOption::NumberedName(const std::string& target) {
    const std::string P = GetStorage();
    std::string B, out;
    GetBaseFilename(P, B);
    auto replace = [&](const std::string& base) {
        std::string r;
        ReplaceBaseFilename(P, base, r);
        return FitPath(r, m_pOption);
    };
    tagQVXDocNameCount* record = nullptr;
    for (const auto& r : m_nameCounts)
        if (platform::text::EqualsNoCase(r->name, target)) record = r.get();
    if (!record) {
        auto r = std::make_unique<tagQVXDocNameCount>();
        r->name = target;
        m_nameCounts.push_back(std::move(r));
        return replace(Format("%s(%s)", B.c_str(), target.c_str()));
    }
    if (record->count == 1) {
        // The first document of this target, written by this run, moves to
        // its number. A file already holding that number is not this run's
        // (no name of this run carries a number yet): it is never replaced.
        std::string first = replace(Format("%s(%s)", B.c_str(), record->name.c_str()));
        std::string numbered = replace(Format("%s(%s%03d)", B.c_str(), record->name.c_str(), 1));
        if (platform::fs::Exists(numbered))
            throw platform::FileException(platform::FileException::accessDenied, numbered, EEXIST);
        int err = 0;
        if (!platform::fs::Rename(first, numbered, false, &err))
            throw platform::FileException(platform::FileException::CauseFromErrno(err), first, err);
        record->count = 2;
        return replace(Format("%s(%s%03d)", B.c_str(), record->name.c_str(), 2));
    }
    ++record->count;
    return replace(Format("%s(%s%03d)", B.c_str(), record->name.c_str(), record->count));
}

std::string CQVXRefOption::CreateHtmlFilename(uint32_t kind, const std::string& mainProgram,
                                              const std::string& targetName, const std::string& extension,
                                              int page, const std::string& extInfo) {
    if (GetOutputStyle() != 1) return {};
    int contents = 0, frame = 0;
    if (In(kind, {110010, 110020}))
        contents = 29160, frame = 29144;
    else if (In(kind, {210010, 210020, 210030}))
        contents = 29153, frame = 29137;
    else if (In(kind, {210040, 220020}))
        contents = 29152, frame = 29136;
    else if (In(kind, {310010, 310020, 310030}))
        contents = 29154, frame = 29138;
    else if (In(kind, {410010, 410011, 410020, 410021, 410030, 410031}))
        contents = 29155, frame = 29139;
    else if (In(kind, {510010, 510020}))
        contents = 29156, frame = 29140;
    else if (In(kind, {610010, 610020}))
        contents = 29157, frame = 29141;
    else if (In(kind, {710010, 710020, 710030}))
        contents = 29158, frame = 29142;
    else if (In(kind, {810010, 810020}))
        contents = 29159, frame = 29143;
    else if (kind == 1010010)
        contents = 29161, frame = 29145;
    else
        return {};
    return CreateDocumentName(kind, QVXRequestString(page == 1 ? contents : frame), mainProgram, targetName,
                              extension, extInfo);
}

bool CQVXRefOption::CreateMetaFileFolder(const std::string& base) {
    if (base.empty()) return false;
    if (!m_strMetaFileFolder.empty()) return true;
    std::string dir;
    AddLastSeparator(base, dir);
    for (int i = 0; i <= 9999; ++i) {
        std::string candidate = Format("%s~WMF%04d", dir.c_str(), i);
        struct stat st;
        if (::lstat(platform::fs::NativePath(candidate).c_str(), &st) == 0) continue;
        if (!CreateFolder(candidate)) return false;
        m_strMetaFileFolder = candidate;
        return true;
    }
    return false;
}

std::string CQVXRefOption::GetImageFolder(uint32_t kind) const {
    std::string image = Req(m_pOption).GetOutputInf().GetCommonInf().GetImageFolder();
    if (!image.empty()) return image;
    std::string storage = GetStorage();
    if (GetStorageStyle() == 1) {
        std::string folder;
        GetPathname(storage, folder);
        return folder;
    }
    if (GetOutputStyle() != 1) return storage;
    int id = 0;
    switch (kind) {
        case 210010: id = 29096; break;
        case 310010: id = 29097; break;
        case 410010: id = 29098; break;
        case 610010: id = 29099; break;
        case 1010010: id = 29100; break;
        default: return storage;
    }
    std::string trimmed;
    TrimLastSeparator(storage, trimmed);
    std::string folder = Fmt(id, {&trimmed});
    CreateFolder(folder);  // a failure shows when the images are written
    return folder;
}

std::string CQVXRefOption::GetImageFontname() const {
    return GetRegStrData(REGKEY_WORD_INIT, "ImageFontName", QVXRequestString(29104), 127);
}

int CQVXRefOption::GetImageFontsize() const {
    return GetRegIntData(REGKEY_WORD_INIT, "ImageFontSize", 9);
}

bool CQVXRefOption::GetImageFont(platform::gdi::Font* font) const {
    if (!font) return false;
    return font->CreatePointFont(GetImageFontsize() * 10, GetImageFontname());
}
