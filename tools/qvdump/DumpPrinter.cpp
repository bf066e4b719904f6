// qvdump's printer table, the tree printer and the archive reader.
#include "tools/qvdump/DumpPrinter.h"

#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"

namespace qvdump {

namespace {

// Loads an archived object from a file and prints it as an indented text tree. Static
// registrations fill two tables, one from class name to printer and one from document number to
// class name. ReadRootObject creates and loads the object, and Root hands it to Body, which finds
// the printer by the object's runtime class and calls it one level deeper. Printers write their
// fields through the Printer's helpers and pass nested objects to Object, which comes back to
// Body. DocumentClassOf separately finds a class name from a document's leading fields.
struct Entry {
    PrintFn print;
    SchemaFn schema;
};

// The one table of printers, filled by the static registrations.
std::map<std::string, Entry>& Table() {
    // Built on first use, so a static registration in another source file can run before this
    // file's own statics exist. It is also complete before that registration's constructor ends,
    // so it outlives the registration and the erase in the destructor still has a table.
    static std::map<std::string, Entry> table;
    return table;
}

// Document numbers and their classes, filled by the static registrations.
std::map<uint32_t, std::string>& DocumentTable() {
    static std::map<uint32_t, std::string> table;
    return table;
}

}  // namespace

DocumentRegistration::DocumentRegistration(std::initializer_list<uint32_t> numbers, const char* className)
    : m_numbers(numbers) {
    // Several numbers may share one class. A number registered again takes the later class name.
    for (uint32_t n : m_numbers) DocumentTable()[n] = className;
}

DocumentRegistration::~DocumentRegistration() {
    for (uint32_t n : m_numbers) DocumentTable().erase(n);
}

// Returns an empty string for an unexpected version, an unregistered number or data that ends too
// early. Errors from opening or reading the file arise outside the try block and reach the caller.
std::string DocumentClassOf(const std::string& path) {
    std::string bytes;
    {
        platform::archive::FileStream file(path, platform::archive::FileStream::modeRead);
        char buffer[65536];
        size_t n;
        while ((n = file.Read(buffer, sizeof(buffer))) > 0) bytes.append(buffer, n);
    }
    // Documents that store their own part first hold the base part behind
    // the class entry of the base class; the others start with it.
    static const std::string kBaseEntry(
        "\x0B\x00"
        "CQVXDocData",
        13);
    size_t at = 0;
    for (size_t p = bytes.find(kBaseEntry); p != std::string::npos; p = bytes.find(kBaseEntry, p + 1)) {
        // A class entry is FF FF, two schema bytes, a two-byte name length and the name. With an
        // entry at offset 0, p is 4 and the base part starts at 4 + 13 = 17. The same name in
        // ordinary data lacks the FF FF mark, and the search goes on. With no entry found, at
        // stays 0.
        if (p >= 4 && bytes.compare(p - 4, 2, "\xFF\xFF") == 0) {
            at = p + kBaseEntry.size();
            break;
        }
    }
    try {
        platform::archive::MemoryStream mem(bytes.substr(at));
        platform::archive::Archive ar(mem, platform::archive::Archive::load);
        uint32_t version = ar.ReadDWord();
        if (version != 1 && version != 4020) return {};
        // The archive reads strictly in sequence, so the four strings before the document number
        // must be consumed to reach it.
        for (int i = 0; i < 4; ++i) ar.ReadString();
        auto it = DocumentTable().find(ar.ReadDWord());
        return it == DocumentTable().end() ? std::string() : it->second;
    } catch (const platform::ArchiveException&) {
        return {};
    }
}

// The schema function may be null; Body then falls back to the class's stored schema.
Registration::Registration(const char* className, PrintFn print, SchemaFn schema) : m_name(className) {
    Table()[m_name] = Entry{print, schema};
}

Registration::~Registration() {
    Table().erase(m_name);
}

std::string Printer::Quote(const std::string& cp932) {
    const std::string text = platform::text::Console(cp932);
    // Kept Shift-JIS bytes are walked by characters, so that a second byte
    // 0x5C is never taken for a backslash.
    const bool raw = !platform::text::ConsoleIsUtf8();
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const size_t length = raw ? platform::text::CharLen(text, at) : 1;
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control
        // characters. In UTF-8 they go through one at a time, unchanged.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (length == 2) {
            out.append(text, at, 2);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // A line feed becomes \x0A, which keeps each value on one output line.
            out += platform::text::Format("\\x%02X", c);
        } else {
            out += static_cast<char>(c);
        }
        at += length;
    }
    return out + "\"";
}

void Printer::Line(const std::string& text) {
    m_out << std::string(static_cast<size_t>(m_depth) * 2, ' ') << text << '\n';
}

void Printer::Number(std::string_view name, int64_t value) {
    Line(std::string(name) + " = " + std::to_string(value));
}

void Printer::Text(std::string_view name, const std::string& value) {
    Line(std::string(name) + " = " + Quote(value));
}

void Printer::Strings(std::string_view name, const std::vector<std::string>& values) {
    // The count comes first, so an empty list still shows as "name: 0".
    Line(std::string(name) + ": " + std::to_string(values.size()));
    ++m_depth;
    for (size_t i = 0; i < values.size(); ++i) Line("[" + std::to_string(i) + "] " + Quote(values[i]));
    --m_depth;
}

void Printer::Numbers(std::string_view name, const std::vector<uint32_t>& values) {
    Line(std::string(name) + ": " + std::to_string(values.size()));
    ++m_depth;
    for (size_t i = 0; i < values.size(); ++i)
        Line("[" + std::to_string(i) + "] " + std::to_string(values[i]));
    --m_depth;
}

void Printer::StringMap(std::string_view name, const std::map<std::string, std::string>& values) {
    Line(std::string(name) + ": " + std::to_string(values.size()));
    ++m_depth;
    // The map iterates in key order, so equal contents print alike.
    for (const auto& [key, value] : values) Line("[" + Quote(key) + "] " + Quote(value));
    --m_depth;
}

void Printer::Body(const platform::archive::Object& object, std::string_view name) {
    const platform::archive::RuntimeClass* cls = object.GetRuntimeClass();
    auto it = Table().find(cls->GetClassName());
    // -1 means not known yet. A registered schema function is asked first because it sees the
    // object itself; a negative answer leaves the choice to the class.
    int schema = -1;
    if (it != Table().end() && it->second.schema) schema = it->second.schema(object);
    if (schema < 0) schema = cls->GetStoredSchema();
    std::string head = std::string(cls->GetClassName()) + " (schema " + std::to_string(schema) + ")";
    Line(name.empty() ? head : std::string(name) + ": " + head);
    ++m_depth;
    // A class without a printer still gets its heading and a note, so the rest of the tree is
    // printed.
    if (it == Table().end())
        Line("(no printer for this class)");
    else
        it->second.print(object, *this);
    --m_depth;
}

void Printer::Object(std::string_view name, const platform::archive::Object* object) {
    if (!object) {
        Line(std::string(name) + ": null");
        return;
    }
    Body(*object, name);
}

void Printer::Root(const platform::archive::Object& object) {
    Body(object, {});
}

// The caller owns the result. An unknown class, or one that cannot create an object, throws
// badClass with the path.
std::unique_ptr<platform::archive::Object> ReadRootObject(const std::string& path,
                                                          const std::string& className) {
    platform::archive::FileStream file(path, platform::archive::FileStream::modeRead);
    platform::archive::Archive ar(file, platform::archive::Archive::load);
    // Files whose root is written without a class entry name their class.
    const platform::archive::RuntimeClass* cls =
        className.empty() ? ar.ReadClass() : platform::archive::RuntimeClass::FromName(className);
    if (!cls) throw platform::ArchiveException(platform::ArchiveException::badClass, path);
    std::unique_ptr<platform::archive::Object> object = cls->CreateObject();
    if (!object) throw platform::ArchiveException(platform::ArchiveException::badClass, path);
    // The archive is in load mode, so Serialize fills the new object from the file.
    object->Serialize(ar);
    ar.Close();
    return object;
}

}  // namespace qvdump
