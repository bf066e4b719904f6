// qvreg: the registry hives from the command line, for people working on the
// system and for seeding an installation (import of the product's HKLM.reg).
//
// Arguments and output are UTF-8; the registry itself holds CP932.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/registry/reg_text.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

namespace reg = platform::registry;
namespace text = platform::text;

namespace {

// Turns one command line into one operation on the registry hives and reports the outcome as text
// and an exit code. Run picks the folder and the command; each command function converts its
// arguments, opens a key where it needs one and calls the registry API. Errors travel as a thrown
// Failure: Fail raises it, Check raises it for a registry return code, and main alone prints it
// and turns it into the exit code. Text crosses between UTF-8 and CP932 at the edges, through
// ToCp932 on the way in and ToUtf8 in Get.
constexpr int kExitFailed = 1;
// Ends a run whose arguments are at fault; main then prints the usage text after the message.
// Failures met while reading a file or using the registry end in kExitFailed, without the usage
// text.
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: qvreg [--dir DIR] import FILE\n"
    "       qvreg [--dir DIR] export KEY\n"
    "       qvreg [--dir DIR] get KEY NAME\n"
    "       qvreg [--dir DIR] set KEY NAME (sz|dword|binary) VALUE\n"
    "       qvreg [--dir DIR] delete KEY [NAME]\n"
    "KEY begins with HKLM\\, HKCU\\ or HKCR\\; an empty NAME is the default value.\n"
    "Without --dir the hives are in $QVX_REGISTRY_DIR when it is set; else HKLM and HKCR are the\n"
    "installation's (share/qv-mirvel/registry beside its bin folder) and HKCU is the user's\n"
    "($XDG_CONFIG_HOME or ~/.config, then qv-mirvel/registry).\n";

// A failure of the command itself, with the exit code it ends in.
struct Failure {
    int exitCode;
    std::string message;
};

// Being noreturn lets callers go on without a return or a default after it: Set leaves type unset
// in its last branch, and Run ends in a Fail.
[[noreturn]] void Fail(int exitCode, const std::string& message) {
    throw Failure{exitCode, message};
}

std::string Describe(reg::LONG rc) {
    switch (rc) {
        case reg::ERROR_FILE_NOT_FOUND: return "not found";
        case reg::ERROR_ACCESS_DENIED: return "access denied";
        case reg::ERROR_BAD_PATHNAME: return "bad key path";
        case reg::ERROR_INVALID_PARAMETER: return "invalid name or data";
        case reg::ERROR_BADDB: return "the hive file is not valid .reg text";
        case reg::ERROR_DISK_FULL: return "disk full";
        case reg::ERROR_KEY_DELETED: return "the key was deleted";
        case reg::ERROR_REGISTRY_IO_FAILED: return "the hive file cannot be read or written";
        default: return "error " + std::to_string(rc);
    }
}

// The label comes first, so a failed lookup reads "HKCU\K missing: not found".
void Check(reg::LONG rc, const std::string& what) {
    if (rc != reg::ERROR_SUCCESS) Fail(kExitFailed, what + ": " + Describe(rc));
}

// UTF-8 from the command line into CP932, refusing what CP932 cannot hold.
std::string ToCp932(const std::string& utf8) {
    std::string cp932 = text::FromUtf8(utf8);
    // Converting back and comparing finds any loss: a character with no CP932 form does not come
    // back as the same UTF-8.
    if (text::ToUtf8(cp932) != utf8) Fail(kExitUsage, "'" + utf8 + "' has characters that CP932 cannot hold");
    return cp932;
}

struct KeyArg {
    reg::HKEY root;
    std::string subKey;  // CP932; empty for the root itself
};

KeyArg ParseKey(const std::string& arg) {
    // The split is made while the text is still UTF-8, where a backslash byte is always a real
    // backslash; in CP932 the same byte can be the second half of a character.
    size_t sep = arg.find('\\');
    reg::Root root;
    if (!reg::ParseRootName(arg.substr(0, sep), &root))
        Fail(kExitUsage, "KEY must begin with HKLM\\, HKCU\\ or HKCR\\: '" + arg + "'");
    KeyArg key;
    key.root = root == reg::Root::LocalMachine  ? reg::HKEY_LOCAL_MACHINE
               : root == reg::Root::CurrentUser ? reg::HKEY_CURRENT_USER
                                                : reg::HKEY_CLASSES_ROOT;
    // Without a backslash, or with nothing after it, subKey stays empty and the argument means the
    // root. Further checks of the path are left to the registry, so "HKCU\\K" passes on "\K" and
    // fails there with exit code 1.
    if (sep != std::string::npos) key.subKey = ToCp932(arg.substr(sep + 1));
    return key;
}

// An open key, closed when it goes.
class OpenKey {
public:
    OpenKey(const KeyArg& key, reg::REGSAM access, bool create, const std::string& shown) {
        // A root is already a usable handle, so nothing is opened or created for it.
        if (key.subKey.empty()) {
            m_key = key.root;
            return;
        }
        reg::LONG rc = create ? reg::RegCreateKeyEx(key.root, key.subKey.c_str(), 0, nullptr, 0, access,
                                                    nullptr, &m_key, nullptr)
                              : reg::RegOpenKeyEx(key.root, key.subKey.c_str(), 0, access, &m_key);
        // On failure this throws out of the constructor, so the destructor does not run for a key
        // that was never opened.
        Check(rc, shown);
    }
    ~OpenKey() {
        if (m_key) reg::RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    reg::HKEY get() const { return m_key; }

private:
    reg::HKEY m_key = nullptr;
};

std::string HexList(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        // Without the cast a byte such as ff could be a negative char and print as ffffffff.
        out += text::Format("%02x", static_cast<unsigned char>(bytes[i]));
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "01,02,ff", "01 02 ff" or "0102ff".
std::string ParseBinary(const std::string& value) {
    std::string digits;
    // One separator anywhere switches the whole value to the separated form, where a byte may have
    // one digit: "1,2" gives 01 02. Without any, digits are taken strictly in pairs.
    bool separated = value.find_first_of(", :") != std::string::npos;
    std::string bytes;
    auto flush = [&]() {
        if (digits.empty()) return;
        // Reached only in the separated form, as in "123,4"; the other form flushes at two digits.
        if (digits.size() > 2) Fail(kExitUsage, "bad byte '" + digits + "' in '" + value + "'");
        int b = 0;
        for (char c : digits) b = b * 16 + HexDigit(c);
        bytes += static_cast<char>(b);
        digits.clear();
    };
    for (char c : value) {
        if (c == ',' || c == ' ' || c == ':') {
            flush();
        } else if (HexDigit(c) < 0) {
            Fail(kExitUsage, "binary VALUE takes hex bytes: '" + value + "'");
        } else {
            digits += c;
            if (!separated && digits.size() == 2) flush();
        }
    }
    // In "abc" the pair "ab" has been flushed and "c" is left over.
    if (!separated && !digits.empty()) Fail(kExitUsage, "binary VALUE needs an even number of hex digits");
    // The last byte of the separated form has no separator after it to flush it, like the 10 in
    // "00,ff,10".
    flush();
    return bytes;
}

reg::DWORD ParseDword(const std::string& value) {
    // strtoull accepts a sign and wraps a negative number round, and it reads an empty string as 0
    // with no error, so both are turned away first.
    if (value.empty() || value[0] == '-' || value[0] == '+')
        Fail(kExitUsage, "bad dword VALUE '" + value + "'");
    errno = 0;
    char* end = nullptr;
    // Base 0 goes by the prefix: 0x2A is hexadecimal, 42 decimal, and a leading zero means octal,
    // so 010 is stored as 8.
    unsigned long long n = std::strtoull(value.c_str(), &end, 0);
    if (errno || *end || n > 0xFFFFFFFFull) Fail(kExitUsage, "bad dword VALUE '" + value + "'");
    return static_cast<reg::DWORD>(n);
}

int Import(const std::string& file) {
    std::string text, why;
    if (!platform::fs::ReadInputFile(platform::fs::SystemPath(file), text, platform::fs::kDefaultInputLimit,
                                     &why))
        Fail(kExitFailed, "cannot read " + file + ": " + why);
    std::string error;
    reg::LONG rc = reg::ImportRegText(text, &error);
    // The importer's own message is preferred, since it can name the line in the file; the return
    // code is described only when there is none.
    if (rc != reg::ERROR_SUCCESS) Fail(kExitFailed, file + ": " + (error.empty() ? Describe(rc) : error));
    return 0;
}

int Export(const std::string& keyArg) {
    OpenKey key(ParseKey(keyArg), reg::KEY_READ, false, keyArg);
    std::string out;
    Check(reg::ExportRegText(key.get(), out), keyArg);
    // Written by length, so the bytes go out exactly as the export made them.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Get(const std::string& keyArg, const std::string& nameArg) {
    OpenKey key(ParseKey(keyArg), reg::KEY_READ, false, keyArg);
    const std::string name = ToCp932(nameArg);
    const std::string shown = keyArg + " " + (nameArg.empty() ? "(default)" : nameArg);
    reg::DWORD type = 0, size = 0;
    // The first call has no buffer and only asks for the size; the second fetches the data into a
    // buffer of that size.
    Check(reg::RegQueryValueEx(key.get(), name.c_str(), nullptr, &type, nullptr, &size), shown);
    std::string data(size, '\0');
    Check(reg::RegQueryValueEx(key.get(), name.c_str(), nullptr, &type,
                               reinterpret_cast<reg::BYTE*>(data.data()), &size),
          shown);
    data.resize(size);
    std::string out;
    if (type == reg::REG_SZ || type == reg::REG_EXPAND_SZ) {
        // The stored string carries its terminating NUL, which must not be printed; data without
        // one is taken whole.
        out = text::ToUtf8(data.substr(0, data.find('\0')));
    } else if (type == reg::REG_DWORD && data.size() == 4) {
        reg::DWORD n = 0;
        // The lowest byte is stored first, so the loop starts at the last: 2a 00 00 00 gives 42. A
        // dword of any other length than four falls through to the hex list.
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[i]);
        out = std::to_string(n);
    } else {
        out = HexList(data);
    }
    std::cout << out << '\n';
    return 0;
}

int Set(const std::string& keyArg, const std::string& nameArg, const std::string& typeArg,
        const std::string& valueArg) {
    reg::DWORD type;
    std::string data;
    if (typeArg == "sz") {
        type = reg::REG_SZ;
        // The terminator is part of the stored data, so an empty string is one byte long.
        data = ToCp932(valueArg) + '\0';
    } else if (typeArg == "dword") {
        type = reg::REG_DWORD;
        reg::DWORD n = ParseDword(valueArg);
        for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
    } else if (typeArg == "binary") {
        type = reg::REG_BINARY;
        data = ParseBinary(valueArg);
    } else {
        Fail(kExitUsage, "TYPE must be sz, dword or binary: '" + typeArg + "'");
    }
    // Value, key and name are all converted before the key is opened, because opening creates it:
    // a bad argument then leaves no new key behind.
    const KeyArg parsed = ParseKey(keyArg);
    const std::string name = ToCp932(nameArg);
    OpenKey key(parsed, reg::KEY_WRITE | reg::KEY_READ, true, keyArg);
    Check(
        reg::RegSetValueEx(key.get(), name.c_str(), 0, type, reinterpret_cast<const reg::BYTE*>(data.data()),
                           static_cast<reg::DWORD>(data.size())),
        keyArg + " " + (nameArg.empty() ? "(default)" : nameArg));
    return 0;
}

// A null nameArg deletes the key with its subkeys; a pointer to an empty string deletes the
// default value.
int Delete(const std::string& keyArg, const std::string* nameArg) {
    const KeyArg parsed = ParseKey(keyArg);
    if (nameArg) {
        OpenKey key(parsed, reg::KEY_SET_VALUE, false, keyArg);
        Check(reg::RegDeleteValue(key.get(), ToCp932(*nameArg).c_str()),
              keyArg + " " + (nameArg->empty() ? "(default)" : *nameArg));
        return 0;
    }
    // An empty key path would empty a whole hive: far more likely a slip.
    if (parsed.subKey.empty()) Fail(kExitUsage, "refusing to delete a whole root: '" + keyArg + "'");
    Check(reg::RegDeleteTree(parsed.root, parsed.subKey.c_str()), keyArg);
    return 0;
}

int Run(std::vector<std::string> args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (!args.empty() && args[0] == "--dir") {
        if (args.size() < 2 || args[1].empty()) Fail(kExitUsage, "--dir needs a folder");
        // Must come before the first registry call, and replaces a value already in the
        // environment.
        setenv("QVX_REGISTRY_DIR", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) Fail(kExitUsage, "no command");
    // Taken after the erase above, which shifts the elements.
    const std::string& cmd = args[0];
    const size_t n = args.size() - 1;
    if (cmd == "import" && n == 1) return Import(args[1]);
    if (cmd == "export" && n == 1) return Export(args[1]);
    if (cmd == "get" && n == 2) return Get(args[1], args[2]);
    if (cmd == "set" && n == 4) return Set(args[1], args[2], args[3], args[4]);
    if (cmd == "delete" && (n == 1 || n == 2)) return Delete(args[1], n == 2 ? &args[2] : nullptr);
    Fail(kExitUsage, "bad command line");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& f) {
        // Failure does not derive from std::exception, so it needs this handler of its own.
        std::cerr << "qvreg: " << f.message << '\n';
        if (f.exitCode == kExitUsage) std::cerr << kUsage;
        return f.exitCode;
    } catch (const std::exception& e) {
        std::cerr << "qvreg: " << e.what() << '\n';
        return kExitFailed;
    }
}
