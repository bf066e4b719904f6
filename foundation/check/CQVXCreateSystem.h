// The path of a system management file from a folder and a system id.
#pragma once

#include <memory>
#include <string>

class CQVXCreateSystem {
public:
    static constexpr size_t kBufferSize = 521;

    // A zero-filled buffer of 521 bytes holding folder + "/" + id + ".SMF";
    // left empty when that does not fit.
    std::unique_ptr<char[]> CreateFilePath(const std::string& strFolder, const std::string& strId);
};
