// Bounded access to the reader's converted image: the header's fields and
// the sections it points to, each read only inside the section that holds
// it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "reader_interface.h"

namespace outside::kcprint {

// An access outside the image, or a table that does not end inside it.
struct Bad {};

struct Span {
    const uint8_t* p = nullptr;
    uint32_t n = 0;

    explicit operator bool() const { return p != nullptr; }
    void Need(uint32_t off, uint32_t need) const {
        if (!p || off > n || need > n - off) throw Bad{};
    }
    uint8_t B(uint32_t off) const {
        Need(off, 1);
        return p[off];
    }
    uint16_t W(uint32_t off) const {
        Need(off, 2);
        return uint16_t(p[off] | p[off + 1] << 8);
    }
    Span From(uint32_t off) const {
        Need(off, 0);
        return Span{p + off, n - off};
    }
    std::string Text(uint32_t off, uint32_t len) const {
        Need(off, len);
        return std::string(reinterpret_cast<const char*>(p + off), len);
    }
    // A table of fixed entries ends at its 0xFFFF mark or with its section.
    bool AtEnd() const { return n < 2 || W(0) == 0xFFFF; }
};

class Image {
public:
    Image(const uint8_t* header, const reader::Section* sections, reader::SectionPointerFn secptr)
        : m_header(header), m_sections(sections), m_secptr(secptr) {
        if (m_sections[0].address == header && m_sections[0].length >= 256)
            m_headerLength = m_sections[0].length;
        m_limit = HD(16);
    }

    uint8_t HB(uint32_t off) const { return off < m_headerLength ? m_header[off] : 0; }
    uint16_t HW(uint32_t off) const { return uint16_t(HB(off) | HB(off + 1) << 8); }
    uint32_t HD(uint32_t off) const { return uint32_t(HW(off)) | uint32_t(HW(off + 2)) << 16; }
    bool Extended() const { return (HB(33) & 0x01) != 0; }

    // The section whose offset field is at field; empty when there is none.
    Span Section(uint32_t field) const {
        const uint32_t value = HD(field);
        if (value == 0) return {};
        const uint8_t* p = m_secptr ? m_secptr(m_header, value) : m_header + value;
        if (!p) return {};
        const reader::Section* found = nullptr;
        for (int e = 1; e < reader::kSections; ++e)
            if (m_sections[e].address == p && (!found || m_sections[e].length > found->length))
                found = &m_sections[e];
        if (!found) return Around(p);
        if (value >= m_limit || found->length > m_limit - value) throw Bad{};
        return Span{p, found->length};
    }
    // A position counted from the header's start.
    Span At(uint32_t position) const {
        if (position >= m_limit) throw Bad{};
        return Around(m_header + position);
    }
    Span Around(const uint8_t* p) const {
        if (p < m_header || uint32_t(p - m_header) >= m_limit) throw Bad{};
        for (int e = 0; e < reader::kSections; ++e) {
            const reader::Section& s = m_sections[e];
            if (!s.address || s.length == 0) continue;
            if (p >= s.address && p < s.address + s.length) {
                uint32_t end = uint32_t(s.address + s.length - m_header);
                end = std::min(end, m_limit);
                return Span{p, end - uint32_t(p - m_header)};
            }
        }
        throw Bad{};
    }

private:
    const uint8_t* m_header;
    const reader::Section* m_sections;
    reader::SectionPointerFn m_secptr;
    uint32_t m_headerLength = 256;
    uint32_t m_limit = 0;
};

}  // namespace outside::kcprint
