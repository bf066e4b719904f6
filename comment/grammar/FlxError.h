// Error record of the comment grammar library, with the library's codes.
#pragma once

#include <string>

class FlxError {
public:
    FlxError() = default;
    FlxError(int code, std::string text) : Code(code), Text(std::move(text)) {}
    void SetError(int code, const std::string& text) {
        Code = code;
        Text = text;
    }
    void SetError(int code, const char* text) { SetError(code, std::string(text ? text : "")); }

    int Code = 0;
    std::string Text;  // a file path, the search engine's message, or empty
};

// The message of a code (CP932), "%1" standing for the error's text; empty for
// an unknown code.
std::string FlxErrorMessage(int code);
