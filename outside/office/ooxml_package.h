// Office Open XML packages: reading parts out of a zip file and writing a
// package atomically (a temporary file in the target folder, renamed over).
#pragma once

#include <map>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace office {

class OoxmlPackage {
public:
    // Throws std::runtime_error when the file is not a readable zip package.
    static OoxmlPackage Read(const std::string& path);
    bool Has(const std::string& part) const { return m_parts.count(part) != 0; }
    const std::string& Part(const std::string& part) const;
    void Put(const std::string& part, std::string bytes) { m_parts[part] = std::move(bytes); }
    // A part whose bytes are the file's, read while the package is written:
    // a large part is never held in memory. The file stays the caller's.
    void PutFile(const std::string& part, const std::string& file) { m_files[part] = file; }
    const std::map<std::string, std::string>& Parts() const { return m_parts; }
    // Throws std::runtime_error on failure; the target is untouched then.
    void Write(const std::string& path) const;

private:
    std::map<std::string, std::string> m_parts;
    std::map<std::string, std::string> m_files;  // part, file
};

// A temporary file beside a target, removed with the object.
class TempFileBeside {
public:
    // Throws std::runtime_error when it cannot be created.
    explicit TempFileBeside(const std::string& target);
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;
    const std::string& Path() const { return m_path; }
    // Open for writing until Close; false when a write failed.
    bool Write(const char* data, size_t size);
    bool Close();

private:
    std::string m_path;
    int m_fd = -1;
    bool m_failed = false;
};

// Picture size in points, from the file's own header (EMF frame, JPEG or
// PNG pixels and resolution). False when the format is not known.
bool PictureSize(const std::string& bytes, std::string& ext, double& widthPt, double& heightPt);

// Text helpers shared by the two document models.
std::string Xml(const std::u16string& s);  // UTF-8 with characters XML cannot hold removed
std::u16string U16(const std::string& utf8);
// A part's root element, after the XML declaration every part starts with.
pugi::xml_node AppendRoot(pugi::xml_document& x, const char* name);
// A part's bytes: UTF-8, no indentation.
std::string ToString(const pugi::xml_document& x);

}  // namespace office
