/*
 * Replaces a file by filling a work file in the same folder and renaming it over the target, so
 * that the old contents stay until the new ones are complete. begin() opens the work file, write()
 * or the handle fills it, and commit() flushes, closes and renames it; abandon() deletes it and
 * also runs on destruction. A failed step is recorded in m_failure, from which message() and
 * systemErrorCode() build their answers. checkReplaceTarget() is a separate check that changes
 * nothing and names the file to replace. A table of work file names lets a signal handler delete
 * unfinished ones.
 */
#include "host/win/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/win/File.h"
#include "host/win/FileDescriptor.h"
#include "host/win/SystemError.h"

namespace
{
// Names tried before giving up on a folder full of work files of earlier, killed processes.
constexpr int kMaxNameAttempts = 100;

// Shared by all replacements of the process: together with the process id it keeps two
// replacements of one target from choosing the same name.
std::atomic<unsigned long> g_workFileCounter{0};

// The work files of the replacements alive now, read by removeLiveWorkFiles() from a signal
// handler: the names belong to their replacements, which take them out before changing them.
constexpr int kLiveWorkFileSlots = 16;
std::atomic<const char*> g_liveWorkFiles[kLiveWorkFileSlots];

// Claims the first empty slot by compare and exchange, so two threads cannot take the same one.
// With all 16 slots taken the path is not recorded: the replacement goes on, but
// removeLiveWorkFiles() does not reach its work file.
void rememberWorkFile(const char* path)
{
    for (std::atomic<const char*>& slot : g_liveWorkFiles)
    {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

// Finds the slot by the pointer, not by the text, so it needs the same c_str() that was
// remembered, before the string changes.
void forgetWorkFile(const char* path)
{
    for (std::atomic<const char*>& slot : g_liveWorkFiles)
    {
        // A failed exchange overwrites `expected` with the slot's value, so it is set anew for
        // each slot.
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

std::string nameOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The same folder keeps the final rename within one file system. The root is special because its
// folder already ends in "/": "/x" gives "/.x..." and not "//.x...".
std::string workFileStem(const std::string& target)
{
    const std::string folder = folderOfPath(target);
    return (folder == "/" ? std::string() : folder) + "/." + nameOfPath(target) + ".lumora-" +
           std::to_string(::getpid()) + "-";
}
} // namespace

// "a/b" gives "a", "/b" gives "/" and "b" gives ".", so the result can be opened as a folder path
// even for a bare name.
std::string folderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write() may take only part of the bytes: of 10 with 4 taken, the next round offers the remaining
// 6. On false, errno holds the reason.
bool writeAllBytes(int descriptor, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A result of 0 sets no errno, and callers report errno.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool syncFolderOf(const std::string& path)
{
    const int descriptor = ::open(folderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for reading does not fail the replacement.
    if (descriptor < 0)
        return true;
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
    // close() may change errno, which commit() reads after a false result.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced;
}

FileReplacement::~FileReplacement()
{
    abandon();
}

// Returns false so that a caller can record and leave in one statement. The error is passed in
// because abandon(), often called first, may change errno.
bool FileReplacement::fail(const char* step, const std::string& path, int error)
{
    m_failure = {.step = step, .path = path, .error = error};
    return false;
}

bool FileReplacement::begin(const std::string& target)
{
    abandon();
    m_failure = {};
    m_target = target;
    struct stat original
    {
    };
    // stat() follows links. Without a regular file there, the new file keeps the mode that 0666
    // and the process's file mask give.
    const bool replacing = ::stat(target.c_str(), &original) == 0 && S_ISREG(original.st_mode);
    const std::string stem = workFileStem(target);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt)
    {
        m_workPath = stem + std::to_string(++g_workFileCounter);
        // O_EXCL refuses a name already present, and only that refusal (EEXIST) leads to another
        // attempt.
        m_descriptor = ::open(m_workPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor >= 0 || errno != EEXIST)
            break;
    }
    if (m_descriptor < 0)
    {
        const int error = errno;
        // After EEXIST this path names a file that is not ours; cleared, it cannot be deleted by a
        // later abandon().
        m_workPath.clear();
        return fail("create a work file beside", target, error);
    }
    // The table now points into m_workPath, which must stay unchanged until forgetWorkFile().
    rememberWorkFile(m_workPath.c_str());
    // The new contents keep the permissions of the file they replace.
    if (replacing && ::fchmod(m_descriptor, original.st_mode & 07777) != 0)
    {
        const int error = errno;
        abandon();
        return fail("set the permissions of", target, error);
    }
    return true;
}

// Callers must stop at false, as replace() does: the work file stays open with what was written so
// far, and commit() does not look at earlier failures.
bool FileReplacement::write(std::string_view bytes)
{
    if (m_descriptor < 0)
        return fail("write", m_target, EBADF);
    if (!writeAllBytes(m_descriptor, bytes))
        return fail("write", m_workPath, errno);
    return true;
}

// Made on first use and then owns the descriptor. m_descriptor keeps the number for write() and
// fsync(), but closing goes through the handle.
HANDLE FileReplacement::handle()
{
    if (m_handle == INVALID_HANDLE_VALUE && m_descriptor >= 0)
        m_handle = adoptFileDescriptor(m_descriptor);
    return m_handle;
}

// Closes once, by whichever owns the descriptor; a second close could hit another file that was
// given the same number.
void FileReplacement::closeWorkFile()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    else if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_handle = INVALID_HANDLE_VALUE;
    m_descriptor = -1;
}

// The order matters: contents reach the device before the rename, so a power failure cannot leave
// the target's name on unwritten data, and the folder follows last to make the new name lasting.
bool FileReplacement::commit()
{
    if (m_descriptor < 0)
        return fail("write", m_target, EBADF);
    // Devices cannot be synchronised (EINVAL); a read-only file system has nothing to lose.
    if (::fsync(m_descriptor) != 0 && errno != EINVAL && errno != EROFS)
    {
        const int error = errno;
        abandon();
        return fail("write", m_workPath, error);
    }
    // Closing reports a late write failure on some file systems.
    const int closed =
        m_handle != INVALID_HANDLE_VALUE ? (CloseHandle(m_handle) ? 0 : -1) : ::close(m_descriptor);
    const int closeError = errno;
    // Reset even after a failed close, so that abandon() does not close again.
    m_handle = INVALID_HANDLE_VALUE;
    m_descriptor = -1;
    if (closed != 0)
    {
        abandon();
        return fail("write", m_workPath, closeError);
    }
    if (::rename(m_workPath.c_str(), m_target.c_str()) != 0)
    {
        const int error = errno;
        abandon();
        return fail("replace", m_target, error);
    }
    // Forgotten only after the rename: a signal in between finds nothing under the old name, while
    // the reverse order could leave a work file behind.
    forgetWorkFile(m_workPath.c_str());
    m_workPath.clear();
    // The file is in place; a folder that cannot be written through is still reported, as the
    // rename may not survive a power failure.
    if (!syncFolderOf(m_target))
        return fail("write the folder of", m_target, errno);
    return true;
}

// May be called repeatedly or with nothing open. m_failure is left alone, so the reason can still
// be asked for afterwards.
void FileReplacement::abandon()
{
    closeWorkFile();
    if (!m_workPath.empty())
    {
        forgetWorkFile(m_workPath.c_str());
        ::unlink(m_workPath.c_str());
    }
    m_workPath.clear();
}

std::string FileReplacement::message() const
{
    if (m_failure.step == nullptr)
        return std::string();
    return std::string("cannot ") + m_failure.step + " " + m_failure.path + ": " +
           std::strerror(m_failure.error);
}

DWORD FileReplacement::systemErrorCode() const
{
    if (m_failure.step == nullptr)
        return ERROR_SUCCESS;
    return systemErrorFromErrno(m_failure.error, m_failure.path, true);
}

bool FileReplacement::replace(const std::string& target, std::string_view bytes)
{
    return begin(target) && write(bytes) && commit();
}

namespace
{
ReplaceTarget problem(ReplaceTarget target, ReplaceTarget::Problem kind, DWORD code)
{
    target.problem = kind;
    target.systemErrorCode = code;
    return target;
}

// The folder half of the check: `target.file` is to be created or renamed over in its folder.
ReplaceTarget checkFolder(ReplaceTarget target)
{
    using Problem = ReplaceTarget::Problem;
    const std::string folder = folderOfPath(target.file);
    struct stat status
    {
    };
    if (::stat(folder.c_str(), &status) != 0)
    {
        // For "/a/f/x/y" with "/a/f" a file, stat() of "/a/f/x" gives ENOTDIR; for "/a/f/x" the
        // folder "/a/f" itself is found and refused by the S_ISDIR test below.
        if (errno == ENOENT)
            return problem(target, Problem::kFolderMissing, ERROR_PATH_NOT_FOUND);
        if (errno == ENOTDIR)
            return problem(target, Problem::kFolderIsFile, ERROR_PATH_NOT_FOUND);
        return problem(target, Problem::kUnresolvable, systemErrorFromErrno(errno, folder));
    }
    if (!S_ISDIR(status.st_mode))
        return problem(target, Problem::kFolderIsFile, ERROR_PATH_NOT_FOUND);
    // Creating and renaming entries needs both the write and the search right on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return problem(target, Problem::kFolderNotWritable,
                       systemErrorFromErrno(errno, folder, true));
    return target;
}
} // namespace

ReplaceTarget checkReplaceTarget(const std::string& path)
{
    using Problem = ReplaceTarget::Problem;
    ReplaceTarget target;
    target.file = path;
    // Without this, folderOfPath() would turn the empty path into "." and the current folder would
    // be checked instead.
    if (path.empty())
        return problem(target, Problem::kFolderMissing, ERROR_PATH_NOT_FOUND);
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
    {
        // A new file, or a link to nothing yet: written where the name says.
        if (errno == ENOENT || errno == ENOTDIR)
            return checkFolder(target);
        return problem(target, Problem::kUnresolvable, systemErrorFromErrno(errno, path));
    }
    if (S_ISDIR(status.st_mode))
        return problem(target, Problem::kFolder, ERROR_ACCESS_DENIED);
    if (!S_ISREG(status.st_mode))
        return problem(target, Problem::kNotRegularFile, ERROR_ACCESS_DENIED);
    // A file that may not be written is not replaced through its folder either.
    if (::access(path.c_str(), W_OK) != 0)
        return problem(target, Problem::kReadOnlyFile, systemErrorFromErrno(errno, path, true));
    char resolved[PATH_MAX];
    // A rename onto a link would replace the link itself. With "/a/l" linking to "/b/f", the
    // result names "/b/f" and the folder checked is "/b". If resolving fails, the given path is
    // kept.
    if (::realpath(path.c_str(), resolved) != nullptr)
        target.file = resolved;
    return checkFolder(target);
}

const char* ReplaceTarget::text() const
{
    switch (problem)
    {
    case Problem::kNone:
        return "";
    case Problem::kUnresolvable:
        return "the name cannot be resolved";
    case Problem::kFolder:
        return "it is a folder";
    case Problem::kNotRegularFile:
        return "it is not a regular file";
    case Problem::kReadOnlyFile:
        return "the file may not be written";
    case Problem::kFolderMissing:
        return "the folder does not exist";
    case Problem::kFolderIsFile:
        return "its folder is a file";
    case Problem::kFolderNotWritable:
        return "the folder is not writable";
    }
    return "";
}

// Runs in a signal handler, so it only loads atomics and calls unlink(), with no allocation or
// lock. The slots stay filled, and a replacement that went on afterwards would fail at its rename.
void removeLiveWorkFiles() noexcept
{
    for (std::atomic<const char*>& slot : g_liveWorkFiles)
        if (const char* path = slot.load())
            ::unlink(path);
}
