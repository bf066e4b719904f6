// Core of qvdump: reads the object at the start of an archive file and
// prints its tree, one field per line, through printers that each class
// registers by name (one printers_<area>.cpp file per area of the system).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/runtime_class.h"

namespace qvdump {

class Printer;

// Prints the fields of one object (its class line is printed for it).
using PrintFn = void (*)(const platform::archive::Object& object, Printer& printer);
// The schema the object was read with, or -1 to show its class's schema.
using SchemaFn = int (*)(const platform::archive::Object& object);

// Enters a printer in the table while it lives; define one static object
// per class in a printers file.
class Registration {
public:
    Registration(const char* className, PrintFn print, SchemaFn schema = nullptr);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    std::string m_name;
};

class Printer {
public:
    explicit Printer(std::ostream& out) : m_out(out) {}

    // "name = value"; texts are CP932, shown as UTF-8 between quotes.
    void Number(std::string_view name, int64_t value);
    void Text(std::string_view name, const std::string& value);
    // A nested object: its class line, then its fields one level deeper.
    void Object(std::string_view name, const platform::archive::Object* object);
    void Strings(std::string_view name, const std::vector<std::string>& values);
    void Numbers(std::string_view name, const std::vector<uint32_t>& values);
    void StringMap(std::string_view name, const std::map<std::string, std::string>& values);

    template <class T>
    void List(std::string_view name, const std::vector<std::unique_ptr<T>>& list) {
        Line(std::string(name) + ": " + std::to_string(list.size()));
        ++m_depth;
        for (size_t i = 0; i < list.size(); ++i) Object("[" + std::to_string(i) + "]", list[i].get());
        --m_depth;
    }
    template <class T>
    void Map(std::string_view name, const std::map<std::string, std::unique_ptr<T>>& map) {
        Line(std::string(name) + ": " + std::to_string(map.size()));
        ++m_depth;
        for (const auto& [key, p] : map) Object("[" + Quote(key) + "]", p.get());
        --m_depth;
    }

    // A line, then what body prints one level deeper (rows of a table).
    template <class F>
    void Group(std::string_view name, F body) {
        Line(std::string(name));
        ++m_depth;
        body();
        --m_depth;
    }

    // The root object, without a name.
    void Root(const platform::archive::Object& object);

    static std::string Quote(const std::string& cp932);

private:
    void Line(const std::string& text);
    void Body(const platform::archive::Object& object, std::string_view name);

    std::ostream& m_out;
    int m_depth = 0;
};

// Document objects (intermediate .qvo files) are stored without a class
// entry; their class follows from the document number of their base part.
// Define one static object per document class in a printers file.
class DocumentRegistration {
public:
    DocumentRegistration(std::initializer_list<uint32_t> numbers, const char* className);
    ~DocumentRegistration();
    DocumentRegistration(const DocumentRegistration&) = delete;
    DocumentRegistration& operator=(const DocumentRegistration&) = delete;

private:
    std::vector<uint32_t> m_numbers;
};

// The class of the document object stored in a file; empty when the file
// holds no base part or its number has no class.
std::string DocumentClassOf(const std::string& path);

// Reads the object at the start of an archive file: a class entry followed
// by the object's body, as the system management file holds its root.
// Throws the framework's exceptions.
// The root object of an archive file: a class entry and its body, or, with
// a class name, the body alone.
std::unique_ptr<platform::archive::Object> ReadRootObject(const std::string& path,
                                                          const std::string& className = {});

}  // namespace qvdump
