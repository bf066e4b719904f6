// Database name page: the path and comment of the new database with their
// checks, and the operations on the database's file set.
#include "dbgen/dbbuild/CQVXDbfnamePage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CQVXDbpAccess.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/CQVXDbmApi.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXUncPath.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/message/CQVXDbBaseFile.h"
#include "foundation/message/CQVXFileDialog.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// Lets the user name a new database, then builds, moves, probes and deletes the set of files that
// belongs to it. OnWizardNext checks the entered path and stores it in m_strDbPath, which
// DBCreate, CreateDatabaseFile and the list writers then read, so it must be set before they run.
// DBCreate sorts the interface's entry files into lists and hands them to CreateDatabaseFile. The
// file operations return 1 or 0; creation, moving and deletion also leave a message through Fail
// and may leave library codes in m_ErrorInfo.
bool AnyCode(const tagKTAERRORINFO& e) {
    return e.oType != 0 || e.oCode != 0 || e.aType != 0 || e.aCode != 0;
}

// A file that is already gone counts as removed, so a deletion that stopped halfway can be run
// again.
bool RemoveIfThere(const std::string& path) {
    int err = 0;
    return platform::fs::RemoveFile(path, &err) || err == ENOENT;
}

// Keeps the order of first appearance; a negative Find result means the text is not in the list
// yet.
void AddOnce(CQVXStringArray& list, const std::string& text) {
    if (list.Find(text) < 0) list.Add(text);
}

// A null-terminated pointer array over the strings (which must outlive it),
// or an empty one for an empty list.
std::vector<const char*> PointerList(const std::vector<std::string>& list) {
    std::vector<const char*> out;
    if (list.empty()) return out;
    for (const std::string& s : list) out.push_back(s.c_str());
    // CreateDatabaseFile walks the project list up to this null, so two paths give three slots.
    out.push_back(nullptr);
    return out;
}

// CreateDatabaseFile decides by null whether a list was given. A non-null project list, for
// instance, makes it write the project file, so an empty list must not arrive as a valid pointer.
const char* const* OrNull(const std::vector<const char*>& list) {
    return list.empty() ? nullptr : list.data();
}

// Gives 0 when the registry has no local machine record to offer.
uint8_t ProductType() {
    CQVXRegAccess reg;
    const CQVXLocalMachine* machine = reg.ReadLocalMachine();
    return machine ? machine->GetProductType() : 0;
}

}  // namespace

CQVXDbfnamePage::CQVXDbfnamePage(CQVXDbPropSheet* sheet) : PropertyPage(IDD), m_pSheet(sheet) {}

CQVXDbfnamePage::~CQVXDbfnamePage() = default;

// ---- Error members shared with the worker ----

void CQVXDbfnamePage::SetError(const std::string& error) {
    std::lock_guard<std::mutex> guard(m_errorLock);
    m_strError = error;
}

std::string CQVXDbfnamePage::GetError() const {
    // The copy is made while the lock is held, so the caller gets a string that a later SetError
    // cannot change under it.
    std::lock_guard<std::mutex> guard(m_errorLock);
    return m_strError;
}

bool CQVXDbfnamePage::HasError() const {
    std::lock_guard<std::mutex> guard(m_errorLock);
    return !m_strError.empty();
}

void CQVXDbfnamePage::ClearError() {
    // SetError takes the lock itself and std::mutex is not recursive, so m_errorLock must not be
    // held here.
    SetError(std::string());
}

// The constant 0 lets an operation record its message and report failure in one return statement.
int CQVXDbfnamePage::Fail(const std::string& error) {
    SetError(error);
    return 0;
}

std::string CQVXDbfnamePage::CodesText(bool deletion) const {
    // Integers only go through the format.
    return platform::text::Format("DeleteDB error\n  oType %d\n  oCode %d\n  aType %d\n  aCode %d\n%s",
                                  m_ErrorInfo.oType, m_ErrorInfo.oCode, m_ErrorInfo.aType, m_ErrorInfo.aCode,
                                  deletion ? " \n" : "");
}

// ---- Creation ----

int CQVXDbfnamePage::DBCreate(CQVXEntInterface* ent) {
    // CreateDatabaseFile picks its error text by looking for nonzero codes, so codes from an
    // earlier run must be gone first.
    std::memset(&m_ErrorInfo, 0, sizeof m_ErrorInfo);
    // Both results are dropped before the first check, so even an early failure leaves nothing
    // from the previous run.
    m_UnreadSai.clear();
    m_SaiFindings.clear();
    if (!ent || !ent->m_pDatabase) return Fail("MS_DBM_ERR_0236");
    CQVXDatabase& db = *ent->m_pDatabase;
    const bool copyDb = ent->m_nMode == QVX_MODE_COPY_DB;
    const std::string dbFolder = QVXFolderOf(m_strDbPath);
    std::vector<std::string> sai, sources, projects;
    bool hasProgramSource = false;

    // The first pass gathers the .sai files that feed the library. Outside copy mode both program
    // and SAI entries supply one; in copy mode only SAI entries do, and the list then names the
    // copies beside the database.
    for (const auto& e : ent->m_EntryFiles) {
        if (!copyDb) {
            if ((e->m_bySourceType == QVX_SRC_PROGRAM || e->m_bySourceType == QVX_SRC_SAI) &&
                !e->m_strSaiPath.empty())
                sai.push_back(e->m_strSaiPath);
        } else if (e->m_bySourceType == QVX_SRC_SAI && !e->m_strSaiPath.empty()) {
            // The copy-library database keeps its own copy of the SAI file.
            const std::string copy = platform::fs::Join(dbFolder, platform::fs::FileName(e->m_strSaiPath));
            // Compared as absolute paths so that a file is not copied onto itself. With the
            // database /d/A.dbm, the entry /d/X.sai gives the copy path /d/X.sai and the copy step
            // is skipped.
            if (platform::fs::Absolute(copy, "/") != platform::fs::Absolute(e->m_strSaiPath, "/") &&
                !platform::fs::CopyFile(e->m_strSaiPath, copy, false))
                return Fail("MS_DBM_ERR_0212");
            // DeleteDatabaseFiles reads this name back to remove the copy together with a database
            // whose flags contain 2.
            db.SetSAIFilename(copy);
            sai.push_back(copy);
        }
    }
    // The second pass gathers what is recorded beside the database. Outside copy mode these are
    // .sai paths as sources and HLV paths as projects. In copy mode they are program paths: all of
    // them as projects for the reduced product, otherwise just the unmarked ones as sources.
    for (const auto& e : ent->m_EntryFiles) {
        if (!copyDb) {
            if (e->m_bySourceType == QVX_SRC_PROGRAM || e->m_bySourceType == QVX_SRC_SAI) {
                if (!e->m_strSaiPath.empty()) sources.push_back(e->m_strSaiPath);
            } else if (e->m_bySourceType == QVX_SRC_HLV && !e->m_strPath.empty()) {
                projects.push_back(e->m_strPath);
            }
        } else if (e->m_bySourceType == QVX_SRC_PROGRAM && !e->m_strPath.empty()) {
            // Set for marked programs too, because it decides the product type below and not what
            // is listed.
            hasProgramSource = true;
            if (ent->m_byProductType == QVX_PRODUCT_REDUCED)
                projects.push_back(e->m_strPath);
            else if (e->m_byMark == 0)
                sources.push_back(e->m_strPath);
        }
    }

    // A .sai that cannot be read is left out so that the others are built.
    // When none can be read nothing is written: the library is not called
    // and the previous database stays as it is.
    if (!sai.empty()) {
        std::vector<std::string> readable;
        // Splits the list into readable paths and m_UnreadSai; the callback stores the findings of
        // the files it is given under their paths.
        QVXCheckSaiFiles(sai, readable, m_UnreadSai,
                         [&](const std::string& path, const outside::kcobolc::SaiData& data) {
                             m_SaiFindings[path] = QVXSaiFindingsOf(data);
                         });
        if (readable.empty()) return Fail("MS_DBM_ERR_0244");
        // Only outside copy mode does the source list hold .sai paths, so only there can an unread
        // file still be listed. In copy mode it holds program paths, which this check says nothing
        // about.
        if (!m_UnreadSai.empty() && !copyDb) {
            auto unread = [&](const std::string& path) {
                return std::any_of(m_UnreadSai.begin(), m_UnreadSai.end(),
                                   [&](const QVXUnreadSai& u) { return u.m_strPath == path; });
            };
            sources.erase(std::remove_if(sources.begin(), sources.end(), unread), sources.end());
        }
        sai = readable;
    }

    // The flags stored in the database record and those passed to the library can differ. With
    // .sai files bit 4 is cleared in both, so 6 becomes 2. With projects alone the record changes,
    // 1 to 5 or 2 to 6, while the library still gets the original value. With neither, nothing
    // changes.
    uint8_t flags = db.GetCreate();
    uint8_t passed = flags;
    if (!sai.empty()) {
        flags = static_cast<uint8_t>(flags & ~4);
        passed = flags;
        db.SetCreate(flags);
    } else if (!projects.empty()) {
        uint8_t adjusted = flags;
        if (flags & 1) adjusted = 5;
        if (flags & 2) adjusted = 6;
        db.SetCreate(adjusted);
    }
    // Type 1 takes the library route; the interface's own type counts only for a copy database
    // that has a program entry.
    const uint8_t productType = copyDb && hasProgramSource ? ent->m_byProductType : 1;
    // These arrays point into the strings of sai, sources and projects, so those vectors must not
    // change from here until the call returns.
    const std::vector<const char*> saiList = PointerList(sai), sourceList = PointerList(sources),
                                   projectList = PointerList(projects);
    return CreateDatabaseFile(OrNull(saiList), OrNull(sourceList), OrNull(projectList), productType, passed);
}

int CQVXDbfnamePage::CreateDatabaseFile(const char* const* saiList, const char* const* sourceList,
                                        const char* const* projectList, uint8_t productType,
                                        uint8_t createFlags) {
    CQVXDbmApi api(0);
    const bool reduced = productType == QVX_PRODUCT_REDUCED;
    // Loaded before the list files are written, so a library that does not load leaves nothing
    // behind. The reduced product works without the library.
    if (!reduced && !api.Load(createFlags)) return Fail("MS_DBM_ERR_0304");

    CQVXDbBaseFile base(m_strDbPath.c_str());
    if (sourceList) base.SetData(sourceList);
    if (projectList) base.SetData(projectList);
    int size = base.GetDbSize();
    // The library is asked for a size of at least 3: a computed 1 becomes 3, while 7 stays 7.
    if (size < 3) size = 3;
    base.OutputText();
    base.SaveList();

    if (!reduced) {
        if (!api.CreateDb(m_strDbPath, static_cast<unsigned>(size), saiList, &m_ErrorInfo)) {
            // Nonzero library codes take precedence over the message id, and the general id below
            // fills in when both are missing. The text is put together before the library is
            // unloaded.
            const std::string error = AnyCode(m_ErrorInfo) ? CodesText(false) : api.m_strMessageId;
            // The list was saved before the library ran, so a failed build takes it back when
            // sources or projects were given.
            if (sourceList || projectList) base.DeleteList();
            api.UnLoad();
            return Fail(error.empty() ? "MS_DBM_ERR_0423" : error);
        }
        api.UnLoad();
    }
    if (projectList) {
        CQVXUncPath unc;
        std::vector<std::string> names;
        for (const char* const* p = projectList; *p; ++p) {
            // An empty result means there is no remote form of the path, and the path is then
            // recorded as it was given.
            const std::string remote = unc.GetRemoteConnectionPath(*p);
            names.push_back(remote.empty() ? std::string(*p) : remote);
        }
        CQVXDbpAccess dbp;
        if (!dbp.WriteDbp(m_strDbPath.c_str(), names)) return Fail("MS_DBM_ERR_0415");
    }
    // No library call has made the database in this case, so the file is created here and closed
    // without anything being written to it.
    if (reduced) {
        try {
            platform::fs::File file(m_strDbPath,
                                    platform::fs::File::modeCreate | platform::fs::File::modeWrite);
            file.Close();
        } catch (const platform::FileException&) {
            return Fail("MS_DBM_ERR_0415");
        }
    }
    return 1;
}

// ---- Module lists ----

int CQVXDbfnamePage::WriteModuleLists(CQVXDatabase* db) {
    // Failures here return 0 without a message; m_strError keeps what it held.
    if (!db) return 0;
    const uint8_t flags = db->GetCreate();
    CQVXStringArray mains, all, copies;
    // Only the exact values 1 and 2 open the database, which is the one at m_strDbPath; db
    // supplies just the flags. With any other value, such as the 5 or 6 that DBCreate stores for
    // projects, the four lists are written empty.
    if (flags == 1 || flags == 2) {
        CQVXDbmApi api(0);
        if (!api.Load(flags)) return 0;
        if (!api.KTAOpenDB(m_strDbPath.c_str())) {
            api.UnLoad();
            return 0;
        }
        const int kinds[3] = {KTA_MODULE_PROGRAM, KTA_MODULE_CLASS, KTA_MODULE_METHOD};
        // Parallel to kinds: programs are queried with side 1, classes and methods with side 4.
        const int sides[3] = {1, 4, 4};
        for (int k = 0; k < 3; ++k) {
            // Starting from null makes a query that sets nothing look like an empty list, so the
            // loop is skipped.
            tagKTAMODULENAMEINFO* modules = nullptr;
            api.KTAGetModuleInDB(kinds[k], &modules);
            for (tagKTAMODULENAMEINFO* m = modules; m; m = m->pNext) {
                const std::string name = m->pszName ? m->pszName : "";
                tagKTAPROGRAMINFO* programs = nullptr;
                api.KTAGetProgInModule(m, &programs);
                for (tagKTAPROGRAMINFO* p = programs; p; p = p->pNext) {
                    // Inside the program loop, so a module without programs is not listed; AddOnce
                    // keeps a module with several programs to one line.
                    AddOnce(all, name);
                    // A single program of kind 2 is enough to put the module in the .mpr list as
                    // well.
                    if (p->byKind == 2) AddOnce(mains, name);
                }
                // The names are already held as strings, so the library's list can go back now.
                // The module list is released last because the inner queries still need its nodes.
                api.KTADeleteInterface(KTA_KIND_PROGRAM, programs);
                tagKTASRCDATAINFO* units = nullptr;
                api.KTAGetCopyFileInSource(m, sides[k], 1, &units);
                for (tagKTASRCDATAINFO* u = units; u; u = u->pNext)
                    for (tagKTACOPYINFO* c = u->pCopy; c; c = c->pNext)
                        if (c->pszPath && *c->pszPath) AddOnce(copies, c->pszPath);
                api.KTADeleteInterface(KTA_KIND_SRCDATA, units);
            }
            api.KTADeleteInterface(KTA_KIND_MODULE, modules);
        }
        // The result is kept so that the library is unloaded either way; a failed close then
        // writes no list at all.
        const int closed = api.KTACloseDB();
        api.UnLoad();
        if (!closed) return 0;
    }
    // Stops at the first list that fails; the ones written before it stay on disk.
    return WriteMprList(mains) && WritePrgList(all) && WritePpsList(all) && WriteCpsList(copies);
}

int CQVXDbfnamePage::WriteLines(const char* ext, const CQVXStringArray& lines) {
    std::string text;
    // Every line ends in a line feed, and an empty list gives an empty text. For /d/A.dbm and
    // ".mpr" the target is /d/A.mpr.
    for (const std::string& line : lines) text += line + "\n";
    try {
        platform::fs::AtomicWriteFile(platform::fs::ReplaceExtension(m_strDbPath, ext), text,
                                      platform::fs::Durability::withRun);
    } catch (const platform::FileException&) {
        return 0;
    }
    return 1;
}

int CQVXDbfnamePage::WriteMprList(CQVXStringArray list) {
    return WriteLines(".mpr", list);
}

int CQVXDbfnamePage::WritePrgList(CQVXStringArray list) {
    return WriteLines(".prg", list);
}

namespace {
// Files that share a folder collapse to one line: /c/A.cpy, /c/B.cpy and /e/C.cpy give two
// folders, in that order.
CQVXStringArray Folders(const CQVXStringArray& paths) {
    CQVXStringArray folders;
    for (const std::string& path : paths) AddOnce(folders, QVXFolderOf(path));
    return folders;
}
}  // namespace

int CQVXDbfnamePage::WritePpsList(CQVXStringArray list) {
    return WriteLines(".pps", Folders(list));
}

int CQVXDbfnamePage::WriteCpsList(CQVXStringArray list) {
    return WriteLines(".cps", Folders(list));
}

// ---- Moves, deletion and probing ----

void CQVXDbfnamePage::RemoveNewCopy(const std::string& newPath, const std::vector<std::string>& copied) {
    // Results are ignored, since this runs on a path that already reports a failure. The list must
    // name only files this move has finished copying, because each of them is deleted.
    platform::fs::RemoveFile(newPath);
    platform::fs::RemoveFile(CQVXDbmApi::CompanionPath(newPath));
    for (const std::string& path : copied) platform::fs::RemoveFile(path);
}

int CQVXDbfnamePage::MoveDatabaseFiles(CQVXDatabase* db, const std::string& newPath, int deleteOld) {
    // The move copies the whole set first and deletes the old one last, so a failure on the way
    // leaves the old database in place. Neither db nor m_strDbPath is given the new path here.
    std::memset(&m_ErrorInfo, 0, sizeof m_ErrorInfo);
    if (!db) return Fail("MS_DBM_ERR_0417");
    const std::string oldPath = db->GetDatabase();
    // Bit 4 of the creation flags selects mode 1 of the library wrapper, as it does in
    // DeleteDatabaseFiles and ExistDatabaseFile.
    CQVXDbmApi api((db->GetCreate() & 4) ? 1 : 0);
    if (!api.CopyDbFile(oldPath, newPath)) return Fail(api.m_strMessageId);

    std::vector<std::string> copied;
    CQVXDbpAccess dbp;
    std::vector<std::string> names;
    // The read only tells whether there is a project file; the names are not used. Not found is
    // normal and the move goes on, while any other read error undoes the copy.
    if (dbp.ReadDbp(oldPath.c_str(), names)) {
        if (!dbp.CopyDbp(oldPath.c_str(), newPath.c_str())) {
            RemoveNewCopy(newPath, copied);
            return Fail("MS_DBM_ERR_0418");
        }
        copied.push_back(CQVXDbpAccess::DbpPath(newPath));
    } else if (dbp.GetErrorCode() != QVX_DBP_ERR_NOT_FOUND) {
        RemoveNewCopy(newPath, copied);
        return Fail("MS_DBM_ERR_0418");
    }

    const std::string base = platform::fs::Stem(oldPath);
    const std::string oldFolder = QVXFolderOf(oldPath), newFolder = QVXFolderOf(newPath);
    // The two files matched by extension take the new stem, while the report and the comment list
    // keep the name built from the old one. Moving /a/X.dbm to /b/Y.dbm thus copies the report
    // into /b under its X name.
    const struct {
        std::string from, to;
        bool required;
    } files[] = {
        {platform::fs::ReplaceExtension(oldPath, QVX_DB_EXT_LIST),
         platform::fs::ReplaceExtension(newPath, QVX_DB_EXT_LIST), true},
        {platform::fs::Join(oldFolder, QVXDbReportName(base)),
         platform::fs::Join(newFolder, QVXDbReportName(base)), true},
        {platform::fs::Join(oldFolder, QVXDbCommentListName(base)),
         platform::fs::Join(newFolder, QVXDbCommentListName(base)), false},
        {platform::fs::ReplaceExtension(oldPath, QVX_DB_EXT_CRI),
         platform::fs::ReplaceExtension(newPath, QVX_DB_EXT_CRI), false},
    };
    for (const auto& f : files) {
        // A missing optional file is passed over; a missing required one makes the copy fail and
        // undoes the move.
        if (!f.required && !platform::fs::IsFile(f.from)) continue;
        if (!platform::fs::CopyFile(f.from, f.to, true)) {
            RemoveNewCopy(newPath, copied);
            return Fail("MS_DBM_ERR_0418");
        }
        copied.push_back(f.to);
    }
    // Runs after the copies because it works on the set at the new path; a nonzero result is a
    // failure.
    CQVXDbBaseFile renamed(newPath.c_str());
    if (renamed.ModDbName() != 0) {
        RemoveNewCopy(newPath, copied);
        return Fail("MS_DBM_ERR_0419");
    }
    // Relies on db still holding the old path. If the deletion fails, the new set stays and this
    // message replaces the one the deletion recorded.
    if (deleteOld && !DeleteDatabaseFiles(db)) return Fail("MS_DBM_ERR_0420");
    return 1;
}

int CQVXDbfnamePage::DeleteDatabaseFiles(CQVXDatabase* db) {
    std::memset(&m_ErrorInfo, 0, sizeof m_ErrorInfo);
    if (!db) return Fail("MS_DBM_ERR_0416");
    const std::string path = db->GetDatabase();
    const uint8_t flags = db->GetCreate();
    // The reduced product has no library to ask, so the database file is removed directly.
    if (ProductType() == QVX_PRODUCT_REDUCED) {
        if (!RemoveIfThere(path)) return Fail("MS_DBM_ERR_0416");
    } else {
        CQVXDbmApi api((flags & 4) ? 1 : 0);
        if (!api.Load(flags)) return Fail("MS_DBM_ERR_0303");
        // The database goes first: if the library refuses, the function returns before any
        // companion file is touched.
        if (!api.DeleteDb(path, &m_ErrorInfo)) {
            const std::string error = AnyCode(m_ErrorInfo) ? CodesText(true) : api.m_strMessageId;
            api.UnLoad();
            return Fail(error);
        }
        api.UnLoad();
        const std::string sai = db->GetSAIFilename();
        // Only databases with flag 2 own a copy of their .sai. Its removal is best effort and does
        // not fail the deletion.
        if ((flags & 2) && !sai.empty() && platform::fs::IsFile(sai)) platform::fs::RemoveFile(sai);
    }

    CQVXDbpAccess dbp;
    std::vector<std::string> names;
    // True only when the project file does not exist. One that exists but cannot be read is still
    // deleted.
    const bool noList = !dbp.ReadDbp(path.c_str(), names) && dbp.GetErrorCode() == QVX_DBP_ERR_NOT_FOUND;
    if (!noList && !dbp.DeleteDbp(path.c_str())) return Fail("MS_DBM_ERR_0421");

    CQVXDbBaseFile base(path.c_str());
    // Zero means the list was loaded, and DeleteList then does the removal. Without a list file
    // the report, comment list and .cri file are removed by name. A list that exists but does not
    // load is an error, and those files stay.
    if (base.LoadList() == 0) {
        if (base.DeleteList() != 0) return Fail("MS_DBM_ERR_0421");
    } else if (!platform::fs::Exists(platform::fs::ReplaceExtension(path, QVX_DB_EXT_LIST))) {
        const std::string folder = QVXFolderOf(path), stem = platform::fs::Stem(path);
        if (!RemoveIfThere(platform::fs::Join(folder, QVXDbReportName(stem))) ||
            !RemoveIfThere(platform::fs::Join(folder, QVXDbCommentListName(stem))) ||
            !RemoveIfThere(platform::fs::ReplaceExtension(path, QVX_DB_EXT_CRI)))
            return Fail("MS_DBM_ERR_0421");
    } else {
        return Fail("MS_DBM_ERR_0421");
    }
    // Success ends with a zeroed record, whatever the library has stored in it.
    std::memset(&m_ErrorInfo, 0, sizeof m_ErrorInfo);
    return 1;
}

int CQVXDbfnamePage::ExistDatabaseFile(CQVXDatabase* db) {
    if (!db) return 0;
    const std::string path = db->GetDatabase();
    const uint8_t flags = db->GetCreate();
    CQVXDbmApi api((flags & 4) ? 1 : 0);
    // Gives 1 only when the database, its list and its report are all there. Any gap gives 0, with
    // no message recorded.
    if (!api.ExistDb(path)) return 0;
    CQVXDbpAccess dbp;
    std::vector<std::string> names;
    // A missing project file matters only with bit 4: flags 1 go on to the next check, flags 5
    // give 0. A project file that cannot be read gives 0 in both cases.
    if (!dbp.ReadDbp(path.c_str(), names) && (dbp.GetErrorCode() != QVX_DBP_ERR_NOT_FOUND || (flags & 4)))
        return 0;
    if (!platform::fs::IsFile(platform::fs::ReplaceExtension(path, QVX_DB_EXT_LIST))) return 0;
    return platform::fs::IsFile(
               platform::fs::Join(QVXFolderOf(path), QVXDbReportName(platform::fs::Stem(path))))
               ? 1
               : 0;
}

// ---- The page ----

std::string CQVXDbfnamePage::SystemFolder() const {
    // Folder of the registry's active system, or an empty string when there is no system list or
    // no active entry.
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    if (!list) return {};
    const CQVXEntrySystem* entry = list->GetEntrySystem(list->GetActiveSystem());
    return entry ? entry->GetFolder() : std::string();
}

namespace {
// A null at any link gives an empty string, which the callers take as the cue to try SystemFolder.
std::string CurrentFolderOf(CQVXSysManage* sys) {
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
    return env ? env->GetCurrentFolder() : std::string();
}
}  // namespace

bool CQVXDbfnamePage::OnInitDialog() {
    auto* form = new QFormLayout(this);
    auto* pathRow = new QHBoxLayout;
    auto* path = platform::ui::MakeControl<QLineEdit>(this, IDC_PATH);
    auto* browse = platform::ui::MakeControl<QPushButton>(this, IDC_BROWSE, QString::fromUtf8("参照(&R)..."));
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse);
    // Access keys apart from the wizard's own (戻る B, 次へ N).
    form->addRow(QString::fromUtf8("データベースファイル名(&F)："), pathRow);
    auto* comment = platform::ui::MakeControl<QLineEdit>(this, IDC_COMMENT);
    form->addRow(QString::fromUtf8("コメント(&C)："), comment);
    auto* unused = platform::ui::MakeControl<QPushButton>(this, IDC_UNUSED, QString::fromUtf8("詳細(&D)..."));
    unused->setEnabled(false);
    form->addRow(QString(), unused);
    path->setMaxLength(256);
    comment->setMaxLength(256);
    // A whole folder path shows, and the fields take the page's width.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    path->setMinimumWidth(path->fontMetrics().averageCharWidth() * 48);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    if (m_pSheet->m_bExistingEntry && m_pSheet->m_pEditDb) {
        path->setText(ToQString(m_pSheet->m_pEditDb->GetDatabase()));
        comment->setText(ToQString(m_pSheet->m_pEditDb->GetComment()));
    } else {
        std::string folder = CurrentFolderOf(m_pSheet->m_pSysManage);
        if (folder.empty()) folder = SystemFolder();
        path->setText(ToQString(folder + "/*.dbm"));
    }
    // An existing database that is not being replaced keeps its path. OnWizardNext skips its
    // checks for a new file under the same condition, so the two must change together.
    if (m_pSheet->m_bExistingEntry && m_pSheet->m_nGenMode != QVX_GEN_REPLACE) {
        path->setReadOnly(true);
        browse->setEnabled(false);
    }
    return true;
}

bool CQVXDbfnamePage::OnSetActive() {
    // Set on each activation, because the closing page puts Finish in the place of Next.
    if (GetSheet()) GetSheet()->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return true;
}

void CQVXDbfnamePage::OnBrowse() {
    auto* edit = GetDlgItemAs<QLineEdit>(IDC_PATH);
    std::string start = FromQString(edit->text());
    if (!start.empty() && start.back() == '/') start += "*.dbm";
    std::string folder = QVXFolderOf(start);
    std::string name = platform::fs::FileName(start);
    // Without a usable folder the typed name is dropped too, and the dialog opens on the pattern
    // in the default folder.
    if (folder.empty() || !platform::fs::IsFolder(folder)) {
        folder = CurrentFolderOf(m_pSheet->m_pSysManage);
        if (folder.empty()) folder = SystemFolder();
        name = "*.dbm";
    }
    CQVXFileDialog dialog(true, nullptr, name.c_str(),
                          platform::ui::OFN_HIDEREADONLY | platform::ui::OFN_OVERWRITEPROMPT,
                          QVXDbString(IDS_DBB_FILTER_DBM).c_str(), this);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != platform::ui::IDOK) return;
    const std::string chosen = dialog.GetPathName();
    // The field holds at most 256 characters and QLineEdit cuts longer text silently, so a longer
    // path is refused before it gets there.
    if (chosen.size() >= 257) {
        m_pSheet->m_pMsgMap->ShowMessageWindow("MS_COM_0105");
        return;
    }
    edit->setText(ToQString(chosen));
}

int CQVXDbfnamePage::OnWizardBack() {
    CQVXEntInterface* ent = m_pSheet->m_pExpInterface;
    if (ent && ent->m_nMode == QVX_MODE_COPY_DB) {
        auto& files = ent->m_EntryFiles;
        // Runs from the end so that an erase moves only entries already visited. Taking out index
        // 2 of five shifts 3 and 4, and the loop goes on with 1. The test before the decrement
        // keeps the unsigned index from wrapping at 0.
        for (size_t i = files.size(); i-- > 0;)
            if (files[i]->m_bySourceType == QVX_SRC_SAI) files.erase(files.begin() + static_cast<long>(i));
        if (!m_pSheet->m_strCompiledSai.empty()) platform::fs::RemoveFile(m_pSheet->m_strCompiledSai);
        // Cleared so that a second Back does not try to remove the file again.
        m_pSheet->m_strCompiledSai.clear();
    }
    return 0;
}

// A null id shows no message and only returns the focus to the path, for the case where the user
// has just answered No. The -1 keeps the wizard on this page.
int CQVXDbfnamePage::Refuse(const char* id) {
    if (id && m_pSheet->m_pMsgMap) m_pSheet->m_pMsgMap->ShowMessageWindow(id);
    if (QWidget* edit = GetDlgItem(IDC_PATH)) edit->setFocus();
    return -1;
}

int CQVXDbfnamePage::OnWizardNext() {
    auto* edit = GetDlgItemAs<QLineEdit>(IDC_PATH);
    std::string path = FromQString(edit->text());
    if (path.empty()) return Refuse("MS_DBM_ERR_0402");
    CQVXDataInput input;
    if (!input.DrvCheck(path)) return Refuse("MS_COM_0117");
    std::string ext;
    GetExtension(path, ext);
    // The comparison ignores case, so A.DBM passes as well.
    if (!platform::text::EqualsNoCase(ext, ".dbm")) return Refuse("MS_DBM_ERR_0235");

    std::string folder;
    // The folder is cleaned before it is tested and is joined with the file name again below, so
    // the checks, the field and the database record all use the same cleaned path.
    TrimLastSeparator(QVXFolderOf(path), folder);
    input.DeleteFrontRearSpace(folder);
    if (!IsFolderExist(folder)) {
        if (m_pSheet->m_pMsgMap->ShowMessageWindow("MS_COM_0003") != platform::ui::IDYES)
            return Refuse(nullptr);
        if (!CreateFolder(folder)) return Refuse("MS_COM_ERR_0309");
    }
    path = platform::fs::Join(folder, platform::fs::FileName(path));
    m_strDbPath = path;
    edit->setText(ToQString(path));

    if (!(m_pSheet->m_bExistingEntry && m_pSheet->m_nGenMode != QVX_GEN_REPLACE)) {
        // A wildcard is no character of a file name where the database is
        // made (the default "*.dbm" is a pattern to replace): a bad path, as
        // the creation of such a name fails there. Neither byte is ever the
        // second byte of a double-byte character.
        if (platform::fs::FileName(path).find_first_of("*?") != std::string::npos)
            return Refuse("MS_DBM_ERR_0402");
        // Must come before the probe, which creates and then removes a file at this very path and
        // would destroy an existing database.
        if (platform::fs::IsFile(path)) return Refuse("MS_DBM_ERR_0214");
        try {
            // Creating the file is the test whether the folder and name can be written; the real
            // file is made later, by CreateDatabaseFile.
            platform::fs::File probe(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite);
            probe.Close();
            platform::fs::RemoveFile(path);
        } catch (const platform::FileException& e) {
            platform::fs::RemoveFile(path);
            // Causes 2 and 3 have their own messages, 4 to 13 map to 400 plus the cause, and the
            // rest share 0401. Cause 5, for example, gives MS_DBM_ERR_0405.
            const int cause = e.m_cause;
            if (cause == 2) return Refuse("MS_DBM_ERR_0403");
            if (cause == 3) return Refuse("MS_DBM_ERR_0402");
            if (cause >= 4 && cause <= 13)
                return Refuse(platform::text::Format("MS_DBM_ERR_%04d", 400 + cause).c_str());
            return Refuse("MS_DBM_ERR_0401");
        }
        // A path can be registered although its file is gone, so the file test above does not
        // cover this case.
        if (m_pSheet->m_pSysManage && m_pSheet->m_pSysManage->GetDb(path)) return Refuse("MS_DBM_ERR_0214");
    }

    CQVXEntInterface* ent = m_pSheet->m_pExpInterface;
    if (ent && ent->m_pDatabase) {
        CQVXDatabase& db = *ent->m_pDatabase;
        const bool copyDb = ent->m_nMode == QVX_MODE_COPY_DB;
        // Going back and forth records the sources once.
        db.RemoveAllDbSource();
        for (const auto& e : ent->m_EntryFiles) {
            // A copy database records its unmarked programs; the others record program and SAI
            // entries. HLV entries are recorded in neither case.
            const bool take = copyDb
                                  ? e->m_bySourceType == QVX_SRC_PROGRAM && e->m_byMark == 0
                                  : e->m_bySourceType == QVX_SRC_PROGRAM || e->m_bySourceType == QVX_SRC_SAI;
            if (take) db.AddDbSource(e->ToCopySource(1).get());
        }
        db.SetDatabase(path);
        db.SetComment(FromQString(GetDlgItemAs<QLineEdit>(IDC_COMMENT)->text()));
    }
    return 0;
}

bool CQVXDbfnamePage::OnCommandHelp() {
    if (m_pSheet->m_pHelpMap)
        m_pSheet->m_pHelpMap->ShowHelpWindow(m_pSheet->m_nDbKind == 1 ? "HP_WRK_0305" : "HP_WRK_0203");
    return true;
}
