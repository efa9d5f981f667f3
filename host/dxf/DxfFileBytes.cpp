#include "host/dxf/DxfFileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every way out.
struct FileDescriptor
{
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// `error` is taken by value, so building the text cannot change the errno it reports.
std::string failure(const std::string& path, const char* what, int error)
{
    return "cannot " + std::string(what) + " " + path + ": " + std::strerror(error);
}
} // namespace

bool DxfFileBytes::read(const std::string& path, std::string& error)
{
    m_data.reset();
    m_size = 0;
    // A pipe or a device is refused before it is opened: opening a FIFO waits for a writer, and
    // opening a device may act on it. The open does not wait either, should the name be replaced
    // by one in between.
    struct stat named
    {
    };
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
    {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
    {
        error = failure(path, "open", errno);
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(file.fd, &status) != 0)
    {
        error = failure(path, "read", errno);
        return false;
    }
    if (!S_ISREG(status.st_mode))
    {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    // The size may change while the file is read; what is there at the time counts, and a file
    // that grows is read up to the size it had when opened.
    const auto capacity = static_cast<std::size_t>(status.st_size);
    std::unique_ptr<char[]> data;
    try
    {
        data = std::make_unique_for_overwrite<char[]>(capacity + 1);
    }
    catch (const std::bad_alloc&)
    {
        error = "cannot read " + path + ": not enough memory for " + std::to_string(capacity) +
                " bytes";
        return false;
    }
    std::size_t size = 0;
    while (size < capacity)
    {
        const ssize_t got = ::read(file.fd, data.get() + size, capacity - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = failure(path, "read", errno);
            return false;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    m_data = std::move(data);
    m_size = size;
    return true;
}

bool DxfFileBytes::assign(std::string_view bytes)
{
    std::unique_ptr<char[]> data;
    try
    {
        data = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty())
        std::memcpy(data.get(), bytes.data(), bytes.size());
    // The old buffer goes only after the copy, so `bytes` may point into it.
    m_data = std::move(data);
    m_size = bytes.size();
    return true;
}
