#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// For tests: points the registry at "registry.reg" in a new temporary folder for the scope's
// lifetime, so that no test reads or writes the user's own settings. The destructor restores the
// previous $LUMORA_REGISTRY and removes the folder.
class RegistryFileTestScope
{
  public:
    RegistryFileTestScope()
    {
        if (const char* previous = std::getenv("LUMORA_REGISTRY"))
            m_previous = previous;
        const char* temp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temp && *temp ? temp : "/tmp") + "/lumora-registry-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort(); // no test may fall back to the user's file
        m_folder = pattern;
        m_path = m_folder + "/registry.reg";
        setenv("LUMORA_REGISTRY", m_path.c_str(), 1);
    }

    ~RegistryFileTestScope()
    {
        if (m_previous)
            setenv("LUMORA_REGISTRY", m_previous->c_str(), 1);
        else
            unsetenv("LUMORA_REGISTRY");
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    RegistryFileTestScope(const RegistryFileTestScope&) = delete;
    RegistryFileTestScope& operator=(const RegistryFileTestScope&) = delete;

    const std::string& folder() const { return m_folder; }
    const std::string& path() const { return m_path; }

    // Points the registry at another file (the folder is still removed at the end).
    void use(const std::string& path) const { setenv("LUMORA_REGISTRY", path.c_str(), 1); }

    void write(std::string_view bytes) const { writeFile(m_path, bytes); }
    std::string read() const { return readFile(m_path); }

    static void writeFile(const std::string& path, std::string_view bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The file's bytes; empty when it is missing.
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::optional<std::string> m_previous;
    std::string m_folder;
    std::string m_path;
};
