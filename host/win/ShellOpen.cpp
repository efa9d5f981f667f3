/*
 * Turns a file name or address into an openable address and hands it to the first program that
 * starts. ShellExecuteW has openableAddress check the input, then gathers argument vectors in
 * order of preference and passes them one by one to startDetached. An empty vector means that a
 * source offers no program: startDetached refuses it and the next one is tried. Success says only
 * that the exec worked, not that the program could open the address. Nothing is kept between
 * calls, so changed environment variables count at the next call.
 */
#include "host/win/ShellOpen.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "host/win/DesktopExec.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
const char* const kAllowedSchemes[] = {"http", "https", "ftp", "mailto", "file"};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes from 0x80 have where char is signed.
std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme of an address ("https" of "https://..."), empty for a text without one.
std::string schemeOf(const std::string& address)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    // A character that no scheme can hold means that the colon belongs to a path: "dir/a:b" fails
    // at the slash, gives an empty scheme and is then looked up as a file.
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(address[i])) && address[i] != '+' &&
            address[i] != '-' && address[i] != '.')
            return std::string();
    return lowered(address.substr(0, colon));
}

// Works byte by byte, so a UTF-8 character becomes one escape per byte: "/a ä" gives
// "/a%20%C3%A4". A percent sign in the name becomes "%25" and is not mistaken for an escape.
// Slashes stay, as they separate the folders.
std::string percentEncodedPath(const std::string& path)
{
    std::string out;
    for (const unsigned char c : path)
        if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr)
            out += static_cast<char>(c);
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    return out;
}

// Starts `arguments` without a shell and without waiting for it: true when the program started.
bool startDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().empty())
        return false;
    // O_CLOEXEC makes the pipe tell the outcome: a successful exec closes the grandchild's write
    // end, so the parent reads end of file, while a failed one leaves it open for the error
    // number.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0)
    {
        // The child starts the program in a grandchild and ends, so that nobody waits for it and
        // it leaves no zombie; an exec failure reaches the parent through the pipe.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The parent's own write end must be closed by now, or this read would never see end of file.
    // It blocks only until the grandchild's exec has succeeded or failed.
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // Both parts are needed: exit status 0 says that the second fork worked, and 0 bytes read say
    // that the exec did. For a program that is not found, the error number arrives, `got` is not 0
    // and the caller goes on to its next candidate.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

// Runs a program to its end and returns its standard output without trailing line ends. Unlike
// startDetached it waits, so the caller is held up as long as the program runs. A failed pipe,
// fork or exec gives an empty text, the same as a program that prints nothing.
std::string commandOutput(const std::vector<std::string>& arguments)
{
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return std::string();
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(output[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) != 0;)
    {
        if (got < 0 && errno == EINTR)
            continue;
        // The size is checked before appending, so the text can exceed 65536 by at most one
        // buffer. This bounds the memory used for a program that keeps printing.
        if (got < 0 || text.size() > 65536)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The user's own folder comes first, so that a desktop file there wins over one of the same name
// in the system folders.
std::vector<std::filesystem::path> applicationFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        folders.emplace_back(std::filesystem::path(home) / "applications");
    else if (const char* user = std::getenv("HOME"))
        folders.emplace_back(std::filesystem::path(user) / ".local/share/applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Empty entries are skipped: "/a::/b" gives two folders. With no further colon, `end` is the
    // list's size and `at` moves past it, which ends the loop.
    for (std::size_t at = 0; at <= list.size();)
    {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at)
            folders.emplace_back(std::filesystem::path(list.substr(at, end - at)) / "applications");
        at = end + 1;
    }
    return folders;
}

std::vector<std::string> defaultHandler(const std::string& scheme, const std::string& address)
{
    const std::string desktop =
        commandOutput({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
    // The name is joined to each folder below, so one containing a slash is refused: it could lead
    // out of the application folders.
    if (desktop.empty() || desktop.find('/') != std::string::npos)
        return {};
    for (const std::filesystem::path& folder : applicationFolders())
    {
        std::ifstream file(folder / desktop);
        bool inEntry = false;
        for (std::string line; std::getline(file, line);)
        {
            // Exec lines count only inside the main group, since a desktop file may have further
            // groups, such as actions, with Exec lines of their own. A file that is missing or has
            // no such line lets the search go on in the next folder.
            if (!line.empty() && line.front() == '[')
                inEntry = line == "[Desktop Entry]";
            else if (inEntry && line.rfind("Exec=", 0) == 0)
                return desktopExecArguments(line.substr(5), address);
        }
    }
    return {};
}

// The command is split at white space before the address is put in, so an address containing a
// space still stays one argument. Quotes have no special meaning. "prog -t %s" gives "prog", "-t"
// and the address; plain "prog" gets the address appended; an empty command gives no arguments at
// all.
std::vector<std::string> browserCommand(const std::string& command, const std::string& address)
{
    std::vector<std::string> arguments;
    bool placed = false;
    std::string word;
    std::istringstream words(command);
    while (words >> word)
    {
        if (const std::size_t at = word.find("%s"); at != std::string::npos)
        {
            word.replace(at, 2, address);
            placed = true;
        }
        arguments.push_back(word);
    }
    if (!arguments.empty() && !placed)
        arguments.push_back(address);
    return arguments;
}
} // namespace

std::string openableAddress(const std::wstring& file, LONG& error)
{
    error = ERROR_SUCCESS;
    const std::string text = wideToUtf8(file);
    const std::string scheme = schemeOf(text);
    // The scheme is tested first, so front() is not reached for an empty text, whose scheme is
    // empty.
    if (scheme.empty() || text.front() == '/')
    {
        std::error_code failure;
        const std::filesystem::path path = std::filesystem::absolute(widePath(file), failure);
        if (failure || !std::filesystem::exists(path, failure))
        {
            error = ERROR_FILE_NOT_FOUND;
            return std::string();
        }
        return "file://" + percentEncodedPath(path.string());
    }
    for (const char* allowed : kAllowedSchemes)
        if (scheme == allowed)
            return text.find_first_of("\r\n") == std::string::npos
                       ? text
                       : (error = SE_ERR_ACCESSDENIED, std::string());
    error = SE_ERR_ACCESSDENIED;
    return std::string();
}

HINSTANCE ShellExecuteW(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t*, int)
{
    // Packs a number into the handle type that the interface returns. Despite its name it also
    // carries the success value, 42, which only has to be above 32.
    const auto failure = [](LONG code)
    { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); };
    if (file == nullptr || (verb != nullptr && std::wcscmp(verb, L"open") != 0) ||
        (parameters != nullptr && *parameters != L'\0'))
        return failure(SE_ERR_ACCESSDENIED);
    LONG error = ERROR_SUCCESS;
    const std::string address = openableAddress(file, error);
    if (address.empty())
        return failure(error);
    std::vector<std::vector<std::string>> candidates;
    // A set opener is the only candidate: when it does not start, the user's other programs are
    // not tried and the result is SE_ERR_NOASSOC.
    if (const char* opener = std::getenv("LUMORA_LINK_OPENER"); opener && *opener)
        candidates.push_back({opener, address});
    else
    {
        // The scheme is taken from the finished address rather than from `file`, so a plain path
        // looks up the handler for "file".
        candidates.push_back(defaultHandler(schemeOf(address), address));
        if (const char* browsers = std::getenv("BROWSER"))
            for (std::size_t at = 0, end; at <= std::strlen(browsers); at = end + 1)
            {
                end = std::string(browsers).find(':', at);
                end = end == std::string::npos ? std::strlen(browsers) : end;
                candidates.push_back(
                    browserCommand(std::string(browsers).substr(at, end - at), address));
            }
        candidates.push_back({"xdg-open", address});
    }
    for (const std::vector<std::string>& arguments : candidates)
        if (startDetached(arguments))
            return failure(42);
    return failure(SE_ERR_NOASSOC);
}
