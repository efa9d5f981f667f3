/*
 * Finds the registry file and does the file-system work of reading, locking, setting aside and
 * replacing it. The constructor resolves a symbolic link into m_target, and the operations work on
 * that path while m_path keeps the given spelling. For a save, prepareFolder has to come before
 * lock, because the lock file is created in the folder that prepareFolder makes. keepAside has to
 * come before replace, since afterwards the old bytes are gone from the path.
 */
#include "host/win/RegistryFileStore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "host/win/FileReplacement.h"

namespace
{
// Long enough for any save of another process, short enough that a stuck one cannot hang the host.
constexpr int kLockWaitMilliseconds = 10000;
constexpr int kLockPollMilliseconds = 5;
constexpr int kMaxDamagedCopies = 1000;

// Unset and empty variables both come back as an empty string, so callers treat them alike.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The password database is asked when HOME is unset or empty; the result can still be empty.
std::string homeFolder()
{
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()))
            home = user->pw_dir ? user->pw_dir : "";
    return home;
}

int closeChecked(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// Makes one level per slash: "/a/b" gives "/a", then "/a/b" once find returns npos and substr
// takes the whole path. Starting at 1 skips the root slash.
int makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat status
    {
    };
    // mkdir also answers EEXIST for a plain file, so the final path is checked to be a folder.
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

void sleepMilliseconds(int milliseconds)
{
    // tv_nsec must stay below one second, so this takes less than 1000 milliseconds; 5 becomes
    // 5000000.
    timespec pause{0, milliseconds * 1000000L};
    nanosleep(&pause, nullptr);
}
} // namespace

std::string RegistryFileStore::pathFromEnvironment()
{
    if (std::string path = environment("LUMORA_REGISTRY"); !path.empty())
        return path;
    // Relative values are to be ignored, so a stray setting cannot move the file with the working
    // folder.
    if (std::string config = environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        return config + "/lumora/registry.reg";
    if (std::string home = homeFolder(); !home.empty())
        return home + "/.config/lumora/registry.reg";
    return std::string();
}

RegistryFileStore::RegistryFileStore(std::string path) : m_path(std::move(path)), m_target(m_path)
{
    struct stat status
    {
    };
    if (::lstat(m_path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        if (char* resolved = ::realpath(m_path.c_str(), nullptr))
        {
            // realpath allocates its result when given no buffer, hence the free after copying.
            m_target = resolved;
            std::free(resolved);
        }
}

std::string RegistryFileStore::folder() const
{
    // "registry.reg" gives ".", "/registry.reg" gives "/", and "/a/registry.reg" gives "/a".
    const size_t slash = m_target.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : m_target.substr(0, slash);
}

RegistryFileStore::Contents RegistryFileStore::read() const
{
    Contents contents;
    // Non-blocking, so that a pipe put in the file's place cannot hang the open.
    const int fd = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        contents.error = errno;
        // ENOTDIR means that a parent is a plain file, so no registry file can exist there either.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        contents.state = missing ? Contents::State::kMissing : Contents::State::kUnreadable;
        return contents;
    }
    struct stat status
    {
    };
    // Checks the open descriptor, not the path, so the file examined is the one read below.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        contents.state = Contents::State::kNotRegular;
        return contents;
    }
    if (static_cast<unsigned long long>(status.st_size) > kMaxBytes)
    {
        ::close(fd);
        contents.state = Contents::State::kTooLarge;
        return contents;
    }
    contents.state = Contents::State::kRead;
    contents.bytes.resize(static_cast<size_t>(status.st_size));
    size_t have = 0;
    // The file may still grow while it is read: read on to the end, but never past the limit.
    for (;;)
    {
        // A full buffer must grow first, as a read of zero bytes would look like the end. A
        // 100-byte file fills 100, grows to 4196, and the next read returns 0.
        if (have == contents.bytes.size())
            contents.bytes.resize(have + 4096);
        const ssize_t got = ::read(fd, contents.bytes.data() + have, contents.bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            contents.state = Contents::State::kUnreadable;
            contents.error = errno;
            break;
        }
        if (got == 0)
            break;
        have += static_cast<size_t>(got);
        if (have > kMaxBytes)
        {
            contents.state = Contents::State::kTooLarge;
            break;
        }
    }
    ::close(fd);
    // Cuts the unused tail, and drops partial bytes after a failure so that no caller takes them
    // for the file.
    contents.bytes.resize(contents.state == Contents::State::kRead ? have : 0);
    return contents;
}

int RegistryFileStore::prepareFolder() const
{
    if (m_target.empty())
        return ENOENT;
    const std::string dir = folder();
    if (int error = makeFolders(dir))
        return error;
    // Creating and renaming entries in a folder needs both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return errno;
    struct stat status
    {
    };
    // A missing file is fine here, since a save will create it.
    if (::stat(m_target.c_str(), &status) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(status.st_mode))
        return EPERM;
    return ::access(m_target.c_str(), W_OK) == 0 ? 0 : errno;
}

RegistryFileStore::Lock::~Lock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

int RegistryFileStore::lock(Lock& lock) const
{
    const std::string lockPath = m_target + ".lock";
    // The lock sits on a file of its own because replacing the registry file puts a different file
    // at that path, and a lock on the old one would no longer keep others out.
    lock.m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (lock.m_fd < 0)
        return errno;
    // Polls with a non-blocking flock so the wait can end: 10000 / 5 allows 2000 sleeps before
    // ETIMEDOUT. On failure the descriptor stays in `lock`, whose destructor closes it.
    for (int waited = 0;; waited += kLockPollMilliseconds)
    {
        if (::flock(lock.m_fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (waited >= kLockWaitMilliseconds)
            return ETIMEDOUT;
        sleepMilliseconds(kLockPollMilliseconds);
    }
}

int RegistryFileStore::keepAsideAs(const std::string& name) const
{
    // A second name for the same file costs nothing and copies exactly; a copy is the fallback
    // where the file system has no hard links.
    if (::link(m_target.c_str(), name.c_str()) == 0)
        return 0;
    // A taken name is passed back so that keepAside tries the next one; other link errors lead to
    // the copy.
    if (errno == EEXIST)
        return EEXIST;
    const int in = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return errno;
    // O_EXCL makes an existing name fail instead of being overwritten.
    const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
    {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            error = got < 0 ? errno : 0;
            break;
        }
        if (!writeAllBytes(out, std::string_view(buffer, static_cast<size_t>(got))))
        {
            error = errno;
            break;
        }
    }
    ::close(in);
    // Forces the copy to disk before a caller goes on to replace the original.
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    // The close runs in either case, but its error counts only when nothing failed earlier.
    if (const int closeError = closeChecked(out); error == 0)
        error = closeError;
    // A partial copy must not stay behind under a name that promises the whole file.
    if (error != 0)
        ::unlink(name.c_str());
    return error;
}

int RegistryFileStore::keepAside(std::string& keptAs) const
{
    for (int copy = 1; copy <= kMaxDamagedCopies; ++copy)
    {
        // Copy 1 is ".damaged", copy 2 is ".damaged.2", and so on up to 1000.
        const std::string name =
            m_target + ".damaged" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        const int error = keepAsideAs(name);
        if (error == EEXIST)
            continue;
        if (error == 0)
        {
            syncFolderOf(name);
            keptAs = name;
        }
        return error;
    }
    return EEXIST;
}

int RegistryFileStore::replace(std::string_view bytes) const
{
    FileReplacement replacement;
    return replacement.replace(m_target, bytes) ? 0 : replacement.failure().error;
}
