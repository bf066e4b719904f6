// Quoted lists and password hashing (libsodium).
#include "foundation/check/CQVXOperateString.h"

#include <sodium.h>

#include "platform/except/exceptions.h"

namespace {

// Converts between arrays and quoted lists, and hashes and verifies passwords with libsodium. The
// list methods are inverses for plain items, but quotes inside an item are not escaped, so such an
// item does not survive the round trip. Both password methods call EnsureSodium before they hash.
constexpr char kQuote = '"';

void EnsureSodium() {
    // sodium_init answers 1 when it has already run, so repeated calls are fine and only a
    // negative value is a failure.
    if (sodium_init() < 0) throw platform::ResourceException();
}

}  // namespace

void CQVXOperateString::ArrayToString(const std::vector<std::string>* array, std::string& text) const {
    if (!array || array->empty()) return;
    if (array->size() == 1) {
        text = array->front();
        return;
    }
    std::string out;
    for (const std::string& item : *array) {
        out += kQuote;
        out += item;
        out += kQuote;
    }
    text = out;
}

void CQVXOperateString::StringToArray(const std::string& text, std::vector<std::string>* array) const {
    if (text.empty() || !array) return;
    size_t first = text.find(kQuote);
    if (first == std::string::npos) {
        array->push_back(text);
        return;
    }
    // Segments between quotes: even ones are items, odd ones what stands
    // between a closing and the next opening quote; the tail is dropped.
    size_t pos = first + 1;
    // For "a" "b" the segments are a, a blank and b, of which 0 and 2 are appended. Empty items
    // are skipped but still counted, which keeps the parity right.
    for (int segment = 0;; ++segment) {
        size_t next = text.find(kQuote, pos);
        if (next == std::string::npos) break;
        if (segment % 2 == 0 && next > pos) array->push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
}

void CQVXOperateString::StringToPassword(std::string& password) const {
    if (password.empty()) return;
    EnsureSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        sodium_memzero(password.data(), password.size());
        throw platform::MemoryException();
    }
    // The typed text is wiped before the assignment, which may release or overwrite its buffer.
    sodium_memzero(password.data(), password.size());
    password = hash;
}

int CQVXOperateString::VerifyPassword(const std::string& typed, const std::string& stored) const {
    if (stored.empty()) return typed.empty() ? 1 : 0;
    EnsureSodium();
    // The library wants a NUL-terminated hash no longer than its buffer.
    if (stored.size() >= crypto_pwhash_STRBYTES || stored.find('\0') != std::string::npos) return 0;
    // The salt and cost settings are read from the stored text, so no other data is needed to
    // verify.
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0 ? 1 : 0;
}
