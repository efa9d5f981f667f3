#include "host/dxf/DxfAtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string reason(int error)
{
    return std::strerror(error);
}

// Closes the descriptor and, unless kept, removes the temporary file on every way out.
struct TemporaryFile
{
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!keep && !path.empty())
            ::unlink(path.c_str());
    }
};

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes `bytes` to a new temporary file in `folder`, flushed, with `mode`.
bool writeTemporary(const std::string& target, std::string_view bytes, mode_t mode,
                    TemporaryFile& temporary, std::string& error)
{
    std::string name = target + ".lumora-XXXXXX";
    temporary.fd = ::mkstemp(name.data());
    if (temporary.fd < 0)
    {
        error = "cannot create a temporary file beside " + target + ": " + reason(errno);
        return false;
    }
    temporary.path = name;
    if (!writeAll(temporary.fd, bytes) || ::fchmod(temporary.fd, mode & 07777) != 0 ||
        ::fsync(temporary.fd) != 0)
    {
        error = "cannot write " + name + ": " + reason(errno);
        return false;
    }
    if (::close(temporary.fd) != 0)
    {
        temporary.fd = -1;
        error = "cannot write " + name + ": " + reason(errno);
        return false;
    }
    temporary.fd = -1;
    return true;
}

// NAME.bak becomes the old file: a second link to it, else a copy of what was read.
bool keepBackup(const std::string& target, std::string_view previous, mode_t mode,
                std::string& error)
{
    const std::string backup = target + ".bak";
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
    {
        error = "cannot replace " + backup + ": " + reason(errno);
        return false;
    }
    if (::link(target.c_str(), backup.c_str()) == 0)
        return true;
    TemporaryFile copy;
    if (!writeTemporary(backup, previous, mode, copy, error))
        return false;
    if (::rename(copy.path.c_str(), backup.c_str()) != 0)
    {
        error = "cannot write " + backup + ": " + reason(errno);
        return false;
    }
    copy.keep = true;
    return true;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

bool DxfAtomicFile::replace(const std::string& path, std::string_view bytes,
                            std::string_view previous, const DxfFileStamp& expected,
                            DxfFileStamp& written, std::string& error)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
    {
        error = "cannot save " + path + ": " + reason(errno);
        return false;
    }
    const std::string target = resolved;
    DxfFileStamp now;
    if (!DxfFileStamp::of(target, now) || !(now == expected))
    {
        error = "cannot save " + path +
                ": the file was changed by another program since it was read; it is left as it is";
        return false;
    }
    struct stat status
    {
    };
    if (::stat(target.c_str(), &status) != 0)
    {
        error = "cannot save " + path + ": " + reason(errno);
        return false;
    }
    TemporaryFile temporary;
    if (!writeTemporary(target, bytes, status.st_mode, temporary, error) ||
        !keepBackup(target, previous, status.st_mode, error))
        return false;
    if (::rename(temporary.path.c_str(), target.c_str()) != 0)
    {
        error = "cannot save " + path + ": " + reason(errno);
        return false;
    }
    temporary.keep = true;
    syncFolder(folderOf(target));
    DxfFileStamp::of(target, written);
    return true;
}
