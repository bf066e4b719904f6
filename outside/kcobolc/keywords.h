// Classes of the reserved words the front end acts on (verbs, phrase
// keywords, data clause words, figurative constants, report clauses).
#pragma once

#include <cstdint>
#include <string_view>

namespace outside::kcobolc {

// wc bits of an upper-case word; 0 for a word of none of the classes.
uint8_t WordClassOf(std::string_view upper);

}  // namespace outside::kcobolc
