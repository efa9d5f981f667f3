/*
 * Finds the command registered for web links on a freedesktop system and starts programs.
 * readDefaultWebHandlerExec works in two stages: the MIME association lists give the name of a
 * desktop entry, then the application folders are searched for that entry and its Exec line is
 * returned unparsed. startProgram is independent of it and takes arguments already split. Both
 * report failures as Windows-style codes, and the environment is read again at each call.
 */
#include "host/ui/WebHandler.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
// Splits a colon-separated list and keeps its order, which is the order of the search. Empty parts
// are dropped: "/a::/b" gives /a and /b. An unset or empty variable means `fallback`.
std::vector<std::filesystem::path> folders(const char* variable, const char* fallback)
{
    std::vector<std::filesystem::path> result;
    const char* value = std::getenv(variable);
    std::string list = value && *value ? value : fallback;
    std::size_t at = 0;
    while (at <= list.size())
    {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at)
            result.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

std::filesystem::path homeFolder(const char* variable, const char* underHome)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    const char* home = std::getenv("HOME");
    // Empty when neither the variable nor HOME is set; the callers then leave the user's folder
    // out.
    return home && *home ? std::filesystem::path(home) / underHome : std::filesystem::path();
}

// The value of `key` in group `group` of a desktop-entry style file; empty when it has none.
std::string keyValue(const std::filesystem::path& file, const std::string& group,
                     const std::string& key)
{
    // A file that cannot be opened simply yields no lines, so candidates need not exist.
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
        {
            // Each header switches the state, so a key of the same name in a later group is not
            // picked up.
            inGroup = line == "[" + group + "]";
            continue;
        }
        if (!inGroup)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name != key)
            continue;
        std::string value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        // The first match ends the search, even when its value is empty. "Exec = viewer %u" gives
        // "viewer %u", since spaces around the equals sign are dropped.
        return value;
    }
    return {};
}

// Lists the association files by priority: the user's before the system's, configuration folders
// before data folders. registeredEntry stops at the first hit, so changing this order changes
// which program wins.
std::vector<std::filesystem::path> mimeListFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path configHome = homeFolder("XDG_CONFIG_HOME", ".config");
    const std::filesystem::path dataHome = homeFolder("XDG_DATA_HOME", ".local/share");
    if (!configHome.empty())
        files.push_back(configHome / "mimeapps.list");
    for (const auto& folder : folders("XDG_CONFIG_DIRS", "/etc/xdg"))
        files.push_back(folder / "mimeapps.list");
    if (!dataHome.empty())
        files.push_back(dataHome / "applications" / "mimeapps.list");
    for (const auto& folder : folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    {
        files.push_back(folder / "applications" / "mimeapps.list");
        files.push_back(folder / "applications" / "defaults.list");
    }
    return files;
}

std::vector<std::filesystem::path> applicationFolders()
{
    std::vector<std::filesystem::path> result;
    const std::filesystem::path dataHome = homeFolder("XDG_DATA_HOME", ".local/share");
    if (!dataHome.empty())
        result.push_back(dataHome / "applications");
    for (const auto& folder : folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        result.push_back(folder / "applications");
    return result;
}

std::string registeredEntry(const std::string& type)
{
    for (const auto& file : mimeListFiles())
    {
        // Both groups of one file are tried before the next file, so an added association of the
        // user comes before a system default. From "a.desktop;b.desktop;" only a.desktop is taken.
        for (const char* group : {"Default Applications", "Added Associations"})
        {
            const std::string value = keyValue(file, group, type);
            // The first of a list of entries separated by ";".
            const std::string first = value.substr(0, value.find(';'));
            if (!first.empty())
                return first;
        }
    }
    return {};
}

int codeOf(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case E2BIG:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
        return 11;
    default:
        return 31;
    }
}
} // namespace

bool readDefaultWebHandlerExec(std::string& exec, LONG& error)
{
    exec.clear();
    std::string entry = registeredEntry("x-scheme-handler/http");
    if (entry.empty())
        entry = registeredEntry("text/html");
    // An entry is a bare file name. With a slash it could lead out of the application folders, and
    // an absolute path would replace `folder` in the join below.
    if (entry.empty() || entry.find('/') != std::string::npos)
    {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    for (const auto& folder : applicationFolders())
    {
        std::error_code failed;
        const std::filesystem::path file = folder / entry;
        // The error_code overload reports a missing or unreadable folder as false instead of
        // throwing, so the search goes on.
        if (!std::filesystem::is_regular_file(file, failed))
            continue;
        exec = keyValue(file, "Desktop Entry", "Exec");
        // The first file of that name decides, so a user's copy hides the system's. If it has no
        // Exec line, later folders are not tried.
        if (exec.empty())
            break;
        return true;
    }
    error = ERROR_PATH_NOT_FOUND;
    return false;
}

int startProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().empty())
        return 31;
    std::vector<char*> argv;
    // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn
    // call returns.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // Looks a name without a slash up in PATH and passes the arguments on without a shell, so
    // quotes and wildcards in them have no effect. The error is the return value, not errno.
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return codeOf(error);
    // Not waited for; a thread of its own collects it when it ends, so it leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // Says only that the program was started, not how it ended. The failure codes above are all 31
    // or less, so a caller can tell them apart.
    return 42;
}
