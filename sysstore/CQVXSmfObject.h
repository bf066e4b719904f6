// Base of every class of the system management file store: the error code
// of the last operation, one numbering for the whole store, and the helpers
// the stored classes share (owned collections, schema checks, accessors).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/collections.h"

// Error codes of the store.
enum : uint32_t {
    QVX_SMF_OK = 0,
    QVX_SMF_ERR_TEXT = 1,
    QVX_SMF_ERR_MEMORY = 2,
    QVX_SMF_ERR_OPEN = 3,
    QVX_SMF_ERR_NOT_FOUND_FILE = 4,
    QVX_SMF_ERR_BAD_PATH = 5,
    QVX_SMF_ERR_TOO_MANY_FILES = 6,
    QVX_SMF_ERR_ACCESS = 7,
    QVX_SMF_ERR_DIR_FULL = 8,
    QVX_SMF_ERR_HARD_IO = 9,
    QVX_SMF_ERR_SHARING = 10,
    QVX_SMF_ERR_DISK_FULL = 11,
    QVX_SMF_ERR_LOCK = 12,
    QVX_SMF_ERR_UNLOCK = 14,
    QVX_SMF_ERR_SEEK = 15,
    QVX_SMF_ERR_ARCHIVE = 18,
    QVX_SMF_ERR_CLOSE = 23,
    QVX_SMF_ERR_ARG = 24,
    QVX_SMF_ERR_NOT_FOUND = 25,
    QVX_SMF_ERR_EXISTS = 26,
    QVX_SMF_ERR_STATE = 27,
};

// Owned object list and string-keyed owned object map of the store.
template <class T>
using QVXObList = std::vector<std::unique_ptr<T>>;
template <class T>
using QVXObMap = std::map<std::string, std::unique_ptr<T>>;

class CQVXSmfObject : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSmfObject, platform::archive::Object, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXSmfObject() = default;
    CQVXSmfObject(const CQVXSmfObject&) : platform::archive::Object() {}
    CQVXSmfObject& operator=(const CQVXSmfObject&) {
        m_dwErrorCode = 0;
        return *this;
    }
    ~CQVXSmfObject() override = default;

    uint32_t GetErrorCode() const { return m_dwErrorCode; }
    void SetErrorCode(uint32_t code) const { m_dwErrorCode = code; }

    // Diagnostics: the schema this object was read with, or -1 when it was
    // not read from a file or its class takes no schema.
    int GetReadSchema() const { return m_nReadSchema; }

    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Ok() const {
        m_dwErrorCode = QVX_SMF_OK;
        return 0;
    }
    int Fail(uint32_t code) const {
        m_dwErrorCode = code;
        return 1;
    }
    // Takes the schema in hand (reading) and remembers it.
    int TakeSchema(platform::archive::Archive& ar) {
        m_nReadSchema = ar.GetObjectSchema();
        return m_nReadSchema;
    }
    [[noreturn]] static void ThrowBadSchema(platform::archive::Archive& ar);

    // Keyed access to owned collections with the store's codes: an empty key
    // (or a null value) is QVX_SMF_ERR_ARG, a missing element
    // QVX_SMF_ERR_NOT_FOUND. In a list the element is the first for which
    // pred holds; values are copied in.
    template <class T, class Pred>
    T* FindOwned(QVXObList<T>& list, const std::string& key, Pred pred) const;
    template <class T, class Pred>
    int ReplaceOwned(QVXObList<T>& list, const std::string& key, const T* value, Pred pred) const;
    template <class T, class Pred>
    int EraseOwned(QVXObList<T>& list, const std::string& key, Pred pred) const;
    template <class T>
    T* FindOwned(QVXObMap<T>& map, const std::string& key) const;
    template <class T>
    int ReplaceOwned(QVXObMap<T>& map, const std::string& key, const T* value) const;
    template <class T>
    int EraseOwned(QVXObMap<T>& map, const std::string& key) const;

private:
    mutable uint32_t m_dwErrorCode = 0;
    int m_nReadSchema = -1;
};

// Copies of owned collections, element by element (null elements stay null).
template <class T>
void QVXCopyList(QVXObList<T>& dst, const QVXObList<T>& src) {
    QVXObList<T> copy;
    copy.reserve(src.size());
    for (const auto& p : src) copy.push_back(p ? std::make_unique<T>(*p) : nullptr);
    dst = std::move(copy);
}
template <class T>
void QVXCopyMap(QVXObMap<T>& dst, const QVXObMap<T>& src) {
    QVXObMap<T> copy;
    for (const auto& [key, p] : src) copy[key] = p ? std::make_unique<T>(*p) : nullptr;
    dst = std::move(copy);
}
// The first element for which pred holds, or list.end().
template <class T, class Pred>
typename QVXObList<T>::iterator QVXFindIn(QVXObList<T>& list, Pred pred) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it && pred(**it)) return it;
    return list.end();
}

template <class T, class Pred>
T* CQVXSmfObject::FindOwned(QVXObList<T>& list, const std::string& key, Pred pred) const {
    if (key.empty()) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    auto it = QVXFindIn(list, pred);
    if (it == list.end()) {
        Fail(QVX_SMF_ERR_NOT_FOUND);
        return nullptr;
    }
    Ok();
    return it->get();
}
template <class T, class Pred>
int CQVXSmfObject::ReplaceOwned(QVXObList<T>& list, const std::string& key, const T* value, Pred pred) const {
    if (key.empty() || !value) return Fail(QVX_SMF_ERR_ARG);
    auto it = QVXFindIn(list, pred);
    if (it == list.end()) return Fail(QVX_SMF_ERR_NOT_FOUND);
    *it = std::make_unique<T>(*value);  // copied before the old element goes
    return Ok();
}
template <class T, class Pred>
int CQVXSmfObject::EraseOwned(QVXObList<T>& list, const std::string& key, Pred pred) const {
    if (key.empty()) return Fail(QVX_SMF_ERR_ARG);
    auto it = QVXFindIn(list, pred);
    if (it == list.end()) return Fail(QVX_SMF_ERR_NOT_FOUND);
    list.erase(it);
    return Ok();
}
template <class T>
T* CQVXSmfObject::FindOwned(QVXObMap<T>& map, const std::string& key) const {
    if (key.empty()) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    auto it = map.find(key);
    if (it == map.end() || !it->second) {
        Fail(QVX_SMF_ERR_NOT_FOUND);
        return nullptr;
    }
    Ok();
    return it->second.get();
}
template <class T>
int CQVXSmfObject::ReplaceOwned(QVXObMap<T>& map, const std::string& key, const T* value) const {
    if (key.empty() || !value) return Fail(QVX_SMF_ERR_ARG);
    auto it = map.find(key);
    if (it == map.end()) return Fail(QVX_SMF_ERR_NOT_FOUND);
    it->second = std::make_unique<T>(*value);  // copied before the old entry goes
    return Ok();
}
template <class T>
int CQVXSmfObject::EraseOwned(QVXObMap<T>& map, const std::string& key) const {
    if (key.empty()) return Fail(QVX_SMF_ERR_ARG);
    return map.erase(key) ? Ok() : Fail(QVX_SMF_ERR_NOT_FOUND);
}

// Writes the class entry of an embedded child, or reads it (setting the
// schema in hand), then the child's body.
void QVXSerializeChild(platform::archive::Archive& ar, platform::archive::Object& child);

// Getter and setter of a stored field that set the object's code to 0.
#define QVX_SMF_FIELD(Type, Name) \
public:                           \
    Type Get##Name() const {      \
        Ok();                     \
        return m_##Name;          \
    }                             \
    void Set##Name(Type value) {  \
        m_##Name = value;         \
        Ok();                     \
    }                             \
                                  \
private:                          \
    Type m_##Name{};

#define QVX_SMF_STRING(Name)                   \
public:                                        \
    std::string Get##Name() const {            \
        Ok();                                  \
        return m_##Name;                       \
    }                                          \
    void Set##Name(const std::string& value) { \
        m_##Name = value;                      \
        Ok();                                  \
    }                                          \
                                               \
private:                                       \
    std::string m_##Name;
