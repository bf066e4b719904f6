// The system list: entries keyed by id without case.
#include "foundation/registry/CQVXSystemList.h"

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"

namespace {

// Gives end() when no entry has the id. Null slots are skipped, so a found iterator can be
// dereferenced twice.
CQVXEntrySystemList::iterator FindId(CQVXEntrySystemList& list, const std::string& id) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it && platform::text::EqualsNoCase((*it)->GetSystemId(), id)) return it;
    return list.end();
}

}  // namespace

CQVXSystemList& CQVXSystemList::operator=(const CQVXSystemList& other) {
    if (this == &other) return *this;
    // The error code of the other list is not taken over; Ok below resets this list's own.
    m_strActiveSystem = other.m_strActiveSystem;
    m_nSystemCount = other.m_nSystemCount;
    // Built aside and moved in at the end, so the old entries stay until all copies exist.
    // Pointers from GetEntrySystem on this list dangle afterwards.
    CQVXEntrySystemList copy;
    for (const auto& p : other.m_listSystem) {
        if (!p) break;
        copy.push_back(std::make_unique<CQVXEntrySystem>(*p));
    }
    m_listSystem = std::move(copy);
    Ok();
    return *this;
}

int CQVXSystemList::AddEntrySystem(const CQVXEntrySystem* entry) {
    if (!entry) return Fail(QVX_REG_ERR_ARG);
    if (FindId(m_listSystem, entry->GetSystemId()) != m_listSystem.end()) return Fail(QVX_REG_ERR_EXISTS);
    // The list stores its own copy; the caller keeps the argument.
    m_listSystem.push_back(std::make_unique<CQVXEntrySystem>(*entry));
    return Ok();
}

int CQVXSystemList::DelEntrySystem(const std::string& id) {
    // Tested before the lookup, so the active id gives QVX_REG_ERR_ACTIVE even when no entry has
    // it.
    if (platform::text::EqualsNoCase(id, m_strActiveSystem)) return Fail(QVX_REG_ERR_ACTIVE);
    auto it = FindId(m_listSystem, id);
    if (it == m_listSystem.end()) return Fail(QVX_REG_ERR_NOT_FOUND);
    m_listSystem.erase(it);
    return Ok();
}

CQVXEntrySystem* CQVXSystemList::GetEntrySystem(const std::string& id) {
    auto it = FindId(m_listSystem, id);
    if (it == m_listSystem.end()) {
        Fail(QVX_REG_ERR_NOT_FOUND);
        return nullptr;
    }
    Ok();
    return it->get();
}

// Copies nothing from the argument: entries are changed through the pointer from GetEntrySystem,
// and this only confirms that the id is listed.
int CQVXSystemList::SetEntrySystem(const CQVXEntrySystem* entry) {
    if (!entry || FindId(m_listSystem, entry->GetSystemId()) == m_listSystem.end())
        return Fail(QVX_REG_ERR_NOT_FOUND);
    return Ok();
}

std::string CQVXSystemList::GetActiveSystemPath() {
    CQVXEntrySystem* entry = GetEntrySystem(m_strActiveSystem);
    // The code QVX_REG_ERR_NOT_FOUND from GetEntrySystem stays set, which tells a missing entry
    // from a path.
    if (!entry) return {};
    Ok();
    return entry->GetFolderPath();
}

std::string CQVXSystemList::GetDefaultSystemPath() {
    CQVXEntrySystem* entry = GetEntrySystem(GetDefaultSystem());
    if (!entry) return {};
    Ok();
    return entry->GetFolderPath();
}

std::string CQVXSystemList::GetBaseinfoPath() const {
    CQVXRegAccess access;
    CQVXLocalMachine* machine = access.ReadLocalMachine();
    if (!machine) {
        // Replaces the accessor's own code, which is lost with the local accessor.
        Fail(QVX_REG_ERR_NOT_FOUND);
        return {};
    }
    Ok();
    // The machine object belongs to the local accessor, so the path is built as a new string
    // before both go.
    return machine->GetDefaultDir() + "/baseinfo.smf";
}
