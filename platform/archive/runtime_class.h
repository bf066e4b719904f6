// Run-time class records, the base of every persistent object and the
// process-wide table through which an archive creates objects by class name.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace platform::archive {

class Archive;
class Object;

// Set in a declared schema: a reader accepts any stored schema for the class
// and the class checks the number itself (GetObjectSchema or an inline one).
inline constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;
// The schema of a class that has a record but cannot be stored.
inline constexpr uint32_t kNoSerialSchema = 0xFFFFu;

class RuntimeClass {
public:
    using Factory = Object* (*)();

    constexpr RuntimeClass(const char* name, uint32_t schema, const RuntimeClass* base, Factory factory)
        : m_lpszClassName(name), m_wSchema(schema), m_pBaseClass(base), m_pfnCreateObject(factory) {}

    const char* GetClassName() const { return m_lpszClassName; }
    // The declared schema, VERSIONABLE_SCHEMA included.
    uint32_t GetSchema() const { return m_wSchema; }
    // The number a class entry stores.
    uint16_t GetStoredSchema() const { return static_cast<uint16_t>(m_wSchema & 0xFFFFu); }
    bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }
    bool IsSerializable() const { return (m_wSchema & ~VERSIONABLE_SCHEMA) != kNoSerialSchema; }
    const RuntimeClass* GetBaseClass() const { return m_pBaseClass; }

    // True for this class itself and for every class it derives from.
    bool IsDerivedFrom(const RuntimeClass* base) const;

    // A new default-constructed object; null for a class without creation.
    std::unique_ptr<Object> CreateObject() const;
    bool CanCreate() const { return m_pfnCreateObject != nullptr; }

    // The registered serialisable class of that exact (case-sensitive) name.
    static const RuntimeClass* FromName(std::string_view name);

private:
    const char* m_lpszClassName;
    uint32_t m_wSchema;
    const RuntimeClass* m_pBaseClass;
    Factory m_pfnCreateObject;
};

// Enters a class in the table of classes that archives create by name while
// it lives. The table is the process's one registry of serialisable classes,
// owned by runtime_class.cpp and filled as libraries are loaded; it is locked
// so that registration and lookup may come from any thread. When two records
// share a name, the first registered still living one is found.
class ClassRegistration {
public:
    explicit ClassRegistration(const RuntimeClass& cls);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    const RuntimeClass& m_class;
    bool m_registered = false;
};

// Base of every persistent class (the framework's CObject, class name
// "CObject"). Its Serialize reads and writes nothing.
class Object {
public:
    virtual ~Object() = default;

    static const RuntimeClass& GetThisClass();
    virtual const RuntimeClass* GetRuntimeClass() const { return &GetThisClass(); }
    virtual void Serialize(Archive& ar);

    bool IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

}  // namespace platform::archive

// In the body of a persistent class, one line makes it serialisable: its
// run-time record (class name as spelled, base record, declared schema,
// creation by its default constructor, which may be protected) and its entry
// in the registry. Add VERSIONABLE_SCHEMA to the schema for classes that check
// their version themselves. Leaves the class body in private access.
#define QVX_DECLARE_SERIAL(Class, Base, schema)                                           \
public:                                                                                   \
    static const ::platform::archive::RuntimeClass& GetThisClass() {                      \
        static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from " #Base); \
        static_assert(sizeof(#Class) <= 64, "class names are shorter than 64 bytes");     \
        static const ::platform::archive::RuntimeClass rc(                                \
            #Class, (schema), &Base::GetThisClass(),                                      \
            []() -> ::platform::archive::Object* { return new Class; });                  \
        return rc;                                                                        \
    }                                                                                     \
    const ::platform::archive::RuntimeClass* GetRuntimeClass() const override {           \
        return &GetThisClass();                                                           \
    }                                                                                     \
                                                                                          \
private:                                                                                  \
    inline static const ::platform::archive::ClassRegistration s_qvxClassRegistration{GetThisClass()};

// A run-time record for type checks only: no creation by name, no storing
// (the framework's dynamic classes, abstract bases among them).
#define QVX_DECLARE_DYNAMIC(Class, Base)                                                                \
public:                                                                                                 \
    static const ::platform::archive::RuntimeClass& GetThisClass() {                                    \
        static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from " #Base);               \
        static const ::platform::archive::RuntimeClass rc(#Class, ::platform::archive::kNoSerialSchema, \
                                                          &Base::GetThisClass(), nullptr);              \
        return rc;                                                                                      \
    }                                                                                                   \
    const ::platform::archive::RuntimeClass* GetRuntimeClass() const override {                         \
        return &GetThisClass();                                                                         \
    }                                                                                                   \
                                                                                                        \
private:

// A run-time record with creation by the default constructor but no storing
// (the framework's dynamically creatable classes).
#define QVX_DECLARE_DYNCREATE(Class, Base)                                                              \
public:                                                                                                 \
    static const ::platform::archive::RuntimeClass& GetThisClass() {                                    \
        static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from " #Base);               \
        static const ::platform::archive::RuntimeClass rc(                                              \
            #Class, ::platform::archive::kNoSerialSchema, &Base::GetThisClass(),                        \
            []() -> ::platform::archive::Object* { return new Class; });                                \
        return rc;                                                                                      \
    }                                                                                                   \
    const ::platform::archive::RuntimeClass* GetRuntimeClass() const override {                         \
        return &GetThisClass();                                                                         \
    }                                                                                                   \
                                                                                                        \
private:
