// The description part of a grammar file, read and written on its own.
#pragma once

#include <string>

#include "comment/grammar/FlxError.h"

class FlxInfo {
public:
    int Load(const char* path, FlxError* err);
    int Save(const char* path, FlxError* err);
    // Copies the description, cut after the last whole character that leaves
    // room for the terminator.
    void GetDescription(char* buffer, int size) const;
    void SetDescription(const char* text) { Description = text ? text : ""; }

    std::string FileName;
    std::string Description;
};
