// Run-time class records and the process-wide registry of serialisable classes.
#include "platform/archive/runtime_class.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::archive {

namespace {

// The one registry of the process. Records are entered by the static
// registration of each class as its library is loaded and leave when it is
// unloaded; the lock lets engine threads look names up meanwhile.
struct Registry {
    std::mutex lock;
    std::map<std::string, std::vector<const RuntimeClass*>, std::less<>> byName;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* base) const {
    for (const RuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

std::unique_ptr<Object> RuntimeClass::CreateObject() const {
    if (!m_pfnCreateObject) return nullptr;
    return std::unique_ptr<Object>(m_pfnCreateObject());
}

const RuntimeClass* RuntimeClass::FromName(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.byName.find(name);
    return it == r.byName.end() || it->second.empty() ? nullptr : it->second.front();
}

ClassRegistration::ClassRegistration(const RuntimeClass& cls) : m_class(cls) {
    if (!cls.IsSerializable() || !cls.CanCreate()) return;
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.byName[cls.GetClassName()].push_back(&cls);
    m_registered = true;
}

ClassRegistration::~ClassRegistration() {
    if (!m_registered) return;
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.byName.find(std::string_view(m_class.GetClassName()));
    if (it == r.byName.end()) return;
    auto& v = it->second;
    for (auto p = v.begin(); p != v.end(); ++p) {
        if (*p == &m_class) {
            v.erase(p);
            break;
        }
    }
    if (v.empty()) r.byName.erase(it);
}

const RuntimeClass& Object::GetThisClass() {
    static const RuntimeClass rc("CObject", kNoSerialSchema, nullptr, nullptr);
    return rc;
}

void Object::Serialize(Archive&) {}

}  // namespace platform::archive
