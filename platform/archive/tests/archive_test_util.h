// Small persistent classes and byte helpers shared by the archive tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/archive/archive.h"

namespace archtest {

using platform::ArchiveException;
using platform::archive::Archive;
using platform::archive::MemoryStream;
using platform::archive::Object;
using platform::archive::VERSIONABLE_SCHEMA;

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

inline std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s.push_back(' ');
        s.push_back(digits[c >> 4]);
        s.push_back(digits[c & 15]);
    }
    return s;
}

inline std::string Store(const std::function<void(Archive&)>& body) {
    MemoryStream mem;
    Archive ar(mem, Archive::store);
    body(ar);
    ar.Close();
    return mem.Bytes();
}

inline void Load(const std::string& bytes, const std::function<void(Archive&)>& body) {
    MemoryStream mem(bytes);
    mem.SetFilePath("test.arc");
    Archive ar(mem, Archive::load);
    body(ar);
}

// The cause of the archive exception the body raises, or -1 for none.
inline int LoadCause(const std::string& bytes, const std::function<void(Archive&)>& body) {
    try {
        Load(bytes, body);
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.m_strFileName, "test.arc");
        return e.m_cause;
    }
    return -1;
}

// A non-versionable class with a 4-byte body.
class CTestItem : public Object {
    QVX_DECLARE_SERIAL(CTestItem, Object, 1)
public:
    uint32_t m_value = 0;
    int m_schemaSeen = -99;  // the schema in hand when the body was read
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            m_schemaSeen = ar.GetObjectSchema();
            ar >> m_value;
        }
    }
};

class CDerivedItem : public CTestItem {
    QVX_DECLARE_SERIAL(CDerivedItem, CTestItem, 2)
};

class COtherItem : public Object {
    QVX_DECLARE_SERIAL(COtherItem, Object, 1)
};

// Class-entry versioning: writes 5030, reads any schema and records it.
class CVersionedNode : public Object {
    QVX_DECLARE_SERIAL(CVersionedNode, Object, VERSIONABLE_SCHEMA | 5030)
public:
    int m_schemaSeen = -99;
    void Serialize(Archive& ar) override {
        if (!ar.IsStoring()) m_schemaSeen = ar.GetObjectSchema();
    }
};

// A class that takes no schema: any stored one is accepted, and the schema in
// hand is left for the next reader.
class CNoCheckNode : public Object {
    QVX_DECLARE_SERIAL(CNoCheckNode, Object, VERSIONABLE_SCHEMA | 4020)
};

// The root of a system management file, for its known first bytes.
class CQVXSysManage : public Object {
    QVX_DECLARE_SERIAL(CQVXSysManage, Object, VERSIONABLE_SCHEMA | 5030)
};

// Fails in the middle of its body when its value is 0xDEAD.
class CFailingItem : public Object {
    QVX_DECLARE_SERIAL(CFailingItem, Object, 1)
public:
    uint32_t m_value = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            return;
        }
        ar >> m_value;
        if (m_value == 0xDEAD) throw ArchiveException(ArchiveException::badSchema);
    }
};

// An abstract base known only for type checks.
class CAbstractBase : public Object {
    QVX_DECLARE_DYNAMIC(CAbstractBase, Object)
public:
    virtual int Kind() const = 0;
};

// Protected constructor: only the framework creates it by name.
class CProtectedItem : public CAbstractBase {
    QVX_DECLARE_SERIAL(CProtectedItem, CAbstractBase, 1)
public:
    int Kind() const override { return 7; }

protected:
    CProtectedItem() = default;
};

}  // namespace archtest
