// Bounded read access to a converted definition image.
#include "docdata/formctrl/CQVXFormImage.h"

// Turns header fields, positions and raw pointers into spans that end where their section ends, so
// that later reads can be checked. The header length is settled first, because HD reads through
// HB, which tests against it; only then can m_limit be taken from the header.
CQVXFormImage::CQVXFormImage(const uint8_t* header, const tagMEDSECT* sections, SecPtrFn secptr)
    : m_header(header), m_sections(sections), m_secptr(secptr), m_headerLength(256), m_limit(0) {
    if (m_sections && m_sections[0].address == header && m_sections[0].length >= 256)
        m_headerLength = m_sections[0].length;
    m_limit = HD(16);
}

uint8_t CQVXFormImage::HB(uint32_t off) const {
    // Reading 0 past a short header lets Section treat a field that the header does not have as an
    // absent section.
    return off < m_headerLength ? m_header[off] : 0;
}

uint16_t CQVXFormImage::HW(uint32_t off) const {
    return uint16_t(HB(off) | HB(off + 1) << 8);
}

uint32_t CQVXFormImage::HD(uint32_t off) const {
    return uint32_t(HW(off)) | uint32_t(HW(off + 2)) << 16;
}

CQVXFormImage::Span CQVXFormImage::Section(uint32_t field) const {
    uint32_t value = HD(field);
    if (value == 0) return {};
    const uint8_t* p = m_secptr ? m_secptr(m_header, value) : m_header + value;
    if (!p) return {};
    // The reader's section area tells each section's extent; an empty fill
    // entry may stand at the same address as the section after it.
    const tagMEDSECT* found = nullptr;
    // Entry 0 is the header itself and is left out. Of several entries at one address the longest
    // wins.
    for (int e = 1; m_sections && e < FCR_SECTIONS; ++e)
        if (m_sections[e].address == p && (!found || m_sections[e].length > found->length))
            found = &m_sections[e];
    // The pointer may lie inside a section rather than at its start; the section that holds it
    // then sets the end.
    if (!found) return Around(p);
    // Subtracting on the right avoids the overflow that value + length could cause.
    if (value >= m_limit || found->length > m_limit - value) throw Bad{};
    return Span{p, found->length};
}

CQVXFormImage::Span CQVXFormImage::At(uint32_t position) const {
    if (position >= m_limit) throw Bad{};
    return Around(m_header + position);
}

CQVXFormImage::Span CQVXFormImage::Around(const uint8_t* p) const {
    if (p < m_header || uint32_t(p - m_header) >= m_limit) throw Bad{};
    for (int e = 0; m_sections && e < FCR_SECTIONS; ++e) {
        const tagMEDSECT& s = m_sections[e];
        if (!s.address || s.length == 0) continue;
        if (p >= s.address && p < s.address + s.length) {
            uint32_t end = uint32_t(s.address + s.length - m_header);
            // A section entry reaching past the definition is cut to it.
            if (end > m_limit) end = m_limit;
            return Span{p, uint32_t(end - uint32_t(p - m_header))};
        }
    }
    throw Bad{};
}
