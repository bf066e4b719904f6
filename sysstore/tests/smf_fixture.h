// Test support: archive bytes built by hand from the file layouts, and a
// small system tree with every part filled.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/archive/byte_stream.h"
#include "sysstore/CQVXSysManage.h"

namespace smftest {

// Appends archive forms; numbers class entries and objects as a writer does.
class Bytes {
public:
    std::string data;

    Bytes& byte(uint8_t v) {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& word(uint16_t v) { return byte(v & 0xFF).byte(v >> 8); }
    Bytes& dword(uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
    Bytes& time(int64_t v) { return dword(static_cast<uint32_t>(v)).dword(static_cast<uint32_t>(v >> 32)); }
    Bytes& str(const std::string& s) {
        if (s.size() < 255) {
            byte(static_cast<uint8_t>(s.size()));
        } else {
            byte(0xFF).word(static_cast<uint16_t>(s.size()));
        }
        data += s;
        return *this;
    }
    Bytes& count(uint16_t n) { return word(n); }
    // A class entry: in full the first time, then a back reference.
    Bytes& cls(const std::string& name, uint16_t schema) {
        auto it = m_index.find(name);
        if (it != m_index.end()) return word(static_cast<uint16_t>(0x8000 | it->second));
        word(0xFFFF).word(schema).word(static_cast<uint16_t>(name.size()));
        data += name;
        m_index[name] = m_next++;
        return *this;
    }
    // A new object in an object reference: its class entry, then its number.
    Bytes& obj(const std::string& name, uint16_t schema) {
        cls(name, schema);
        ++m_next;
        return *this;
    }
    uint32_t IndexOf(const std::string& name) const { return m_index.at(name); }

private:
    std::map<std::string, uint32_t> m_index;
    uint32_t m_next = 1;
};

// A system with a value in every field, two databases, a structure tree,
// documents, keywords, templates, type links and options.
void FillSystem(CQVXSysManage& root, int databases = 2);

}  // namespace smftest

namespace smftest {

// The bytes of a system management file for the tree, as WriteSmf writes them.
std::string Store(CQVXSysManage& root);
// The tree of such bytes; throws the archive's exceptions.
std::unique_ptr<CQVXSysManage> Load(const std::string& bytes);

}  // namespace smftest
