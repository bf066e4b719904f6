// Queries of an open analysis database. Every result is a fresh list in an
// arena of its own; records handed back are identified by their keys only.
#include "outside/kcanalysis/analysis_db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "outside/kcanalysis/errors.h"
#include "outside/kcanalysis/schema.h"
#include "platform/except/walk_path.h"
#include "platform/fs/file_identity.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace outside::kcanalysis {

using platform::text::ToUpperAscii;

namespace {

// Answers questions about analysed sources by running SQL on a read-only SQLite database and
// turning rows into C records. Open comes first and refuses files of another layout, with a wrong
// companion, or damaged. A typical query checks its argument, then List runs the SQL through
// Chain, a Make function builds a record from each row, and Publish gives the records with their
// arena to the caller. The SEL macros fix the column order that the Make functions read by number,
// so the two change together. The connection, the error target and the lengths of the last viewed
// copy are shared between calls.
#define MODULE_SEL "SELECT m.id,m.path,m.kind,m.srcfmt,m.copyfmt,m.lines FROM module m "
// The first four columns, id, module, name and second name, are what NewNamed reads. The class and
// method lists begin the same way; anything added must go after them, and at the end if the later
// numbers are to hold.
#define PROG_SEL "SELECT p.id,p.module,p.name,p.ext,p.pkind,p.level,p.attr,p.copy,p.line,p.unit FROM prog p "
#define CLASS_SEL "SELECT u.id,u.module,u.name,u.ext,u.copy,u.line FROM unit u "
// The last column is the module of the class that is mentioned, while copy and line tell where the
// mention stands. A target without a unit row gives NULL there.
#define CREF_SEL                                                                                         \
    "SELECT r.id,r.target,r.name,r.ext,r.copy,r.line,r.how,(SELECT module FROM unit WHERE id=r.target) " \
    "FROM cref r "
#define METHOD_SEL                                                                                          \
    "SELECT u.id,u.module,u.name,u.ext,u.flags,u.property,u.objkind,u.cls,u.obj,u.copy,u.line,u.body FROM " \
    "unit u "
#define OBJECT_SEL "SELECT u.id,u.kind,u.parent,u.module,u.copy,u.line FROM unit u "
// The first four columns, id, module, copy and line, are what NewLocated reads; the file, call and
// label lists start alike.
#define ITEM_SEL                                                                                         \
    "SELECT i.id,i.module,i.copy,i.line,i.section,i.level,i.name,i.filler,i.length,i.attr,i.dtype FROM " \
    "item i "
#define FILE_SEL                                                                                         \
    "SELECT "                                                                                            \
    "f.id,f.module,f.copy,f.line,f.name,f.openmodes,f.kind,f.recfmt,f.block,f.recmin,f.recmax,f.access," \
    "f.orgflags,f.fdline FROM file f "
// The third column is the enclosing copy, not the copy a record was found in, so NewLocated does
// not fit these rows.
#define COPY_SEL \
    "SELECT c.id,c.module,c.parent,c.line,c.kind,c.suppress,c.found,c.text,c.path,c.library FROM copy c "
#define CALL_SEL "SELECT k.id,k.module,k.copy,k.line,k.name,k.kind,k.target,k.link FROM call k "
#define LABEL_SEL \
    "SELECT l.id,l.module,l.copy,l.line,l.kind,l.decl,l.name,l.secno,l.ownerno,l.secname FROM label l "
#define USE_SEL "SELECT s.id,s.copy,s.line,s.kind,s.unit,(SELECT kind FROM unit WHERE id=s.unit) FROM use s "
#define PARAM_SEL "SELECT a.mode,a.literal,a.text,a.item,a.seq FROM param a "

// A class with its factory and object definitions: the units whose
// elements belong to the class itself.
#define CLASS_SET "(SELECT id FROM unit WHERE id = ?1 OR (parent = ?1 AND kind IN (3,4)))"
// Statements of a section with its paragraphs (range 1; a paragraph's are
// its own). A join rather than IN (SELECT ...): that would build a temporary
// table per call.
#define LABEL_BODY "JOIN label b ON b.id = x.label AND (b.id = ?1 OR b.section = ?1)"
// Statements written under the label itself (range 2: a section without its
// paragraphs).
#define LABEL_OWN "WHERE x.label = ?1"
// Files of a class (see CLASS_SET) or of a single unit.
#define FILE_IN_CLASS FILE_SEL "WHERE f.unit IN " CLASS_SET " ORDER BY f.id"
// The numbered parameter ?1 lets one bound key serve a query that mentions it several times, as
// the class variant does through CLASS_SET. Both variants thus take the same key list.
#define FILE_IN_UNIT FILE_SEL "WHERE f.unit = ?1 ORDER BY f.id"
// Classes a unit mentions, each once at its first mention. NOT EXISTS keeps
// the per-call cost to the unit's own rows (GROUP BY would need a
// temporary table); IS matches the grouping's equality, NULL included.
#define CREF_FIRST_IN_UNIT                                                      \
    CREF_SEL                                                                    \
    "WHERE r.unit = ?1 AND NOT EXISTS (SELECT 1 FROM cref o WHERE o.unit = ?1 " \
    "AND o.nkey IS r.nkey AND o.id < r.id) ORDER BY r.id"

// SQLite gives 64-bit integers and the records have 32-bit fields. There is no range check, so
// keys and counts have to stay within 2147483647.
int32_t I32(int64_t v) {
    return static_cast<int32_t>(v);
}

// Empty parts are kept: "A\n\nB" gives A, an empty text and B. FileKeyInfo depends on this to
// match names and ids by position. An empty input gives no parts rather than one empty part.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size() && !s.empty()) {
        const size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Newline-separated names as a chain of text records.
KTACOMMONDATA* TextList(ResultArena& a, const std::string& joined) {
    // tail points at the link to be filled next, first head and then the pNext of the last record,
    // so the order is kept without a special case for the first name.
    KTACOMMONDATA* head = nullptr;
    KTACOMMONDATA** tail = &head;
    for (const auto& name : Split(joined)) {
        auto* n = a.New<KTACOMMONDATA>();
        n->pszText = a.Str(name);
        *tail = n;
        tail = &n->pNext;
    }
    return head;
}

// Hands the arena over under head and gives head to the caller.
template <class T>
bool Publish(std::unique_ptr<ResultArena> arena, T* head, T** out) {
    *out = static_cast<T*>(ResultArena::Publish(std::move(arena), head));
    // The constant result lets a query end with return Publish(...). An empty result is a success
    // too, with a null head.
    return true;
}

// What a source data entry holds, by the records chained in it.
constexpr uint8_t DataKindOf(const KTADATAITEMINFO*) {
    // The pointer is not read: the overloads pick the kind from its static type, so SourceList can
    // derive it from the field it fills.
    return KTA_KIND_DATAITEM;
}
constexpr uint8_t DataKindOf(const KTAFILEINFO*) {
    return KTA_KIND_FILE;
}
constexpr uint8_t DataKindOf(const KTACOPYINFO*) {
    return KTA_KIND_COPY;
}

// A record whose row starts id, module, copy, line (items, files, calls,
// labels).
template <class T>
T* NewLocated(ResultArena& a, Statement& s) {
    auto* r = a.New<T>();
    r->nId = I32(s.Int(0));
    r->nModuleId = I32(s.Int(1));
    r->nCopyId = I32(s.Int(2));
    // Copy key 0 means the line stands in the module itself; the flag is derived from the key so
    // that the two cannot disagree.
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(3));
    return r;
}

// A record whose row starts id, module, name, second name (programs, class
// definitions, methods).
template <class T>
T* NewNamed(ResultArena& a, Statement& s) {
    auto* r = a.New<T>();
    r->nId = I32(s.Int(0));
    r->nModuleId = I32(s.Int(1));
    r->pszName = a.Str(s.Text(2));
    r->pszSecondName = a.Str(s.Text(3), true);
    return r;
}

// Runs of blanks and tabs separate words and yield no empty ones: "  A   B" gives A and B. The
// last word needs the extra step after the loop, as no separator follows it.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

}  // namespace

namespace {

// The database file last found sound by the open check, held open so that
// its identity cannot pass to another file: opened again unchanged, it needs
// no second check. Process-wide, as the table of open databases is.
struct CheckedFile {
    // Guards the two fields below as a pair: a descriptor and the identity of the file it holds
    // open. A descriptor of -1 means that nothing has been noted yet.
    std::mutex lock;
    int fd = -1;
    struct stat identity {};
};

CheckedFile& LastChecked() {
    // A static inside a function is created once, at first use, even when several threads arrive
    // together.
    static CheckedFile checked;
    return checked;
}

// True when the file at path was found sound before and is still that file;
// opened is its identity from before the connection was opened.
bool CheckedBefore(const std::string& path, const struct stat& opened) {
    // Two comparisons are needed. The noted identity must match the file seen before the
    // connection was opened, and the path must still lead to that file now; if it was replaced in
    // between, the connection may be on the new file, and the check has to run.
    CheckedFile& c = LastChecked();
    std::lock_guard<std::mutex> guard(c.lock);
    struct stat now;
    return c.fd >= 0 && platform::fs::SameFileUnchanged(c.identity, opened) &&
           ::stat(platform::fs::NativePath(path).c_str(), &now) == 0 &&
           platform::fs::SameFileUnchanged(now, opened);
}

// Keeps fd and its file's identity now as the file last found sound.
void Note(int fd, const struct stat& identity) {
    // Takes over fd. The previous descriptor is closed here, which frees the identity it was
    // holding, and the new one stays open until another file is noted.
    CheckedFile& c = LastChecked();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.fd >= 0) ::close(c.fd);
    c.fd = fd;
    c.identity = identity;
}

// Notes the file at path as sound when it is still the file the connection
// was opened on (identity opened).
void NoteChecked(const std::string& path, const struct stat& opened) {
    // Opens a descriptor of its own, since the one inside SQLite is not at hand. If the path no
    // longer leads to the expected file, the descriptor is closed and nothing is noted; the cost
    // is one more check at the next open.
    const int fd = ::open(platform::fs::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat now;
    if (fd < 0 || ::fstat(fd, &now) != 0 || !platform::fs::SameFileUnchanged(now, opened)) {
        if (fd >= 0) ::close(fd);
        return;
    }
    Note(fd, now);
}

}  // namespace

// Lets a database that was just written skip the page check at its first Open. The descriptor
// built is used to read the identity and remains the caller's; a negative one is ignored, and so
// is a path that leads to another file by now.
void NoteBuiltDatabase(const std::string& path, int built) {
    struct stat written;
    if (built >= 0 && ::fstat(built, &written) == 0) NoteChecked(path, written);
}

// One unit of a module together with what it is reported under. For a program or a class, ref and
// unit are the same key. For a method, method and unit are the method's key and ref is its class.
// classSet asks for the elements of the factory and object definitions as well.
struct AnalysisDb::SourceUnit {
    uint8_t refKind = 0;  // 2 program, 3 class
    int64_t ref = 0;      // program unit, or class unit
    int64_t method = 0;   // method unit
    int64_t unit = 0;     // the unit whose elements are listed
    bool classSet = false;
};

// The checks go from cheap to costly: the file, the connection, the meta table, the companion and,
// last, the pages. Once the connection is open, a refusal closes it before returning, so a failed
// Open leaves no half-usable database.
bool AnalysisDb::Open(const std::string& path, KTAERRORINFO* err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The part after the last slash is used in messages. Without a slash the search gives npos,
    // and npos + 1 is 0, so the whole path is taken.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The identity is read before SQLite opens the file. Read afterwards, a replacement in between
    // would go unnoticed and the result of the page check could be noted for the wrong file.
    struct stat opened;
    if (!fs::is_regular_file(platform::fs::NativePath(path), ec) ||
        ::stat(platform::fs::NativePath(path).c_str(), &opened) != 0) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_NOTFOUND, 0, 0, name);
        return false;
    }
    if (m_db.Open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_OPEN, 0, 0, name);
        return false;
    }
    // Queries walk the whole file over and over: map it and cache generously.
    // The file is only ever replaced by a rename, never written in place, so
    // the shared lock taken by the first read is kept until close: otherwise
    // every statement locks, unlocks and stats the file and its journal.
    m_db.Exec("PRAGMA mmap_size=1073741824; PRAGMA cache_size=-32768; PRAGMA locking_mode=EXCLUSIVE;");
    std::string version, identity, layout;
    int rc = SQLITE_OK;
    bool readable = true;
    {
        // Statements end before the connection may be closed below.
        Statement s = m_db.Acquire("SELECT key, value FROM meta");
        // SQLite reads the file when the first statement is prepared or run, so a file that is no
        // database shows up here and not at the opening above.
        if (!s.Valid()) {
            readable = false;
            rc = m_db.LastError();
        } else {
            // Unknown keys are passed over, and a key that is absent leaves its text empty, which
            // then fails the version or layout comparison.
            while ((rc = s.Step()) == SQLITE_ROW) {
                if (s.Text(0) == "version") version = s.Text(1);
                if (s.Text(0) == "identity") identity = s.Text(1);
                if (s.Text(0) == "layout") layout = s.Text(1);
            }
            // Rows that stop for any reason but the end of the table mean a read error, even when
            // the three values were already found.
            readable = rc == SQLITE_DONE;
        }
    }
    if (!readable) {
        // Not an SQLite file of ours, or a damaged one.
        m_db.Close();
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_DAMAGED, KTA_ATYPE_VERSION, rc, name);
        return false;
    }
    // Version and layout have to match exactly; an older database is refused as well as a newer
    // one. They are compared as text because meta stores text.
    if (version != std::to_string(kSchemaVersion) || layout != std::to_string(kSchemaLayout)) {
        m_db.Close();
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_VERSION, KTA_ATYPE_VERSION, 0, name);
        return false;
    }
    const std::string companion = CompanionPath(path);
    std::ifstream in;
    if (platform::fs::CheckInputFile(companion))
        in.open(platform::fs::NativePath(companion), std::ios::binary);
    // Reached both when the input check turned the companion down and when it could not be opened;
    // the caller sees the same code for the two.
    if (!in.is_open()) {
        m_db.Close();
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_MISSING, 0, 0,
                 companion.substr(companion.find_last_of('/') + 1));
        return false;
    }
    std::string head;
    std::getline(in, head);
    // The companion is opened in binary mode, so a carriage return before the line feed is still
    // there and would spoil the comparison.
    if (!head.empty() && head.back() == '\r') head.pop_back();
    // The first line of the companion repeats version and identity of its database, separated by
    // tabs. A companion from another build of the same sources has the right name but a different
    // identity, and is refused.
    if (head != "KTAQFL\t" + version + "\t" + identity) {
        m_db.Close();
        SetError(err, KTA_OTYPE_COMPANION, KTA_OCODE_MISMATCH, 0, 0,
                 companion.substr(companion.find_last_of('/') + 1));
        return false;
    }
    // A damaged page is found now rather than in the middle of a document,
    // once for each file.
    bool sound = CheckedBefore(path, opened);
    std::string finding;
    if (!sound) {
        // quick_check gives the single row "ok" for an intact file and findings otherwise; the
        // first is kept for the message. The block ends the statement before the connection is
        // closed below.
        Statement s = m_db.Acquire("PRAGMA quick_check");
        sound = s.Step() == SQLITE_ROW && s.Text(0) == "ok";
        if (!sound && s.Valid()) finding = s.Text(0);
        if (sound) NoteChecked(path, opened);
    }
    if (!sound) {
        // Needs the open connection to look up the page, so it runs before Close.
        const std::string part = DamagedPart(finding);
        m_db.Close();
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_DAMAGED, 0, 0, part.empty() ? name : name + ": " + part);
        return false;
    }
    // Set last, after the final check has passed.
    m_version = kSchemaVersion;
    return true;
}

// Turns a finding into words for the message: "... page 30 cell 4 ..." becomes "table item, page
// 30" if that page belongs to the table item. A finding without a page number gives an empty text,
// and the caller then reports the file name alone.
std::string AnalysisDb::DamagedPart(const std::string& finding) {
    // The check names the first damaged page ("... page 30 cell 4: ...");
    // the page belongs to a table or an index.
    const size_t at = finding.find("page ");
    if (at == std::string::npos) return {};
    // Skips the five characters of "page " and reads digits up to the next other character. No
    // digits give 0, which is refused below because pages count from 1.
    const int64_t page = std::strtoll(finding.c_str() + at + 5, nullptr, 10);
    if (page <= 0) return {};
    std::string part = "page " + std::to_string(page);
    Statement s = m_db.Acquire(
        "SELECT d.name, (SELECT m.type FROM sqlite_master m WHERE m.name = d.name) FROM dbstat d "
        "WHERE d.pageno = ?");
    // dbstat is an optional part of SQLite. Where it is not built in, the statement is not valid
    // and the page number alone is reported.
    if (s.Valid()) {
        s.Bind(1, page);
        if (s.Step() == SQLITE_ROW) part = s.Text(1) + " " + s.Text(0) + ", " + part;
    }
    return part;
}

// For mistakes in a request: the object type and code stay 0. It returns false so that a caller
// can record the error and leave in one statement, as Damaged and QueryFailed also allow.
bool AnalysisDb::Fail(int aType, int aCode, const char* what) {
    SetError(m_err, 0, 0, aType, aCode, what);
    return false;
}

bool AnalysisDb::Damaged(int aType, int aCode, const char* what) {
    SetError(m_err, KTA_OTYPE_DATABASE, KTA_OCODE_DAMAGED, aType, aCode, what);
    return false;
}

// A statement that cannot be prepared or stepped is reported as a damaged database, with SQLite's
// own code and message. It must run before another statement replaces them.
bool AnalysisDb::QueryFailed() {
    SetError(m_err, KTA_OTYPE_DATABASE, KTA_OCODE_DAMAGED, KTA_ATYPE_QUERY, m_db.LastError(),
             m_db.LastMessage());
    return false;
}

// True means the pointer was null and the error is already recorded, so the callers just return
// false.
bool AnalysisDb::Missing(const void* record) {
    if (record) return false;
    Fail(KTA_ATYPE_ARGUMENT, 1, "a record argument is null");
    return true;
}

// Two negative results keep the cases apart: -1 for a null record and -2 for a kind that is no
// unit. Kind decides the cast, so it has to describe the record that is really passed.
int64_t AnalysisDb::UnitOf(void* unit, unsigned char kind) {
    if (!unit) return -1;
    switch (kind) {
        // A program has two keys: nId is its row in prog and nUnitId its row in unit. Elements
        // hang on the unit, which its entries share, so the unit key is the one to use. The other
        // kinds are unit rows themselves.
        case KTA_KIND_PROGRAM: return static_cast<KTAPROGRAMINFO*>(unit)->nUnitId;
        case KTA_KIND_CLASS: return static_cast<KTACLASSINFO*>(unit)->nId;
        case KTA_KIND_OBJECT: return static_cast<KTAOBJECTINFO*>(unit)->nId;
        case KTA_KIND_METHOD: return static_cast<KTAMETHODINFO*>(unit)->nId;
        default: return -2;
    }
}

// Translates the codes of UnitOf into recorded errors. The null case calls Missing for its side
// effect alone, and the comma expression yields false.
bool AnalysisDb::UnitKey(void* unit, unsigned char kind, int64_t* u) {
    *u = UnitOf(unit, kind);
    if (*u == -1) return Missing(nullptr), false;
    if (*u == -2) return Fail(KTA_ATYPE_KIND, kind, "unknown unit kind");
    return true;
}

// Lets one query path take both kinds of maker: a member function is called on this object, a
// lambda directly. The choice is made at compile time because the other form would not compile.
template <class Make>
auto AnalysisDb::MakeRow(Make make, ResultArena& a, Statement& s) {
    if constexpr (std::is_member_function_pointer_v<Make>)
        return (this->*make)(a, s);
    else
        return make(a, s);
}

// For lookups where having no record is a normal answer. Keys are bound in the order given, from
// position 1. A statement that finds no row or cannot be stepped gives nullptr, without an error
// being recorded.
template <class Make, class... Keys>
auto AnalysisDb::First(ResultArena& a, const char* sql, Make make, const Keys&... keys) {
    Statement s = m_db.Acquire(sql);
    int n = 0;
    (s.Bind(++n, keys), ...);
    return s.Step() == SQLITE_ROW ? MakeRow(make, a, s) : nullptr;
}

// Runs a query and appends its records to a chain in the caller's arena. Because it appends, a
// result can be put together from several queries, as ExternalProg and the renames relation do.
// Without rows the chain is unchanged and the call succeeds.
template <class T, class Make>
bool AnalysisDb::Chain(ResultArena& a, const char* sql, std::initializer_list<int64_t> keys, T** head,
                       Make make) {
    Statement s = m_db.Acquire(sql);
    if (!s.Valid()) return QueryFailed();
    int n = 0;
    for (int64_t k : keys) s.Bind(++n, k);
    int rc;
    if constexpr (requires(T * t) { t->pNext; }) {
        // Walks to the end of what is already chained before adding; for an empty chain that is
        // head itself.
        T** tail = head;
        while (*tail) tail = &(*tail)->pNext;
        while ((rc = s.Step()) == SQLITE_ROW) {
            T* r = MakeRow(make, a, s);
            if (!r) continue;
            *tail = r;
            tail = &r->pNext;
        }
    } else {
        // A record that is never chained: the first row answers.
        rc = s.Step();
        if (rc == SQLITE_ROW) {
            *head = MakeRow(make, a, s);
            // Marks the single row as a complete result, since the shared return below takes
            // SQLITE_DONE as success. With no row, rc is already SQLITE_DONE and head stays null.
            rc = SQLITE_DONE;
        }
    }
    return rc == SQLITE_DONE ? true : QueryFailed();
}

// The usual form of a query: one arena, one chain. If Chain fails, the arena is destroyed with the
// records made so far and out is not written. An empty answer is a success with a null list.
template <class T, class Make>
bool AnalysisDb::List(int kind, const char* sql, std::initializer_list<int64_t> keys, T** out, Make make) {
    auto arena = std::make_unique<ResultArena>(kind);
    T* head = nullptr;
    if (!Chain(*arena, sql, keys, &head, make)) return false;
    return Publish(std::move(arena), head, out);
}

// ---- record makers ----------------------------------------------------

KTAMODULENAMEINFO* AnalysisDb::MakeModule(ResultArena& a, Statement& s) {
    auto* r = a.New<KTAMODULENAMEINFO>();
    r->nId = I32(s.Int(0));
    r->pszName = a.Str(s.Text(1));
    r->byKind = static_cast<uint8_t>(s.Int(2));
    r->bySrcFormat = static_cast<uint8_t>(s.Int(3));
    r->byCopyFormat = static_cast<uint8_t>(s.Int(4));
    r->nLines = I32(s.Int(5));
    return r;
}

KTAPROGRAMINFO* AnalysisDb::MakeProgram(ResultArena& a, Statement& s) {
    auto* r = NewNamed<KTAPROGRAMINFO>(a, s);
    r->byKind = static_cast<uint8_t>(s.Int(4));
    r->byLevel = static_cast<uint8_t>(s.Int(5));
    r->byAttribute = static_cast<uint8_t>(s.Int(6));
    r->nCopyId = I32(s.Int(7));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(8));
    // Several prog rows can share this unit: the main program and its entries, which have level 3.
    // Callers that want a program's elements go through this key.
    r->nUnitId = I32(s.Int(9));
    return r;
}

KTACLASSINFO* AnalysisDb::MakeClassDef(ResultArena& a, Statement& s) {
    auto* r = NewNamed<KTACLASSINFO>(a, s);
    r->nCopyId = I32(s.Int(4));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(5));
    return r;
}

// Describes a mention, not a definition: copy and line belong to the place where the name is used,
// while the module is that of the class. nRefId is the mention's own row; nId is 0 for a class the
// database does not define, and the kind follows from that.
KTACLASSINFO* AnalysisDb::MakeClassRef(ResultArena& a, Statement& s) {
    auto* r = a.New<KTACLASSINFO>();
    r->nRefId = I32(s.Int(0));
    r->nId = I32(s.Int(1));
    r->byKind = r->nId ? KTA_CLASS_DEFINED : KTA_CLASS_OUTSIDE;
    r->pszName = a.Str(s.Text(2));
    r->pszSecondName = a.Str(s.Text(3), true);
    r->nCopyId = I32(s.Int(4));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(5));
    r->byHow = static_cast<uint8_t>(s.Int(6));
    r->nModuleId = I32(s.Int(7));
    return r;
}

// With resolveBody a prototype is answered by the record of its separately compiled body. If the
// body's row is not found, the code falls through and describes the prototype itself.
KTAMETHODINFO* AnalysisDb::MakeMethod(ResultArena& a, Statement& s, bool resolveBody) {
    const int64_t body = s.Int(11);
    if (resolveBody && body != 0) {
        // A prototype whose body is compiled on its own stands for that body.
        KTAMETHODINFO* r = MethodById(a, body, false);
        if (r) {
            // Name, module, copy and line remain those of the body. The flags of both are joined,
            // the prototype flag is taken out, and class and object come from the prototype, which
            // is the one written inside the class.
            r->byFlags =
                static_cast<uint8_t>((r->byFlags | s.Int(4) | KTA_METHOD_SEPARATE) & ~KTA_METHOD_PROTOTYPE);
            r->nClassId = I32(s.Int(7));
            r->nObjectId = I32(s.Int(8));
            r->byObject = static_cast<uint8_t>(s.Int(6));
            return r;
        }
    }
    auto* r = NewNamed<KTAMETHODINFO>(a, s);
    r->byFlags = static_cast<uint8_t>(s.Int(4));
    r->byProperty = static_cast<uint8_t>(s.Int(5));
    r->byObject = static_cast<uint8_t>(s.Int(6));
    r->nClassId = I32(s.Int(7));
    r->nObjectId = I32(s.Int(8));
    r->nCopyId = I32(s.Int(9));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(10));
    return r;
}

KTAOBJECTINFO* AnalysisDb::MakeObject(ResultArena& a, Statement& s) {
    auto* r = a.New<KTAOBJECTINFO>();
    r->nId = I32(s.Int(0));
    // The queries for objects select kinds 3 and 4, so whatever is not 3 here is an object
    // definition.
    r->byKind = s.Int(1) == 3 ? KTA_OBJECT_FACTORY : KTA_OBJECT_OBJECT;
    r->nClassId = I32(s.Int(2));
    r->nModuleId = I32(s.Int(3));
    r->nCopyId = I32(s.Int(4));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(5));
    return r;
}

KTADATAITEMINFO* AnalysisDb::MakeItem(ResultArena& a, Statement& s) {
    auto* r = NewLocated<KTADATAITEMINFO>(a, s);
    r->wSection = static_cast<uint16_t>(s.Int(4));
    r->wLevel = static_cast<uint16_t>(s.Int(5));
    const bool filler = s.Int(7) != 0;
    // FILLER is supplied when the source left the name out. A filler row with a stored name keeps
    // that name, and the item kind is set from the flag in either case.
    r->pszName = a.Str(filler && s.Text(6).empty() ? std::string("FILLER") : s.Text(6));
    r->byItemKind = filler ? KTA_ITEM_FILLER : KTA_ITEM_NAMED;
    r->nLength = I32(s.Int(8));
    r->byAttribute = static_cast<uint8_t>(s.Int(9));
    r->wDataType = static_cast<uint16_t>(s.Int(10));
    return r;
}

KTAFILEINFO* AnalysisDb::MakeFile(ResultArena& a, Statement& s) {
    auto* r = NewLocated<KTAFILEINFO>(a, s);
    r->pszName = a.Str(s.Text(4));
    r->wOpenMode = static_cast<uint16_t>(s.Int(5));
    r->byFileKind = static_cast<uint8_t>(s.Int(6));
    r->byRecordFormat = static_cast<uint8_t>(s.Int(7));
    r->nBlockLength = I32(s.Int(8));
    r->nRecordMin = I32(s.Int(9));
    r->nRecordSize = I32(s.Int(10));
    r->byAccess = static_cast<uint8_t>(s.Int(11));
    r->dwOrganization = static_cast<uint32_t>(s.Int(12));
    r->nFdLine = I32(s.Int(13));
    return r;
}

KTACOPYINFO* AnalysisDb::MakeCopy(ResultArena& a, Statement& s) {
    auto* r = a.New<KTACOPYINFO>();
    r->nId = I32(s.Int(0));
    r->nModuleId = I32(s.Int(1));
    r->nParentId = I32(s.Int(2));
    // A parent of 0 is a copy written directly in the module, so the nested flag follows from the
    // key.
    r->wNested = r->nParentId != 0;
    r->nLine = I32(s.Int(3));
    r->byKind = static_cast<uint8_t>(s.Int(4));
    r->bySuppress = static_cast<uint8_t>(s.Int(5));
    r->byFound = static_cast<uint8_t>(s.Int(6));
    r->pszTextName = a.Str(s.Text(7));
    r->pszPath = a.Str(s.Text(8));
    r->pszLibrary = a.Str(s.Text(9), true);
    return r;
}

KTACALLNAMEINFO* AnalysisDb::MakeCall(ResultArena& a, Statement& s) {
    auto* r = NewLocated<KTACALLNAMEINFO>(a, s);
    r->pszName = a.Str(s.Text(4));
    r->byCallKind = static_cast<uint8_t>(s.Int(5));
    r->byLinkType = static_cast<uint8_t>(s.Int(7));
    const int64_t target = s.Int(6);
    // The called program is built in the same arena, so it lives exactly as long as the call
    // record. A target of 0, or one whose row is not found, leaves the pointer as New made it.
    if (target) r->pProgram = First(a, PROG_SEL "WHERE p.id = ?", &AnalysisDb::MakeProgram, target);
    return r;
}

KTAPROCNAMEINFO* AnalysisDb::MakeLabel(ResultArena& a, Statement& s) {
    auto* r = NewLocated<KTAPROCNAMEINFO>(a, s);
    r->byKind = static_cast<uint8_t>(s.Int(4));
    // The comment flag is set whatever the row holds; the decl column adds the declaratives flag
    // to it.
    r->byFlags = static_cast<uint8_t>(KTA_LABEL_COMMENT | (s.Int(5) ? KTA_LABEL_DECLARATIVES : 0));
    r->pszName = a.Str(s.Text(6));
    r->wSection = static_cast<uint16_t>(s.Int(7));
    r->wOwner = static_cast<uint16_t>(s.Int(8));
    r->pszSection = a.Str(s.Text(9), true);
    return r;
}

namespace {
// An item's use kind carries the reference bit 0x80 or the set bit 0x40 that
// the cross-reference documents read; file operation kinds stay as stored.
uint8_t ItemUseBits(uint8_t kind) {
    switch (kind) {
        case KTA_USE_REFERENCED:
        case KTA_USE_PARAMETER:
        case KTA_USE_DEPENDING: return static_cast<uint8_t>(kind | KTA_USE_REFERENCE);
        case KTA_USE_MODIFIED: return static_cast<uint8_t>(kind | KTA_USE_SET);
        default: return kind;
    }
}
}  // namespace

KTAPOSITIONINFO* AnalysisDb::MakePosition(ResultArena& a, Statement& s) {
    auto* r = a.New<KTAPOSITIONINFO>();
    r->nId = I32(s.Int(0));
    r->nCopyId = I32(s.Int(1));
    r->wInCopy = r->nCopyId != 0;
    r->nLine = I32(s.Int(2));
    r->byUseKind = ItemUseBits(static_cast<uint8_t>(s.Int(3)));
    const int64_t unit = s.Int(4), unitKind = s.Int(5);
    // Kind 1 is a program and kind 5 a method. The kind is written after the lookup and is 0 when
    // that found nothing, so a reader can rely on pUnit whenever byUnitKind is set. Other unit
    // kinds get no pointer.
    if (unitKind == 1) {
        r->pUnit = ProgramOfUnit(a, unit);
        r->byUnitKind = r->pUnit ? KTA_KIND_PROGRAM : 0;
    } else if (unitKind == 5) {
        r->pUnit = MethodById(a, unit, false);
        r->byUnitKind = r->pUnit ? KTA_KIND_METHOD : 0;
    }
    return r;
}

KTAPARAMETERINFO* AnalysisDb::MakeParameter(ResultArena& a, Statement& s) {
    auto* r = a.New<KTAPARAMETERINFO>();
    r->byMode = static_cast<uint8_t>(s.Int(0));
    r->pszText = a.Str(s.Text(2));
    const int64_t item = s.Int(3);
    // The literal flag takes precedence over an item key. The kind is then derived from the record
    // found, so an item whose row is absent is shown as a literal with the stored text.
    if (item && !s.Int(1)) r->pItem = First(a, ITEM_SEL "WHERE i.id = ?", &AnalysisDb::MakeItem, item);
    r->byKind = r->pItem ? KTA_PARAM_ITEM : KTA_PARAM_LITERAL;
    r->nSeq = I32(s.Int(4));
    return r;
}

// A unit may have several prog rows. Leaving out level 3, the entries, picks the program itself.
KTAPROGRAMINFO* AnalysisDb::ProgramOfUnit(ResultArena& a, int64_t unit) {
    return First(a, PROG_SEL "WHERE p.unit = ? AND p.level <> 3", &AnalysisDb::MakeProgram, unit);
}

// MakeMethod needs one argument more than a row maker is given, so a lambda carries resolveBody
// along.
KTAMETHODINFO* AnalysisDb::MethodById(ResultArena& a, int64_t id, bool resolveBody) {
    return First(
        a, METHOD_SEL "WHERE u.id = ? AND u.kind = 5",
        [this, resolveBody](ResultArena& x, Statement& s) { return MakeMethod(x, s, resolveBody); }, id);
}

KTACLASSINFO* AnalysisDb::ClassById(ResultArena& a, int64_t id) {
    return First(a, CLASS_SEL "WHERE u.id = ? AND u.kind = 2", &AnalysisDb::MakeClassDef, id);
}

KTAMODULENAMEINFO* AnalysisDb::ModuleById(ResultArena& a, int64_t id) {
    return First(a, MODULE_SEL "WHERE m.id = ?", &AnalysisDb::MakeModule, id);
}

// Names are matched through nkey, which holds them in upper case, so the spelling in the source
// does not matter. If a module defines a name more than once, the lowest id wins. An empty name
// finds nothing and runs no query.
KTADATAITEMINFO* AnalysisDb::ItemByName(ResultArena& a, int64_t module, const std::string& name) {
    if (name.empty()) return nullptr;
    return First(a, ITEM_SEL "WHERE i.module = ? AND i.nkey = ? ORDER BY i.id LIMIT 1", &AnalysisDb::MakeItem,
                 module, ToUpperAscii(name));
}

// ---- programs -----------------------------------------------------------

bool AnalysisDb::ProgInModule(KTAMODULENAMEINFO* m, KTAPROGRAMINFO** out) {
    if (Missing(m)) return false;
    return List(KTA_KIND_PROGRAM, PROG_SEL "WHERE p.module = ? ORDER BY p.id", {m->nId}, out,
                &AnalysisDb::MakeProgram);
}

// Goes one level down: programs whose unit has this unit as its parent. Programs nested deeper
// come from asking again with the records returned, and the entries of level 3 are left out.
bool AnalysisDb::InternalProg(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out) {
    if (Missing(p)) return false;
    return List(KTA_KIND_PROGRAM,
                PROG_SEL
                "JOIN unit u ON u.id = p.unit WHERE u.parent = ? AND u.kind = 1 AND p.level <> 3 "
                "ORDER BY p.id",
                {p->nUnitId}, out, &AnalysisDb::MakeProgram);
}

bool AnalysisDb::ExternalProg(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out) {
    if (Missing(p)) return false;
    // The enclosing programs, innermost first: the parent chain walked by
    // key (a recursive query would build two temporary tables per call).
    auto parentOf = [this](int64_t unit, int64_t& parent) {
        // Reads one link of the chain. The result -1 means there is no such unit and 0 that the
        // unit has no parent; both end the walk, while a failed read makes the lambda return
        // false.
        Statement s = m_db.Acquire("SELECT parent FROM unit WHERE id = ?");
        if (!s.Valid()) return QueryFailed();
        s.Bind(1, unit);
        const int rc = s.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return QueryFailed();
        parent = rc == SQLITE_ROW ? s.Int(0) : -1;
        return true;
    };
    auto arena = std::make_unique<ResultArena>(KTA_KIND_PROGRAM);
    KTAPROGRAMINFO* head = nullptr;
    platform::WalkPath<int64_t> path;
    // The starting unit is entered first, so a chain that leads back to it is caught as well.
    // Without this record of visited units a circular parent link would loop for ever.
    path.Enter(p->nUnitId);
    int64_t up = 0;
    if (!parentOf(p->nUnitId, up)) return false;
    // -1: the unit is not in the database (or 0: the outermost was reached).
    while (up != -1 && up != 0) {
        if (!path.Enter(up))
            return Damaged(KTA_ATYPE_RECORD, p->nId, "damaged database: a program is nested in itself");
        // Each step appends to the end, which gives the innermost first: for C inside B inside A
        // the walk visits B, then A, then reads parent 0 and stops. A unit without a program row
        // adds nothing, and the walk goes on above it.
        if (!Chain(*arena, PROG_SEL "WHERE p.unit = ? AND p.level <> 3", {up}, &head,
                   &AnalysisDb::MakeProgram))
            return false;
        int64_t next = 0;
        if (!parentOf(up, next)) return false;
        up = next;
    }
    return Publish(std::move(arena), head, out);
}

bool AnalysisDb::SubEntry(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out) {
    if (Missing(p)) return false;
    return List(KTA_KIND_PROGRAM, PROG_SEL "WHERE p.unit = ? AND p.level = 3 ORDER BY p.id", {p->nUnitId},
                out, &AnalysisDb::MakeProgram);
}

bool AnalysisDb::MainEntry(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out) {
    if (Missing(p)) return false;
    return List(KTA_KIND_PROGRAM, PROG_SEL "WHERE p.unit = ? AND p.level <> 3", {p->nUnitId}, out,
                &AnalysisDb::MakeProgram);
}

bool AnalysisDb::ProcedureLinkageType(KTAPROGRAMINFO* p, unsigned char* out) {
    if (Missing(p)) return false;
    // The three keys have to agree. A record that does not match the row in program, unit and
    // module is reported as not in the database.
    Statement s = m_db.Acquire("SELECT link FROM prog WHERE id = ? AND unit = ? AND module = ?");
    if (!s.Valid()) return QueryFailed();
    s.Bind(1, p->nId).Bind(2, p->nUnitId).Bind(3, p->nModuleId);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return Fail(KTA_ATYPE_RECORD, p->nId, "the program is not in the database");
    if (rc != SQLITE_ROW) return QueryFailed();
    *out = static_cast<unsigned char>(s.Int(0));
    return true;
}

bool AnalysisDb::CallInfo(void* unit, unsigned char kind, KTACALLNAMEINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    return List(KTA_KIND_CALL, CALL_SEL "WHERE k.unit = ? ORDER BY k.id", {u}, out, &AnalysisDb::MakeCall);
}

// List 1 holds the parameters with a mode other than 4, list 2 those with mode 4. Owner kind 1
// goes with a unit key.
bool AnalysisDb::ProcedureParameter(void* unit, unsigned char kind, int which, KTAPARAMETERINFO** out) {
    if (Missing(unit)) return false;
    if (which != 1 && which != 2) return Fail(KTA_ATYPE_KIND, which, "unknown parameter list");
    int64_t okind = 1, owner = UnitOf(unit, kind);
    if (owner == -2) return Fail(KTA_ATYPE_KIND, kind, "unknown unit kind");
    // An entry shares its unit with the main program but has parameters of its own. They are
    // stored under owner kind 2 with the prog row as key; by the unit key the main program's would
    // come back.
    if (kind == KTA_KIND_PROGRAM && static_cast<KTAPROGRAMINFO*>(unit)->byLevel == KTA_PROG_ENTRY) {
        okind = 2;
        owner = static_cast<KTAPROGRAMINFO*>(unit)->nId;
    }
    return List(KTA_KIND_PARAMETER,
                which == 1 ? PARAM_SEL "WHERE a.okind = ? AND a.owner = ? AND a.mode <> 4 ORDER BY a.seq"
                           : PARAM_SEL "WHERE a.okind = ? AND a.owner = ? AND a.mode = 4 ORDER BY a.seq",
                {okind, owner}, out, &AnalysisDb::MakeParameter);
}

// The same two lists as for a procedure, stored under owner kind 3 with the call's key.
bool AnalysisDb::ParameterOfCall(KTACALLNAMEINFO* call, int which, KTAPARAMETERINFO** out) {
    if (Missing(call)) return false;
    if (which != 1 && which != 2) return Fail(KTA_ATYPE_KIND, which, "unknown parameter list");
    return List(KTA_KIND_PARAMETER,
                which == 1 ? PARAM_SEL "WHERE a.okind = 3 AND a.owner = ? AND a.mode <> 4 ORDER BY a.seq"
                           : PARAM_SEL "WHERE a.okind = 3 AND a.owner = ? AND a.mode = 4 ORDER BY a.seq",
                {call->nId}, out, &AnalysisDb::MakeParameter);
}

bool AnalysisDb::ModuleOfSourceUnit(void* unit, unsigned char kind, KTAMODULENAMEINFO** out) {
    if (Missing(unit)) return false;
    int64_t module = 0;
    switch (kind) {
        case KTA_KIND_PROGRAM: module = static_cast<KTAPROGRAMINFO*>(unit)->nModuleId; break;
        case KTA_KIND_CLASS: module = static_cast<KTACLASSINFO*>(unit)->nModuleId; break;
        case KTA_KIND_OBJECT: module = static_cast<KTAOBJECTINFO*>(unit)->nModuleId; break;
        case KTA_KIND_METHOD: module = static_cast<KTAMETHODINFO*>(unit)->nModuleId; break;
        default: return Fail(KTA_ATYPE_KIND, kind, "unknown unit kind");
    }
    return List(KTA_KIND_MODULE, MODULE_SEL "WHERE m.id = ?", {module}, out, &AnalysisDb::MakeModule);
}

// Fetches the module record for its two format fields and releases it again, so the caller gets
// plain numbers and owns nothing. Both are set to 0 before the call fails for a unit whose module
// is not found.
bool AnalysisDb::SrfOption(void* unit, unsigned char kind, int* src, int* copy) {
    KTAMODULENAMEINFO* m = nullptr;
    if (!ModuleOfSourceUnit(unit, kind, &m)) return false;
    *src = m ? m->bySrcFormat : 0;
    *copy = m ? m->byCopyFormat : 0;
    // After the release m is compared with null but not read.
    ResultArena::Release(KTA_KIND_MODULE, m);
    if (!m) return Fail(KTA_ATYPE_RECORD, kind, "the unit is not in the database");
    return true;
}

// ---- copies -------------------------------------------------------------

bool AnalysisDb::CopyFileInSourceUnit(void* unit, unsigned char kind, unsigned char copyKind,
                                      KTACOPYINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    return List(KTA_KIND_COPY, COPY_SEL "WHERE c.unit = ? AND c.kind = ? ORDER BY c.id", {u, copyKind}, out,
                &AnalysisDb::MakeCopy);
}

bool AnalysisDb::ChildCopyFile(KTACOPYINFO* c, KTACOPYINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_COPY, COPY_SEL "WHERE c.parent = ? ORDER BY c.id", {c->nId}, out,
                &AnalysisDb::MakeCopy);
}

bool AnalysisDb::ParentCopyFile(KTACOPYINFO* c, KTACOPYINFO** out) {
    if (Missing(c)) return false;
    // An outermost copy has parent 0, which stands for no copy, so the answer is then an empty
    // list.
    return List(KTA_KIND_COPY, COPY_SEL "WHERE c.id = ?", {c->nParentId}, out, &AnalysisDb::MakeCopy);
}

// Finds the copy an element was written in. The kind selects the cast and has to fit the record.
// For a copy the question is about the copy around it, hence the parent key.
bool AnalysisDb::CopyNameOfData(void* element, unsigned char kind, KTACOPYINFO** out) {
    if (Missing(element)) return false;
    int64_t copy = 0;
    switch (kind) {
        case KTA_KIND_DATAITEM: copy = static_cast<KTADATAITEMINFO*>(element)->nCopyId; break;
        case KTA_KIND_POSITION: copy = static_cast<KTAPOSITIONINFO*>(element)->nCopyId; break;
        case KTA_KIND_COPY: copy = static_cast<KTACOPYINFO*>(element)->nParentId; break;
        case KTA_KIND_FILE: copy = static_cast<KTAFILEINFO*>(element)->nCopyId; break;
        case KTA_KIND_CALL: copy = static_cast<KTACALLNAMEINFO*>(element)->nCopyId; break;
        case KTA_KIND_CLASS: copy = static_cast<KTACLASSINFO*>(element)->nCopyId; break;
        case KTA_KIND_PROGRAM: copy = static_cast<KTAPROGRAMINFO*>(element)->nCopyId; break;
        case KTA_KIND_METHOD: copy = static_cast<KTAMETHODINFO*>(element)->nCopyId; break;
        case KTA_KIND_OBJECT: copy = static_cast<KTAOBJECTINFO*>(element)->nCopyId; break;
        case KTA_KIND_LABEL: copy = static_cast<KTAPROCNAMEINFO*>(element)->nCopyId; break;
        default: return Fail(KTA_ATYPE_KIND, kind, "unknown element kind");
    }
    *out = nullptr;
    // An element written in the module itself is a success with a null result, and no query is
    // needed.
    if (copy == 0) return true;
    return List(KTA_KIND_COPY, COPY_SEL "WHERE c.id = ?", {copy}, out, &AnalysisDb::MakeCopy);
}

// ---- files --------------------------------------------------------------

bool AnalysisDb::DefineFile(void* unit, unsigned char kind, KTAFILEINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    // A class also lists the files of its factory and object definitions; other kinds list what is
    // stored under the one unit.
    return List(KTA_KIND_FILE, kind == KTA_KIND_CLASS ? FILE_IN_CLASS : FILE_IN_UNIT, {u}, out,
                &AnalysisDb::MakeFile);
}

// Items with parent 0 are the record descriptions of the file. Their parts are reached through
// RelatedItems.
bool AnalysisDb::ItemInFile(KTAFILEINFO* f, KTADATAITEMINFO** out) {
    if (Missing(f)) return false;
    return List(KTA_KIND_DATAITEM, ITEM_SEL "WHERE i.file = ? AND i.parent = 0 ORDER BY i.id", {f->nId}, out,
                &AnalysisDb::MakeItem);
}

bool AnalysisDb::DefineFileInCopyFile(KTACOPYINFO* c, KTAFILEINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_FILE, FILE_SEL "WHERE f.copy = ? ORDER BY f.id", {c->nId}, out,
                &AnalysisDb::MakeFile);
}

bool AnalysisDb::Assign(KTAFILEINFO* f, KTAASSIGNDATA** out) {
    if (Missing(f)) return false;
    return List(KTA_KIND_ASSIGN,
                "SELECT assign, assignkind, assigncode FROM file WHERE id = ? AND assignkind <> 0", {f->nId},
                out, [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTAASSIGNDATA>();
                    r->pszText = a.Str(s.Text(0));
                    r->byAssignKind = static_cast<uint8_t>(s.Int(1));
                    r->wAssignCode = static_cast<uint16_t>(s.Int(2));
                    return r;
                });
}

// One routine for two columns of the same shape. The length test turns an empty column into an
// empty answer.
bool AnalysisDb::FileText(KTAFILEINFO* f, bool format, KTACOMMONDATA** out) {
    if (Missing(f)) return false;
    return List(KTA_KIND_COMMONDATA,
                format ? "SELECT format FROM file WHERE id = ? AND length(format) > 0"
                       : "SELECT symdest FROM file WHERE id = ? AND length(symdest) > 0",
                {f->nId}, out, [format](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTACOMMONDATA>();
                    std::string text = s.Text(0);
                    uint8_t kind = KTA_DEST_DATANAME;
                    // A literal operand keeps its text without the quotes.
                    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
                        text = text.substr(1, text.size() - 2);
                        kind = KTA_DEST_LITERAL;
                    } else {
                        // These words count as literals although they are written without quotes;
                        // any other bare word is taken as a data name. Case does not matter.
                        static const char* const kWords[] = {"DSP", "PRT", "APL", "ACM", "TRM", "CMD"};
                        for (const char* w : kWords)
                            if (ToUpperAscii(text) == w) kind = KTA_DEST_LITERAL;
                    }
                    r->pszText = a.Str(text);
                    // The distinction applies to the symbolic destination; a format is given kind
                    // 0.
                    r->byKind = format ? 0 : kind;
                    return r;
                });
}

bool AnalysisDb::FileKeyInfo(KTAFILEINFO* f, KTAFILEKEYINFO** out) {
    if (Missing(f)) return false;
    return List(KTA_KIND_FILEKEY, "SELECT kind, dup, items, itemids FROM fkey WHERE file = ? ORDER BY id",
                {f->nId}, out, [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTAFILEKEYINFO>();
                    r->byKind = static_cast<uint8_t>(s.Int(0));
                    r->byFlag = s.Int(1) ? KTA_KEY_DUPLICATES : 0;
                    r->pItems = TextList(a, s.Text(2));
                    const std::vector<std::string> ids = Split(s.Text(3));
                    size_t n = 0;
                    // Names and ids are two lists in step, so the nth id belongs to the nth name.
                    // The shorter one ends the loop, and names beyond the ids keep the value New
                    // gave them.
                    for (KTACOMMONDATA* item = r->pItems; item && n < ids.size(); item = item->pNext, ++n)
                        item->nItemId = static_cast<int32_t>(std::strtol(ids[n].c_str(), nullptr, 10));
                    return r;
                });
}

// Builds one mask out of many columns: number columns count when not 0, text columns when not
// empty. It tells which clauses are present; their contents come from the other queries.
bool AnalysisDb::CheckClauseFile(KTAFILEINFO* f, KTAFILECLAUSE** out) {
    if (Missing(f)) return false;
    return List(
        KTA_KIND_FILECLAUSE,
        "SELECT optional, external, global, org, access, fdline, status, block, symdest, format, "
        "assignkind, (SELECT group_concat(kind) FROM fkey WHERE file = f.id) FROM file f WHERE id = ?",
        {f->nId}, out, [](ResultArena& a, Statement& s) {
            auto* r = a.New<KTAFILECLAUSE>();
            uint32_t c = 0;
            if (s.Int(0)) c |= KTA_FCL_OPTIONAL;
            if (s.Int(1)) c |= KTA_FCL_EXTERNAL;
            if (s.Int(2)) c |= KTA_FCL_GLOBAL;
            if (s.Int(3)) c |= KTA_FCL_ORGANIZATION;
            if (s.Int(4)) c |= KTA_FCL_ACCESS;
            if (s.Int(5)) c |= KTA_FCL_FD;
            if (!s.Text(6).empty()) c |= KTA_FCL_FILESTATUS;
            if (s.Int(7)) c |= KTA_FCL_BLOCK;
            if (!s.Text(8).empty()) c |= KTA_FCL_SYMBOLIC;
            if (!s.Text(9).empty()) c |= KTA_FCL_FORMAT;
            if (s.Int(10)) c |= KTA_FCL_ASSIGN;
            // The key kinds arrive joined by commas, such as "1,3", which sets the record key and
            // the alternate key. The search looks for single characters, so the kinds must stay
            // one digit long. A file without keys gives no kinds.
            const std::string keys = s.Text(11);
            if (keys.find('1') != std::string::npos) c |= KTA_FCL_RECORDKEY;
            if (keys.find('2') != std::string::npos) c |= KTA_FCL_RELATIVEKEY;
            if (keys.find('3') != std::string::npos) c |= KTA_FCL_ALTERNATEKEY;
            r->dwClause = c;
            return r;
        });
}

// ---- procedures ---------------------------------------------------------

bool AnalysisDb::LabelInSourceUnit(void* unit, unsigned char kind, KTAPROCNAMEINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    return List(KTA_KIND_LABEL, LABEL_SEL "WHERE l.unit = ? ORDER BY l.id", {u}, out, &AnalysisDb::MakeLabel);
}

// Lists what the PERFORM statements under a label refer to. A plain PERFORM gives one reference. A
// THRU range gives the start, the labels between and the end, marked as such, and all carry the
// copy and line of the statement. Range 1 takes in the paragraphs of a section, range 2 stays with
// the label itself.
bool AnalysisDb::ChildLabelOfPerform(int range, KTAPROCNAMEINFO* l, KTAPROCREFINFO** out) {
    if (Missing(l)) return false;
    if (range != 1 && range != 2) return Fail(KTA_ATYPE_ARGUMENT, range, "unknown range");
    auto arena = std::make_unique<ResultArena>(KTA_KIND_PROCREF);
    KTAPROCREFINFO* head = nullptr;
    KTAPROCREFINFO** tail = &head;
    // Adds one reference around an existing label record and moves tail on. It captures the arena
    // and the chain, so the order of the calls is the order of the result.
    auto append = [&](KTAPROCNAMEINFO* label, uint8_t thru, int64_t copy, int64_t line) {
        auto* r = arena->New<KTAPROCREFINFO>();
        r->nCopyId = I32(copy);
        r->wInCopy = r->nCopyId != 0;
        r->nLine = I32(line);
        r->pLabel = label;
        r->byThru = thru;
        *tail = r;
        tail = &r->pNext;
    };
    // A stored key is tried first. Without one, or when its row is gone, a label with just the
    // name is made, so the reference is kept and the reader still sees what the source says.
    auto target = [&](int64_t id, const std::string& name) {
        if (id)
            if (auto* r = First(*arena, LABEL_SEL "WHERE l.id = ?", &AnalysisDb::MakeLabel, id)) return r;
        // A target the source does not define: a label of kind 0.
        auto* r = arena->New<KTAPROCNAMEINFO>();
        r->pszName = arena->Str(name);
        return r;
    };
    Statement s = m_db.Acquire(
        range == 1 ? "SELECT x.target, x.thru, x.tname, x.thname, x.copy, x.line FROM perform x " LABEL_BODY
                     " WHERE x.kind = 1 ORDER BY x.id"
                   : "SELECT x.target, x.thru, x.tname, x.thname, x.copy, x.line FROM perform x " LABEL_OWN
                     " AND x.kind = 1 ORDER BY x.id");
    if (!s.Valid()) return QueryFailed();
    s.Bind(1, l->nId);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const int64_t start = s.Int(0), end = s.Int(1), copy = s.Int(4), line = s.Int(5);
        // A statement has no THRU when it has neither a key nor a name for the end. A name without
        // a key is a THRU to an undefined label and takes the longer way below.
        if (end == 0 && s.Text(3).empty()) {
            append(target(start, s.Text(2)), KTA_THRU_NONE, copy, line);
            continue;
        }
        append(target(start, s.Text(2)), KTA_THRU_START, copy, line);
        // The labels a THRU range passes through, in source order: those after
        // the start up to the end, the end section's paragraphs included
        // (keys follow the source; +unit keeps the key range as the index).
        KTAPROCNAMEINFO* between = nullptr;
        // With A = 1, B = 2 and a section C = 3 whose paragraphs are 4 and 5, PERFORM A THRU C
        // finds 2, 4 and 5 here; the end key 3 is left out because it is appended last. An
        // undefined start, or an end that does not lie after the start, gives just the two end
        // points.
        if (start != 0 && end > start &&
            !Chain(*arena,
                   LABEL_SEL
                   "WHERE +l.unit = (SELECT unit FROM label WHERE id = ?1) AND l.id > ?1 AND l.id <> ?2 "
                   "AND l.id <= (SELECT max(id) FROM label WHERE id = ?2 OR section = ?2) ORDER BY l.id",
                   {start, end}, &between, &AnalysisDb::MakeLabel))
            return false;
        while (between) {
            // append puts the label into another record, so the next one is remembered before the
            // link is cut.
            KTAPROCNAMEINFO* next = between->pNext;
            between->pNext = nullptr;  // each reference holds one label
            append(between, KTA_THRU_NONE, copy, line);
            between = next;
        }
        append(target(end, s.Text(3)), KTA_THRU_END, copy, line);
    }
    if (rc != SQLITE_DONE) return QueryFailed();
    return Publish(std::move(arena), head, out);
}

bool AnalysisDb::CallInfoInLabel(int range, KTAPROCNAMEINFO* l, KTACALLNAMEINFO** out) {
    if (Missing(l)) return false;
    if (range != 1 && range != 2) return Fail(KTA_ATYPE_ARGUMENT, range, "unknown range");
    // The columns stand in the order MakeCall expects. They are written out with the alias x,
    // because the label conditions refer to the statement table by that name.
    return List(
        KTA_KIND_CALL,
        range == 1
            ? "SELECT x.id,x.module,x.copy,x.line,x.name,x.kind,x.target,x.link FROM call x " LABEL_BODY
              " ORDER BY x.id"
            : "SELECT x.id,x.module,x.copy,x.line,x.name,x.kind,x.target,x.link FROM call x " LABEL_OWN
              " ORDER BY x.id",
        {l->nId}, out, &AnalysisDb::MakeCall);
}

// ---- data items ---------------------------------------------------------

bool AnalysisDb::ParentItem(KTADATAITEMINFO* i, int mode, KTADATAITEMINFO** out) {
    if (Missing(i)) return false;
    if (mode == 1)
        return List(KTA_KIND_DATAITEM,
                    ITEM_SEL "WHERE i.id = (SELECT top FROM item WHERE id = ? AND parent <> 0)", {i->nId},
                    out, &AnalysisDb::MakeItem);
    return List(KTA_KIND_DATAITEM, ITEM_SEL "WHERE i.id = (SELECT parent FROM item WHERE id = ?)", {i->nId},
                out, &AnalysisDb::MakeItem);
}

// The relation is a word that selects the query. Most follow a key stored in the item's row or
// pointing at it, whereas the last two search by name. The kind of copy view the item came from
// matters for children alone.
bool AnalysisDb::RelatedItems(KTADATAITEMINFO* i, const char* relation, KTADATAITEMINFO** out) {
    if (Missing(i)) return false;
    const std::string rel = relation;
    auto make = &AnalysisDb::MakeItem;
    // An item reached through a copy shows just the children that come from that copy or from
    // copies nested in it. The result is marked with the same copy, so the restriction goes on
    // down the tree. UNION drops repeated keys, so the recursion also ends on a circular chain.
    if (rel == "children" && i->nViewCopyId)
        return List(KTA_KIND_DATAITEM,
                    "WITH RECURSIVE cs(id) AS (SELECT ?2 UNION SELECT c.id FROM copy c JOIN cs ON c.parent = "
                    "cs.id) " ITEM_SEL "WHERE i.parent = ?1 AND i.copy IN (SELECT id FROM cs) ORDER BY i.id",
                    {i->nId, i->nViewCopyId}, out, make) &&
               ViewOfCopy(*out, i->nViewCopyId);
    if (rel == "children")
        return List(KTA_KIND_DATAITEM, ITEM_SEL "WHERE i.parent = ? ORDER BY i.id", {i->nId}, out, make);
    if (rel == "redefinedby")
        return List(KTA_KIND_DATAITEM, ITEM_SEL "WHERE i.redef = ? ORDER BY i.id", {i->nId}, out, make);
    if (rel == "redefineof")
        return List(KTA_KIND_DATAITEM, ITEM_SEL "WHERE i.id = (SELECT redef FROM item WHERE id = ?)",
                    {i->nId}, out, make);
    if (rel == "renames") {
        // The first item renamed, then the THRU one: two lookups by key.
        auto arena = std::make_unique<ResultArena>(KTA_KIND_DATAITEM);
        KTADATAITEMINFO* head = nullptr;
        // The second Chain appends to the first result. An item without THRU matches no row there
        // and leaves the one record.
        if (!Chain(*arena, ITEM_SEL "WHERE i.id = (SELECT ren FROM item WHERE id = ?)", {i->nId}, &head,
                   make) ||
            !Chain(*arena, ITEM_SEL "WHERE i.id = (SELECT thru FROM item WHERE id = ?)", {i->nId}, &head,
                   make))
            return false;
        return Publish(std::move(arena), head, out);
    }
    // BASED ON and TYPE name an item by its name in the same source.
    const char* column = rel == "basedon" ? "SELECT basedon, module FROM item WHERE id = ?"
                                          : "SELECT typename, module FROM item WHERE id = ?";
    std::string name;
    int64_t module = 0;
    {
        // The name and the module are copied out and the statement ends with the block, before the
        // lookups by name start.
        Statement s = m_db.Acquire(column);
        if (!s.Valid()) return QueryFailed();
        s.Bind(1, i->nId);
        if (s.Step() == SQLITE_ROW) {
            name = s.Text(0);
            module = s.Int(1);
        }
    }
    auto arena = std::make_unique<ResultArena>(KTA_KIND_DATAITEM);
    KTADATAITEMINFO* r = nullptr;
    // For a type, an item with this bit set in cl2 is preferred over an earlier one that merely
    // has the same name. If there is none, the plain lookup by name below decides.
    if (rel == "type" && !name.empty())
        r = First(*arena,
                  ITEM_SEL
                  "WHERE i.module = ? AND i.nkey = ? AND (i.cl2 & 131072) <> 0 ORDER BY i.id LIMIT 1",
                  &AnalysisDb::MakeItem, module, ToUpperAscii(name));
    if (!r) r = ItemByName(*arena, module, name);
    // An item without the clause has an empty name, for which ItemByName gives null; the call
    // succeeds with no record.
    return Publish(std::move(arena), r, out);
}

bool AnalysisDb::DefineItemInSection(void* unit, unsigned char kind, unsigned char section,
                                     KTADATAITEMINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    // Both texts use ?1 for the unit and ?2 for the section, so one key list fits either. Only
    // outermost items are listed, and a class includes those of its factory and object.
    const char* sql = kind == KTA_KIND_CLASS ? ITEM_SEL "WHERE i.unit IN " CLASS_SET
                                                        " AND i.section = ?2 AND i.parent = 0 ORDER BY i.id"
                                             : ITEM_SEL
                          "WHERE i.unit = ?1 AND i.section = ?2 AND i.parent = 0 ORDER BY i.id";
    return List(KTA_KIND_DATAITEM, sql, {u, section}, out, &AnalysisDb::MakeItem);
}

bool AnalysisDb::PictureData(KTADATAITEMINFO* i, KTACOMMONDATA** out) {
    if (Missing(i)) return false;
    return List(KTA_KIND_COMMONDATA, "SELECT picture FROM item WHERE id = ? AND length(picture) > 0",
                {i->nId}, out, [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTACOMMONDATA>();
                    r->pszText = a.Str(s.Text(0));
                    return r;
                });
}

// An item can have several values, as a condition name does; they come in stored order with the
// relation that links them.
bool AnalysisDb::Value(KTADATAITEMINFO* i, KTALITERALINFO** out) {
    if (Missing(i)) return false;
    return List(KTA_KIND_LITERAL, "SELECT text, flags, relation FROM value WHERE item = ? ORDER BY id",
                {i->nId}, out, [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTALITERALINFO>();
                    r->pszText = a.Str(s.Text(0));
                    r->wFlags = static_cast<uint16_t>(s.Int(1));
                    r->byRelation = static_cast<uint8_t>(s.Int(2));
                    return r;
                });
}

// One row answers several questions, chosen by a word. The row joins the parent and reads the
// grandparent's offset, with 0 where either is absent. A word not listed below gives zeros, and
// either result pointer may be null when the caller has no use for it.
bool AnalysisDb::ItemNumbers(KTADATAITEMINFO* i, const char* what, int mode, int* a, int* b) {
    if (Missing(i)) return false;
    Statement s = m_db.Acquire(
        "SELECT i.usage, i.pline, i.pcol, i.offset, COALESCE(p.offset, 0), i.encoding, "
        "COALESCE((SELECT offset FROM item WHERE id = p.parent), 0), p.id, i.bitoff FROM item i "
        "LEFT JOIN item p ON p.id = i.parent WHERE i.id = ?");
    if (!s.Valid()) return QueryFailed();
    s.Bind(1, i->nId);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return Fail(KTA_ATYPE_RECORD, i->nId, "no such data item");
    if (rc != SQLITE_ROW) return QueryFailed();
    const std::string w = what;
    int x = 0, y = 0;
    if (w == "usage") {
        x = I32(s.Int(0));
    } else if (w == "print") {
        x = I32(s.Int(1));
        y = I32(s.Int(2));
    } else if (w == "relative") {
        // Groups start on a byte: a bit item's bit is the same in both.
        x = I32(mode == 1 ? s.Int(3) - s.Int(4) : s.Int(3));
        y = I32(s.Int(8));
    } else if (w == "displacement") {
        // Where the parent group starts: in its own parent (1) or the record (2).
        x = s.IsNull(7) ? 0 : I32(mode == 1 ? s.Int(4) - s.Int(6) : s.Int(4));
    } else if (w == "encoding") {
        x = I32(s.Int(5));
    }
    if (a) *a = x;
    if (b) *b = y;
    return true;
}

bool AnalysisDb::Occurs(KTADATAITEMINFO* i, KTAOCCURSDATA** out) {
    if (Missing(i)) return false;
    auto arena = std::make_unique<ResultArena>(KTA_KIND_OCCURS);
    Statement s = m_db.Acquire(
        "SELECT omin, omax, depending, indexed, asckeys, desckeys FROM item WHERE id = ? AND omax > 0");
    if (!s.Valid()) return QueryFailed();
    s.Bind(1, i->nId);
    KTAOCCURSDATA* r = nullptr;
    const int rc = s.Step();
    // A row comes back just for an item that repeats, with omax above 0. No row is a success with
    // a null record, while any other result is an error.
    if (rc == SQLITE_ROW) {
        r = arena->New<KTAOCCURSDATA>();
        r->nMinimum = I32(s.Int(0));
        r->nCount = I32(s.Int(1));
        r->pszDependingOn = arena->Str(s.Text(2), true);
        r->pIndexedBy = TextList(*arena, s.Text(3));
        r->pAscendingKeys = TextList(*arena, s.Text(4));
        r->pDescendingKeys = TextList(*arena, s.Text(5));
    } else if (rc != SQLITE_DONE) {
        return QueryFailed();
    }
    return Publish(std::move(arena), r, out);
}

bool AnalysisDb::NumericItem(KTADATAITEMINFO* i, KTANUMERICDATA** out) {
    if (Missing(i)) return false;
    return List(KTA_KIND_NUMERIC,
                // Numeric types: a range, not an IN list, which would build
                // a temporary table on every call.
                "SELECT digits, scale, signed, cl1, cl2 FROM item WHERE id = ? AND dtype BETWEEN " KTA_SQL(
                    KTA_TYPE_NUMERIC_EDITED) " AND " KTA_SQL(KTA_TYPE_NUMERIC_NATIONAL),
                {i->nId}, out, [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTANUMERICDATA>();
                    r->wDigits = static_cast<uint16_t>(s.Int(0));
                    r->nScale = static_cast<int16_t>(s.Int(1));
                    r->wSigned = s.Int(2) ? 1 : 0;
                    // The two sign options lie in different clause words of the item and are
                    // gathered into one small mask for the caller.
                    r->wFlags =
                        static_cast<uint16_t>(((s.Int(3) & KTA_CL1_SIGNLEADING) ? KTA_NUM_SIGNLEADING : 0) |
                                              ((s.Int(4) & KTA_CL2_SIGNSEPARATE) ? KTA_NUM_SIGNSEPARATE : 0));
                    return r;
                });
}

// Parses the stored text of the clause into one of three shapes: a mode with an optional BY name,
// a single name, or a list of alternatives. No text gives a null result. The item row is read
// first because names in the clause are looked up in its module.
bool AnalysisDb::CharacterType(KTADATAITEMINFO* i, KTACHARTYPEDATA** out) {
    if (Missing(i)) return false;
    std::string text;
    int64_t module = 0;
    {
        Statement s = m_db.Acquire("SELECT chartype, module FROM item WHERE id = ?");
        if (!s.Valid()) return QueryFailed();
        s.Bind(1, i->nId);
        if (s.Step() == SQLITE_ROW) {
            text = s.Text(0);
            module = s.Int(1);
        }
    }
    auto arena = std::make_unique<ResultArena>(KTA_KIND_CHARTYPE);
    KTACHARTYPEDATA* head = nullptr;
    std::vector<std::string> w = Words(text);
    if (!w.empty() && ToUpperAscii(w[0]) == "IS") w.erase(w.begin());
    if (!w.empty()) {
        const std::string first = ToUpperAscii(w[0]);
        // A single word is a name unless it is one of these two, so the flag sends a lone OR or
        // DEPENDING to the list parser.
        bool alternatives = false;
        for (const auto& x : w) {
            const std::string u = ToUpperAscii(x);
            if (u == "OR" || u == "DEPENDING") alternatives = true;
        }
        // Exactly one character may follow "MODE-": MODE-2 gives mode 2. A longer word is treated
        // as a name.
        if (first.rfind("MODE-", 0) == 0 && first.size() == 6) {
            head = arena->New<KTACHARTYPEDATA>();
            head->byKind = KTA_CHARTYPE_MODE;
            head->byMode = static_cast<uint8_t>(first[5] - '0');
            std::string by;
            if (w.size() >= 3 && ToUpperAscii(w[1]) == "BY") by = w[2];
            head->pszName = arena->Str(by);
        } else if (w.size() == 1 && !alternatives) {
            head = arena->New<KTACHARTYPEDATA>();
            head->byKind = KTA_CHARTYPE_NAME;
            head->pszName = arena->Str(w[0]);
        } else {
            // name... [DEPENDING ON item] [OR name... [DEPENDING ON item]]...
            KTACHARTYPEDATA** tail = &head;
            KTACHARTYPEDATA* cur = nullptr;
            KTACOMMONDATA** names = nullptr;
            // For "A B DEPENDING ON X OR C" the first record gets the names A and B and the item
            // X, and the second gets the name C.
            for (size_t k = 0; k < w.size(); ++k) {
                const std::string u = ToUpperAscii(w[k]);
                // A record is made when a word needs one. OR merely clears cur, so an OR at the
                // very end adds no empty record.
                if (!cur) {
                    cur = arena->New<KTACHARTYPEDATA>();
                    cur->byKind = KTA_CHARTYPE_ALTERNATIVES;
                    cur->pszName = arena->Str("");
                    names = &cur->pNames;
                    *tail = cur;
                    tail = &cur->pNext;
                }
                if (u == "OR") {
                    cur = nullptr;
                } else if (u == "DEPENDING") {
                    // ON is optional. If no word is left after it, the alternative stays without
                    // an item.
                    if (k + 1 < w.size() && ToUpperAscii(w[k + 1]) == "ON") ++k;
                    if (k + 1 < w.size()) {
                        ++k;
                        cur->pDepending = ItemByName(*arena, module, w[k]);
                        // An item the module does not define is represented by a record holding
                        // the name as written, so the reader of the result need not treat it
                        // separately.
                        if (!cur->pDepending) {
                            cur->pDepending = arena->New<KTADATAITEMINFO>();
                            cur->pDepending->pszName = arena->Str(w[k]);
                        }
                    }
                } else {
                    auto* n = arena->New<KTACOMMONDATA>();
                    n->pszText = arena->Str(w[k]);
                    *names = n;
                    names = &n->pNext;
                }
            }
        }
    }
    return Publish(std::move(arena), head, out);
}

bool AnalysisDb::CheckClauseData(KTADATAITEMINFO* i, KTAITEMCLAUSE** out) {
    if (Missing(i)) return false;
    return List(KTA_KIND_ITEMCLAUSE, "SELECT cl1, cl2 FROM item WHERE id = ?", {i->nId}, out,
                [](ResultArena& a, Statement& s) {
                    auto* r = a.New<KTAITEMCLAUSE>();
                    r->dwClause1 = static_cast<uint32_t>(s.Int(0));
                    r->dwClause2 = static_cast<uint32_t>(s.Int(1));
                    return r;
                });
}

// The copy given as ?1 and the copies nested in it.
#define COPY_SET \
    "WITH RECURSIVE cs(id) AS (SELECT ?1 UNION SELECT c.id FROM copy c JOIN cs ON c.parent = cs.id) "

// An item is listed when it has no parent or its parent lies outside the copies, so a copy in the
// middle of a group still gives its topmost items. For example, with 01 in the module and 05 and
// 10 in the copy, 05 is listed and 10 is its child.
bool AnalysisDb::FirstItemInCopyFile(KTACOPYINFO* c, KTADATAITEMINFO** out) {
    if (Missing(c)) return false;
    // Items of the copy and of the copies nested in it, outermost items only.
    return List(
               KTA_KIND_DATAITEM,
               COPY_SET
               "SELECT i.id,i.module,i.copy,i.line,i.section,i.level,i.name,i.filler,i.length,i.attr,i.dtype "
               "FROM item i WHERE i.copy IN (SELECT id FROM cs) AND (i.parent = 0 OR "
               "(SELECT copy FROM item WHERE id = i.parent) NOT IN (SELECT id FROM cs)) ORDER BY i.id",
               {c->nId}, out, &AnalysisDb::MakeItem) &&
           ViewOfCopy(*out, c->nId);
}

// Marks items as seen through a copy and corrects the length of groups that items outside the copy
// continue. Such a group is stored with its full length, but the view should count what the copy
// itself contributes. The corrected lengths are kept for the last copy asked about, because
// walking down its tree asks again and again.
bool AnalysisDb::ViewOfCopy(KTADATAITEMINFO* items, int64_t copy) {
    if (!items) return true;
    if (copy != m_viewCopy) {
        // The key is cleared before the work and set after it. A query that fails in between
        // leaves no copy marked as ready, so the next call starts over rather than using a partial
        // table.
        m_viewCopy = 0;
        m_viewLengths.clear();
        // The groups of the copy that items outside it go on filling.
        std::vector<int64_t> open;
        {
            // A group is open when it lies in the copy and has a child that does not. Levels 66,
            // 78 and 88 are left out, as they rename, name or test data and take up no room.
            Statement s =
                m_db.Acquire(COPY_SET
                             "SELECT DISTINCT p.id FROM item p JOIN item o ON o.parent = p.id "
                             "WHERE p.copy IN (SELECT id FROM cs) AND o.copy NOT IN (SELECT id FROM cs) "
                             "AND o.level NOT IN (66, 78, 88)");
            if (!s.Valid()) return QueryFailed();
            s.Bind(1, copy);
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW) open.push_back(s.Int(0));
            if (rc != SQLITE_DONE) return QueryFailed();
        }
        // Without an open group the stored lengths already fit, and the empty table stands for
        // that.
        if (!open.empty()) {
            // Every item of the copy, parents before their children (source
            // order); a group is as long as its laid-out items of the copy
            // reach, counted in bits as the front end lays them out.
            struct Node {
                int64_t id, parent;
                int level;
                uint64_t start, bits;  // bits: of one occurrence
                int64_t occurs;
                uint64_t reach;  // where its laid-out children of the copy end
                bool changed;
            };
            std::vector<Node> nodes;
            std::unordered_map<int64_t, size_t> at;
            {
                Statement s =
                    m_db.Acquire(COPY_SET
                                 "SELECT id, parent, level, offset, bitoff, length, omax, dtype FROM item "
                                 "WHERE copy IN (SELECT id FROM cs) ORDER BY id");
                if (!s.Valid()) return QueryFailed();
                s.Bind(1, copy);
                int rc;
                while ((rc = s.Step()) == SQLITE_ROW) {
                    const uint64_t length = static_cast<uint64_t>(std::max<int64_t>(s.Int(5), 0));
                    // Positions are counted in bits: offset 10 with bit 3 is 10 * 8 + 3 = 83.
                    // Negative stored numbers are taken as 0 so that the unsigned arithmetic
                    // cannot wrap.
                    const uint64_t start = static_cast<uint64_t>(std::max<int64_t>(s.Int(3), 0)) * 8 +
                                           static_cast<uint64_t>(std::max<int64_t>(s.Int(4), 0));
                    at[s.Int(0)] = nodes.size();
                    // The length is in bits for a bit item and in bytes for the others. An item
                    // that does not repeat counts once, and reach begins at the item's own start,
                    // so a group without children here gets length 0.
                    nodes.push_back({s.Int(0), s.Int(1), static_cast<int>(s.Int(2)), start,
                                     s.Int(7) == KTA_TYPE_BIT ? length : length * 8,
                                     std::max<int64_t>(s.Int(6), 1), start, false});
                }
                if (rc != SQLITE_DONE) return QueryFailed();
            }
            // An open group is the starting point; the mark then spreads to the groups above it
            // during the walk.
            for (int64_t id : open)
                if (auto k = at.find(id); k != at.end()) nodes[k->second].changed = true;
            // Children come after their parents: from the last item back,
            // each group is complete when it is reached.
            for (size_t k = nodes.size(); k-- > 0;) {
                Node& n = nodes[k];
                if (n.changed) {
                    // Rounds up to whole bytes. A group starting at bit 80 whose children reach
                    // 147 holds 67 bits: (67 + 7) / 8 = 9 bytes, or 72 bits. An unmarked item
                    // keeps its stored length.
                    n.bits = (std::max(n.reach, n.start) - n.start + 7) / 8 * 8;
                    m_viewLengths[n.id] =
                        I32(static_cast<int64_t>(std::min<uint64_t>(n.bits / 8, INT32_MAX)));
                }
                const auto p = at.find(n.parent);
                // A parent outside the copy needs no correction here. One that does not come
                // before its child breaks the order the walk depends on and is skipped, and the
                // levels without storage must not extend a group.
                if (p == at.end() || p->second >= k || n.level == 66 || n.level == 78 || n.level == 88)
                    continue;
                Node& parent = nodes[p->second];
                // The furthest end is taken instead of a sum, because redefining items lie over
                // one another. A child at bit 80 with 16 bits and three occurrences ends at 80 +
                // 48 = 128.
                parent.reach = std::max(parent.reach, n.start + n.bits * static_cast<uint64_t>(n.occurs));
                // A group that contains a corrected group has to be measured again as well.
                parent.changed = parent.changed || n.changed;
            }
        }
        m_viewCopy = copy;
    }
    // The mark is what RelatedItems reads to stay within the copy. It is set on all the items
    // given, while the length is replaced just for groups in the table.
    for (KTADATAITEMINFO* i = items; i; i = i->pNext) {
        i->nViewCopyId = I32(copy);
        if (auto l = m_viewLengths.find(i->nId); l != m_viewLengths.end()) i->nLength = l->second;
    }
    return true;
}

bool AnalysisDb::ObjectItem(KTADATAITEMINFO* i, KTAOBJECTITEMINFO** out) {
    if (Missing(i)) return false;
    std::string text;
    {
        Statement s =
            m_db.Acquire("SELECT objclass FROM item WHERE id = ? AND usage = " KTA_SQL(KTA_USAGE_OBJECT));
        if (!s.Valid()) return QueryFailed();
        s.Bind(1, i->nId);
        // An item that is no object reference is not an error: the answer is a null result, which
        // distinguishes it from a reference without a class.
        if (s.Step() != SQLITE_ROW) {
            *out = nullptr;
            return true;
        }
        text = s.Text(0);
    }
    auto arena = std::make_unique<ResultArena>(KTA_KIND_OBJECTITEM);
    auto* r = arena->New<KTAOBJECTITEMINFO>();
    // Two lists of the same words: u in upper case for the comparisons, w as written for the class
    // name that is shown.
    std::vector<std::string> w = Words(text);
    std::vector<std::string> u;
    for (const auto& x : w) u.push_back(ToUpperAscii(x));
    std::string cls;
    if (u.empty()) {
        r->byKind = KTA_OBJREF_UNIVERSAL;  // an object reference without a class: any object
    } else if (u[0] == "UNIVERSAL") {
        r->byKind = KTA_OBJREF_UNIVERSAL;
    } else if (u[0] == "SELF") {
        r->byKind = KTA_OBJREF_SELF;
    } else if (u[0] == "FACTORY" && u.size() >= 3 && u[1] == "OF") {
        if (u[2] == "SELF") {
            r->byKind = KTA_OBJREF_FACTORY_OF_SELF;
        } else {
            cls = w[2];
            r->byKind = u.size() >= 4 && u[3] == "ONLY" ? KTA_OBJREF_FACTORY_OF_ONLY : KTA_OBJREF_FACTORY_OF;
        }
    } else if (u[0] == "CLASS" && u.size() >= 3 && u[2] == "SELF") {
        r->byKind = KTA_OBJREF_CLASS_OF_SELF;
    } else {
        cls = w[0];
        r->byKind = u.size() >= 2 && u[1] == "ONLY" ? KTA_OBJREF_CLASS_ONLY : KTA_OBJREF_CLASS;
    }
    if (!cls.empty()) {
        // The lowest id wins if several units define the class. An undefined class gets a record
        // with its name, marked as outside the database, so that pClass is set whenever the source
        // names a class.
        r->pClass = First(*arena, CLASS_SEL "WHERE u.kind = 2 AND u.nkey = ? ORDER BY u.id LIMIT 1",
                          &AnalysisDb::MakeClassDef, ToUpperAscii(cls));
        if (!r->pClass) {
            r->pClass = arena->New<KTACLASSINFO>();
            r->pClass->byKind = KTA_CLASS_OUTSIDE;
            r->pClass->pszName = arena->Str(cls);
        }
    }
    return Publish(std::move(arena), r, out);
}

// ---- classes and methods --------------------------------------------------

bool AnalysisDb::ClassInModule(KTAMODULENAMEINFO* m, KTACLASSINFO** out) {
    if (Missing(m)) return false;
    return List(KTA_KIND_CLASS, CLASS_SEL "WHERE u.module = ? AND u.kind = 2 ORDER BY u.id", {m->nId}, out,
                &AnalysisDb::MakeClassDef);
}

// Methods are listed as they stand in this module, so a prototype stays a prototype. The queries
// by class and by object resolve it to its body instead.
bool AnalysisDb::MethodInModule(KTAMODULENAMEINFO* m, KTAMETHODINFO** out) {
    if (Missing(m)) return false;
    return List(KTA_KIND_METHOD, METHOD_SEL "WHERE u.module = ? AND u.kind = 5 ORDER BY u.id", {m->nId}, out,
                [this](ResultArena& a, Statement& s) { return MakeMethod(a, s, false); });
}

bool AnalysisDb::MethodInClass(KTACLASSINFO* c, KTAMETHODINFO** out) {
    if (Missing(c)) return false;
    // Methods without a parent unit are left out. A prototype in the class is already answered
    // with its separate body, and listing that body's own row too would show the method twice.
    return List(KTA_KIND_METHOD, METHOD_SEL "WHERE u.cls = ? AND u.kind = 5 AND u.parent <> 0 ORDER BY u.id",
                {c->nId}, out, [this](ResultArena& a, Statement& s) { return MakeMethod(a, s, true); });
}

bool AnalysisDb::ClassOfMethod(KTAMETHODINFO* m, KTACLASSINFO** out) {
    if (Missing(m)) return false;
    return List(KTA_KIND_CLASS, CLASS_SEL "WHERE u.id = ? AND u.kind = 2", {m->nClassId}, out,
                &AnalysisDb::MakeClassDef);
}

bool AnalysisDb::ObjectInClass(KTACLASSINFO* c, KTAOBJECTINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_OBJECT, OBJECT_SEL "WHERE u.parent = ? AND u.kind IN (3, 4) ORDER BY u.id", {c->nId},
                out, &AnalysisDb::MakeObject);
}

bool AnalysisDb::MethodInObject(KTAOBJECTINFO* o, KTAMETHODINFO** out) {
    if (Missing(o)) return false;
    return List(KTA_KIND_METHOD, METHOD_SEL "WHERE u.parent = ? AND u.kind = 5 ORDER BY u.id", {o->nId}, out,
                [this](ResultArena& a, Statement& s) { return MakeMethod(a, s, true); });
}

// Answers from the mentions with how = 2, so a superclass that the database does not define still
// appears, with key 0 and its name.
bool AnalysisDb::SuperClass(KTACLASSINFO* c, KTACLASSINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_CLASS, CREF_SEL "WHERE r.unit = ? AND r.how = 2 ORDER BY r.id", {c->nId}, out,
                &AnalysisDb::MakeClassRef);
}

// The reverse direction of SuperClass. The units found are class definitions in this database, so
// they are described by MakeClassDef.
bool AnalysisDb::SubClass(KTACLASSINFO* c, KTACLASSINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_CLASS,
                CLASS_SEL
                "WHERE u.kind = 2 AND u.id IN (SELECT unit FROM cref WHERE target = ? AND how = 2) "
                "ORDER BY u.id",
                {c->nId}, out, &AnalysisDb::MakeClassDef);
}

bool AnalysisDb::ReferenceClass(void* unit, unsigned char kind, KTACLASSINFO** out) {
    int64_t u = 0;
    if (!UnitKey(unit, kind, &u)) return false;
    // Each class once, at its first mention; a class counts its factory,
    // object and methods in.
    const char* sql = kind == KTA_KIND_CLASS ? CREF_SEL
                          "WHERE r.id IN (SELECT min(id) FROM cref WHERE unit IN (SELECT id FROM unit "
                          "WHERE id = ?1 OR cls = ?1) AND how <> 2 GROUP BY nkey) ORDER BY r.id"
                                             : CREF_FIRST_IN_UNIT;
    return List(KTA_KIND_CLASS, sql, {u}, out, &AnalysisDb::MakeClassRef);
}

bool AnalysisDb::ReferencedByClass(KTACLASSINFO* c, KTACLASSINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_CLASS,
                CLASS_SEL
                "WHERE u.kind = 2 AND u.id <> ?1 AND u.id IN (SELECT CASE WHEN x.kind = 2 THEN x.id "
                "ELSE x.cls END FROM cref r JOIN unit x ON x.id = r.unit WHERE r.target = ?1) ORDER BY u.id",
                {c->nId}, out, &AnalysisDb::MakeClassDef);
}

bool AnalysisDb::ReferencedByProg(KTACLASSINFO* c, KTAPROGRAMINFO** out) {
    if (Missing(c)) return false;
    // The restriction on level gives one record for a program however many entries its unit has.
    return List(KTA_KIND_PROGRAM,
                PROG_SEL
                "WHERE p.level <> 3 AND p.unit IN (SELECT unit FROM cref WHERE target = ?) ORDER BY p.id",
                {c->nId}, out, &AnalysisDb::MakeProgram);
}

bool AnalysisDb::ReferencedByMethod(KTACLASSINFO* c, KTAMETHODINFO** out) {
    if (Missing(c)) return false;
    return List(KTA_KIND_METHOD,
                METHOD_SEL
                "WHERE u.kind = 5 AND u.id IN (SELECT unit FROM cref WHERE target = ?) ORDER BY u.id",
                {c->nId}, out, [this](ResultArena& a, Statement& s) { return MakeMethod(a, s, false); });
}

bool AnalysisDb::ModuleInDB(int kind, KTAMODULENAMEINFO** out) {
    if (kind < 1 || kind > 3) return Fail(KTA_ATYPE_KIND, kind, "unknown module kind");
    return List(KTA_KIND_MODULE, MODULE_SEL "WHERE m.kind = ? ORDER BY m.id", {kind}, out,
                &AnalysisDb::MakeModule);
}

// Uses of files and of items share one table. Their keys come from different tables and can be
// equal, so isfile has to be tested together with the target.
bool AnalysisDb::FileOperPos(KTAFILEINFO* f, KTAPOSITIONINFO** out) {
    if (Missing(f)) return false;
    return List(KTA_KIND_POSITION, USE_SEL "WHERE s.isfile = 1 AND s.target = ? ORDER BY s.id", {f->nId}, out,
                &AnalysisDb::MakePosition);
}

bool AnalysisDb::ItemUsePos(KTADATAITEMINFO* i, KTAPOSITIONINFO** out) {
    if (Missing(i)) return false;
    return List(KTA_KIND_POSITION, USE_SEL "WHERE s.isfile = 0 AND s.target = ? ORDER BY s.id", {i->nId}, out,
                &AnalysisDb::MakePosition);
}

// ---- source units -------------------------------------------------------

std::vector<AnalysisDb::SourceUnit> AnalysisDb::SourceUnits(KTAMODULENAMEINFO* m, int side) {
    std::vector<SourceUnit> units;
    // Sorted here: ORDER BY, or an IN list (which SQLite makes of an OR on
    // an indexed column, hence +kind) would each cost a temporary table.
    Statement s = m_db.Acquire(
        "SELECT id, kind, cls FROM unit WHERE module = ? AND (+kind = 1 OR +kind = 2 OR +kind = 5)");
    s.Bind(1, m->nId);
    while (s.Step() == SQLITE_ROW) {
        SourceUnit su;
        const int64_t kind = s.Int(1);
        if (side == 1) {
            if (kind != 1) continue;
            su.refKind = 2;
            su.ref = su.unit = s.Int(0);
        } else if (kind == 2) {
            su.refKind = 3;
            su.ref = su.unit = s.Int(0);
            su.classSet = true;
        } else if (kind == 5) {
            su.refKind = 3;
            // A method is reported under its class, but its elements are looked up by its own key.
            su.ref = s.Int(2);
            su.method = su.unit = s.Int(0);
        } else {
            continue;
        }
        units.push_back(su);
    }
    // Unit keys follow the source, so this restores the order that the query does not promise.
    std::sort(units.begin(), units.end(),
              [](const SourceUnit& a, const SourceUnit& b) { return a.unit < b.unit; });
    return units;
}

// Builds one record for each unit of a module that has something to show: the elements, the
// program or class they belong to and, for a method, the method. The field pointer tells which
// chain to fill, and extra values are bound after the unit as ?2 and onwards. One arena holds
// everything, so a single release frees it.
template <class T, class R, class Make, class... Extra>
bool AnalysisDb::SourceList(int kind, KTAMODULENAMEINFO* m, int side, T** out, R* T::*field,
                            const char* classSql, const char* unitSql, Make make, Extra... extra) {
    if (Missing(m)) return false;
    auto arena = std::make_unique<ResultArena>(kind);
    T* head = nullptr;
    T** tail = &head;
    for (const SourceUnit& su : SourceUnits(m, side)) {
        auto* r = arena->template New<T>();
        if (!Chain(*arena, su.classSet ? classSql : unitSql, {su.unit, static_cast<int64_t>(extra)...},
                   &(r->*field), make))
            return false;
        // A unit without elements is not chained. Its record has already been allocated and simply
        // goes away with the arena.
        if (!(r->*field)) continue;
        // Only some record types have this field; the test at compile time lets the others use the
        // same template.
        if constexpr (requires { r->byDataKind; }) r->byDataKind = DataKindOf(r->*field);
        r->byRefKind = su.refKind;
        // refKind tells the caller how to read this untyped pointer, so the two must be set
        // together.
        r->pRef = su.refKind == 2 ? static_cast<void*>(ProgramOfUnit(*arena, su.ref))
                                  : static_cast<void*>(ClassById(*arena, su.ref));
        if (su.method) r->pMethod = MethodById(*arena, su.method, false);
        *tail = r;
        tail = &r->pNext;
    }
    return Publish(std::move(arena), head, out);
}

// Calls in the factory or object definition count for the class. Those in a method get a record of
// their own, since a method is a unit of its own in this list.
bool AnalysisDb::CallNameInfoInSource(KTAMODULENAMEINFO* m, int side, KTASRCCALLNAMEINFO** out) {
    return SourceList(KTA_KIND_SRCCALLNAME, m, side, out, &KTASRCCALLNAMEINFO::pCall,
                      CALL_SEL "WHERE k.unit IN " CLASS_SET " ORDER BY k.id",
                      CALL_SEL "WHERE k.unit = ?1 ORDER BY k.id", &AnalysisDb::MakeCall);
}

bool AnalysisDb::CopyFileInSource(KTAMODULENAMEINFO* m, int side, unsigned char copyKind,
                                  KTASRCDATAINFO** out) {
    return SourceList(KTA_KIND_SRCDATA, m, side, out, &KTASRCDATAINFO::pCopy,
                      COPY_SEL "WHERE c.unit IN " CLASS_SET " AND c.kind = ?2 ORDER BY c.id",
                      COPY_SEL "WHERE c.unit = ?1 AND c.kind = ?2 ORDER BY c.id", &AnalysisDb::MakeCopy,
                      copyKind);
}

bool AnalysisDb::FileInfoInSource(KTAMODULENAMEINFO* m, int side, int selector, KTASRCDATAINFO** out) {
    // 2 is the one selector supported here and in ItemInSource; it is checked before the database
    // is asked.
    if (selector != 2) return Fail(KTA_ATYPE_KIND, selector, "unknown selector");
    return SourceList(KTA_KIND_SRCDATA, m, side, out, &KTASRCDATAINFO::pFile, FILE_IN_CLASS, FILE_IN_UNIT,
                      &AnalysisDb::MakeFile);
}

bool AnalysisDb::ItemInSource(KTAMODULENAMEINFO* m, int side, int selector, KTASRCDATAINFO** out) {
    if (selector != 2) return Fail(KTA_ATYPE_KIND, selector, "unknown selector");
    // Unlike DefineItemInSection this does not ask for parent 0, so items inside groups are listed
    // along with the outermost ones.
    return SourceList(KTA_KIND_SRCDATA, m, side, out, &KTASRCDATAINFO::pItem,
                      ITEM_SEL "WHERE i.unit IN " CLASS_SET " ORDER BY i.id",
                      ITEM_SEL "WHERE i.unit = ?1 ORDER BY i.id", &AnalysisDb::MakeItem);
}

// A class is listed once for each unit, at its first mention. Since methods are units here, a
// class used in two methods appears under both.
bool AnalysisDb::ReferenceClassInSource(KTAMODULENAMEINFO* m, int side, KTASRCCLASSINFO** out) {
    return SourceList(KTA_KIND_SRCCLASS, m, side, out, &KTASRCCLASSINFO::pClass,
                      CREF_SEL "WHERE r.id IN (SELECT min(id) FROM cref WHERE unit IN " CLASS_SET
                               " AND how <> 2 GROUP BY nkey) ORDER BY r.id",
                      CREF_FIRST_IN_UNIT, &AnalysisDb::MakeClassRef);
}

}  // namespace outside::kcanalysis
