// Writer, reader and readable dump of the .sai format (see SAI.md).
#pragma once

#include <string>

#include "outside/kcobolc/sai_model.h"

namespace outside::kcobolc {

class SaiFileIO {
public:
    // Version written; files from kOldestVersion on are read (version 1
    // holds no calling conventions: every one reads as COBOL; versions 1
    // and 2 hold no diagnostics; versions 1 to 3 have codes of their own,
    // read in those of version 4; versions 1 to 4 hold no bit offsets and
    // leave the record format of a file without format clauses at 0, read
    // as the front end now gives it; versions 1 to 5 name key items only by
    // name).
    static constexpr uint16_t kVersion = 6;
    static constexpr uint16_t kOldestVersion = 1;

    static std::string Encode(const SaiData& data);
    // The form of an older version: what that version does not hold is left
    // out; coded fields are written as given.
    static std::string Encode(const SaiData& data, uint16_t version);
    // False with a reason when the bytes are not a complete, valid .sai.
    static bool Decode(const std::string& bytes, SaiData& data, std::string& error);

    // Writes through a temporary file renamed over the target.
    static bool Write(const std::string& path, const SaiData& data, std::string& error);
    static bool Read(const std::string& path, SaiData& data, std::string& error);

    static std::string Dump(const SaiData& data);
};

}  // namespace outside::kcobolc
