// C entries of the project-manager library: the loaders and the entries of
// the project and team-environment tables.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "project_file.h"
#include "qvprojapi.h"
#include "team_environment.h"

namespace reg = platform::registry;
using outside::qvprojapi::Product;
using outside::qvprojapi::ProductItem;
using outside::qvprojapi::Project;
using outside::qvprojapi::ProjectFile;
using outside::qvprojapi::TeamEnvironment;

namespace {

// The project manager comes with the COBOL product: it is installed when
// the product's machine-wide key names the product's folder.
const char* const kCobolKey = "SOFTWARE\\Korvane\\COBOL";

// Asked anew on each load call, so a change in the registry takes effect at the next load. A
// missing key, a failed read and an empty folder all count as not installed.
bool ManagerInstalled() {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kCobolKey, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    char folder[520] = {};
    // One byte less than the zeroed buffer, so the text stays terminated even if the stored value
    // carries no NUL.
    reg::DWORD size = sizeof folder - 1;
    reg::DWORD type = 0;
    const reg::LONG rc = reg::RegQueryValueEx(key, "Product_Directory", nullptr, &type,
                                              reinterpret_cast<reg::BYTE*>(folder), &size);
    reg::RegCloseKey(key);
    return rc == reg::ERROR_SUCCESS && folder[0] != '\0';
}

// One malloc'ed block: the table of count records first, then the texts
// the records point to, so that freeing the table frees everything.
template <class T>
class TableBuilder {
public:
    // Reserves room for a text; the index is given to Text once allocated.
    size_t AddText(const std::string& text) {
        m_texts.push_back(text);
        return m_texts.size() - 1;
    }
    // Sizes the block from the texts added so far, so call it once and after the last AddText. Two
    // records with the texts "A" and "BC" take 2 * sizeof(T) + 2 + 3 bytes.
    bool Allocate(size_t count) {
        size_t size = count * sizeof(T);
        for (const std::string& t : m_texts) size += t.size() + 1;
        // At least one byte is asked for, so a null result means a failed allocation even for an
        // empty table.
        m_block = static_cast<char*>(std::calloc(1, size ? size : 1));
        if (!m_block) return false;
        char* p = m_block + count * sizeof(T);
        for (const std::string& t : m_texts) {
            std::memcpy(p, t.c_str(), t.size() + 1);
            m_pointers.push_back(p);
            p += t.size() + 1;
        }
        return true;
    }
    T* Records() { return reinterpret_cast<T*>(m_block); }
    char* Text(size_t index) { return m_pointers[index]; }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
    // Not freed here: the block passes to the caller of the entry, who gives it back through
    // FreeTable.
    char* m_block = nullptr;
};

// One call to free is enough because the texts lie in the same block as the records. The pointer
// is cleared, so a second call on it does nothing.
template <class T>
int FreeTable(T** table) {
    if (!table) return QVPRJ_OK;
    std::free(*table);
    *table = nullptr;
    return QVPRJ_OK;
}

bool ReadEnvironment(const char* environment, TeamEnvironment& env) {
    return environment && outside::qvprojapi::ReadTeamEnvironment(environment, env);
}

// Reads the project, builds its target list and writes it to a temporary file whose path goes into
// listFile. That buffer must hold QVPRJ_LIST_PATH_SIZE bytes. After QVPRJ_OK the file is the
// caller's to delete.
int SPProjectFile(char* projectFile, char* listFile) {
    if (!projectFile || !listFile) return QVPRJ_ERR_FILE;
    // Emptied first, so every later error return leaves an empty path.
    listFile[0] = '\0';
    ProjectFile project;
    const int rc = outside::qvprojapi::ReadProjectFile(projectFile, project);
    if (rc != QVPRJ_OK) return rc;
    const std::string list = outside::qvprojapi::ProjectTargetList(projectFile, project);
    const std::string path = platform::fs::CreateTempFile(platform::fs::TempFolder(), "prj");
    if (path.empty()) return QVPRJ_ERR_WRITE;
    // The size excludes the NUL, hence >=: a path of exactly QVPRJ_LIST_PATH_SIZE bytes has no
    // room for it.
    if (path.size() >= QVPRJ_LIST_PATH_SIZE) {
        platform::fs::RemoveFile(path);
        return QVPRJ_ERR_WRITE;
    }
    try {
        platform::fs::File out(path, platform::fs::File::modeWrite | platform::fs::File::shareExclusive);
        out.Write(list.data(), list.size());
        // Closed inside the try, so that an exception on closing also removes the file and gives
        // QVPRJ_ERR_WRITE.
        out.Close();
    } catch (const std::exception&) {
        platform::fs::RemoveFile(path);
        return QVPRJ_ERR_WRITE;
    }
    std::memcpy(listFile, path.c_str(), path.size() + 1);
    return QVPRJ_OK;
}

// Lists a product: one header record with its team, then one record for each item in file order,
// so a product with four items gives a count of 5. Projects and products among the items are named
// only, not opened up.
int PM_LST_Prod(QVPRJ_HWND, const char* environment, const char* name, unsigned char, PRJ_LST_TBL** entries,
                long* count, unsigned char, int) {
    if (entries) *entries = nullptr;
    if (count) *count = 0;
    if (!entries || !count || !name) return QVPRJ_ERR_CONVERT;
    TeamEnvironment env;
    if (!ReadEnvironment(environment, env)) return QVPRJ_ERR_CONVERT;
    const Product* product = env.FindProduct(name);
    if (!product) return QVPRJ_ERR_CONVERT;

    TableBuilder<PRJ_LST_TBL> table;
    struct Row {
        unsigned char kind;
        // Indexes into the table's texts, as their addresses exist only after Allocate. SIZE_MAX
        // means no text and becomes a null pointer.
        size_t name = SIZE_MAX, path = SIZE_MAX;
        char folder = ' ', member = ' ';
    };
    std::vector<Row> rows;
    rows.push_back({QVPRJ_ENTRY_HEADER, table.AddText(product->team)});
    for (const ProductItem& item : product->items) {
        Row row{QVPRJ_ENTRY_MEMBER};
        if (item.kind == ProductItem::project || item.kind == ProductItem::product) {
            row.name = table.AddText(item.text);
            row.member = item.kind == ProductItem::project ? 'M' : 'P';
        } else {
            row.kind = QVPRJ_ENTRY_ITEM;
            row.name = table.AddText(platform::fs::FileName(item.text));
            row.path = table.AddText(item.text);
            row.folder = item.kind == ProductItem::folder ? 'D' : ' ';
        }
        rows.push_back(row);
    }
    if (!table.Allocate(rows.size())) return QVPRJ_ERR_CONVERT;
    PRJ_LST_TBL* records = table.Records();
    for (size_t i = 0; i < rows.size(); ++i) {
        records[i].byKind = rows[i].kind;
        records[i].pszName = rows[i].name == SIZE_MAX ? nullptr : table.Text(rows[i].name);
        records[i].pszPath = rows[i].path == SIZE_MAX ? nullptr : table.Text(rows[i].path);
        records[i].chFolder = rows[i].folder;
        records[i].chMember = rows[i].member;
    }
    *entries = records;
    *count = static_cast<long>(rows.size());
    return QVPRJ_OK;
}

// Turns a project name into its paths. A product name gets its own code, QVPRJ_NOT_PATHNAME, so
// the caller can tell it from an unknown name; both leave no table.
int PM_LST_Cngpath(QVPRJ_HWND, const char* environment, const char* name, PATH_LST_TBL** paths, long* count,
                   int) {
    if (paths) *paths = nullptr;
    if (count) *count = 0;
    if (!paths || !count || !name) return QVPRJ_ERR_CONVERT;
    TeamEnvironment env;
    if (!ReadEnvironment(environment, env)) return QVPRJ_ERR_CONVERT;
    if (env.FindProduct(name)) return QVPRJ_NOT_PATHNAME;
    const Project* project = env.FindProject(name);
    if (!project) return QVPRJ_ERR_CONVERT;
    TableBuilder<PATH_LST_TBL> table;
    for (const std::string& p : project->paths) table.AddText(p);
    if (!table.Allocate(project->paths.size())) return QVPRJ_ERR_CONVERT;
    // The paths are the only texts added, so text i belongs to record i.
    for (size_t i = 0; i < project->paths.size(); ++i) table.Records()[i].pszPath = table.Text(i);
    *paths = table.Records();
    *count = static_cast<long>(project->paths.size());
    return QVPRJ_OK;
}

// The entries below belong to the manager's other clients; this library
// answers them without filling anything.
int PM_LST_Pfile(QVPRJ_HWND, const char*, const char*, const char*, FILE_LST_TBL** files, long* count, int,
                 int, int) {
    if (files) *files = nullptr;
    if (count) *count = 0;
    return QVPRJ_ERR_NOTSERVED;
}
int PM_LST_Ckprod(QVPRJ_HWND, const char*, const char*, const char*, int) {
    return QVPRJ_ERR_NOTSERVED;
}
int PM_Get_Prod(QVPRJ_HWND, const char*, const char*, TEM_LST_TBL** teams, int) {
    if (teams) *teams = nullptr;
    return QVPRJ_ERR_NOTSERVED;
}
int PM_LST_User(QVPRJ_HWND, PMUSERINF** users) {
    if (users) *users = nullptr;
    return QVPRJ_ERR_NOTSERVED;
}

const QVPRJ_PROJECT_TABLE kProjectTable = {&SPProjectFile};

// Filled by position, so the order must match the members of QVPRJ_GARNOCK_TABLE. Each entry that
// returns a table is followed by the FreeTable for its record type.
const QVPRJ_GARNOCK_TABLE kGarnockTable = {
    {nullptr, nullptr, nullptr, nullptr},
    &PM_LST_Pfile,
    &FreeTable<FILE_LST_TBL>,
    &PM_LST_Prod,
    &FreeTable<PRJ_LST_TBL>,
    &PM_LST_Ckprod,
    &PM_LST_Cngpath,
    &FreeTable<PATH_LST_TBL>,
    &PM_Get_Prod,
    &FreeTable<TEM_LST_TBL>,
    &PM_LST_User,
    &FreeTable<PMUSERINF>,
};

}  // namespace

extern "C" {

const QVPRJ_PROJECT_TABLE* QVPRJ_LoadProjectAPI(void) {
    return ManagerInstalled() ? &kProjectTable : nullptr;
}

const QVPRJ_GARNOCK_TABLE* QVPRJ_LoadGarnockAPI(void) {
    return ManagerInstalled() ? &kGarnockTable : nullptr;
}

// The tables are static constants, so there is nothing to release and any pointer, null included,
// is accepted.
void QVPRJ_UnLoadAPI(const void*) {}

}  // extern "C"
