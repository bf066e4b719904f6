// Test support: private temporary folders and small file helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qvtest {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // path() / name as a string.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

// A private registry folder for one test: QVX_REGISTRY_DIR points into a
// TempDir of its own while the object lives.
class TempRegistry {
public:
    TempRegistry() : m_env("QVX_REGISTRY_DIR", m_dir.str()) {}
    std::string dir() const { return m_dir.str(); }

private:
    TempDir m_dir;
    ScopedEnv m_env;
};

std::string ReadFile(const std::string& path);  // paths as platform/fs takes them
void WriteFile(const std::string& path, const std::string& bytes);

// Folder of the build's libraries (those loaded by name) and programs.
std::string BuildLibDir();
std::string BuildBinDir();
std::string SourceDir();

// The product's HKLM seed as an installation in productDir writes it, its
// libraries those of the build: the text to import into a test's registry.
std::string InstalledMachineSeed(const std::string& productDir);

}  // namespace qvtest
