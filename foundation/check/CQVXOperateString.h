// Quoted lists to and from string arrays, and the stored form of a
// system's password (a salted hash) with its verification.
#pragma once

#include <string>
#include <vector>

class CQVXOperateString {
public:
    CQVXOperateString() = default;
    virtual ~CQVXOperateString() = default;

    // One element bare, two or more each in quotes back to back; no array
    // or no element leaves the text as it is.
    void ArrayToString(const std::vector<std::string>* array, std::string& text) const;
    // Appends the items of a quoted list (a text without quotes is one item).
    void StringToArray(const std::string& text, std::vector<std::string>* array) const;

    // Replaces a typed password by its stored form: a salted one-way hash
    // (an argon2id string). An empty password stays empty. The registry
    // entry and the system management file keep this same text, so the two
    // compare equal; a typed password is checked with VerifyPassword.
    void StringToPassword(std::string& password) const;
    // 1 when the typed password matches the stored form, else 0. An empty
    // stored form matches only an empty password.
    int VerifyPassword(const std::string& typed, const std::string& stored) const;
};
