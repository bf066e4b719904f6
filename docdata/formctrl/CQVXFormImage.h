// Bounded read access to a converted definition image: the header, its
// sections found through the header's section fields, and positions inside
// them. Any access outside the image raises CQVXFormImage::Bad.
#pragma once

#include <cstdint>

#include "formdef/reader/qvscreenread.h"

class CQVXFormImage {
public:
    // An access outside the image, or a table that does not end inside it.
    struct Bad {};

    // Bytes from p to the end of the section that holds them.
    struct Span {
        const uint8_t* p = nullptr;
        uint32_t n = 0;

        explicit operator bool() const { return p != nullptr; }
        bool Has(uint32_t off, uint32_t need) const { return p && off <= n && need <= n - off; }
        void Need(uint32_t off, uint32_t need) const {
            if (!Has(off, need)) throw Bad{};
        }
        uint8_t B(uint32_t off) const {
            Need(off, 1);
            return p[off];
        }
        uint16_t W(uint32_t off) const {
            Need(off, 2);
            return uint16_t(p[off] | p[off + 1] << 8);
        }
        // The bytes from off on; off may equal the size.
        Span From(uint32_t off) const {
            Need(off, 0);
            return Span{p + off, n - off};
        }
        const char* Text(uint32_t off, uint32_t len) const {
            Need(off, len);
            return reinterpret_cast<const char*>(p + off);
        }
    };

    using SecPtrFn = uint8_t* (*)(const uint8_t*, uint32_t);

    // header: the converted header; sections: the converted half of the
    // reader's section area (FCR_SECTIONS entries, the header first).
    CQVXFormImage(const uint8_t* header, const tagMEDSECT* sections, SecPtrFn secptr);

    const uint8_t* Header() const { return m_header; }
    uint32_t HeaderLength() const { return m_headerLength; }
    // Header fields; 0 beyond the header.
    uint8_t HB(uint32_t off) const;
    uint16_t HW(uint32_t off) const;
    uint32_t HD(uint32_t off) const;
    bool Extended() const { return (HB(33) & 0x01) != 0; }

    // The section whose offset field is at field; empty when the field is 0.
    Span Section(uint32_t field) const;
    // A position counted from the header's start, bounded by its section.
    Span At(uint32_t position) const;
    // Where a pointer into the image lies, bounded by its section.
    Span Around(const uint8_t* p) const;
    // The position of a pointer into the image from the header's start.
    uint32_t PositionOf(const uint8_t* p) const { return uint32_t(p - m_header); }

private:
    const uint8_t* m_header;
    const tagMEDSECT* m_sections;
    SecPtrFn m_secptr;
    uint32_t m_headerLength;
    uint32_t m_limit;  // the definition length, a cap on every position
};
