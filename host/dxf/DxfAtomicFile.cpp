/*
 * Swaps in new contents in three steps: the bytes are staged through FileReplacement, the old file
 * is kept under a .bak name, and only then does the commit run. Both entry points keep this order,
 * so a failure while staging or backing up leaves the target's name on the old contents. One entry
 * point first compares a stamp and hands over the contents already in memory for the backup; the
 * other first checks the path and lets the backup be read from disk if needed.
 */
#include "host/dxf/DxfAtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/win/FileReplacement.h"

namespace
{
std::string reason(int error)
{
    return std::strerror(error);
}

// NAME.bak becomes the old file: a second link to it, else a copy of `previous`, its contents
// (read from the file when null).
bool keepBackup(const std::string& target, const std::string_view* previous, mode_t mode,
                std::string& error)
{
    const std::string backup = target + ".bak";
    // link() fails when the new name exists, so an earlier backup has to go first; ENOENT only
    // means that there was none.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
    {
        error = "cannot replace " + backup + ": " + reason(errno);
        return false;
    }
    // Both names now lead to the same file. The commit later gives the target's name to the new
    // file, and the .bak name goes on holding the old one.
    if (::link(target.c_str(), backup.c_str()) == 0)
        return true;
    DxfFileBytes contents;
    if (previous == nullptr && !contents.read(target, error))
        return false;
    FileReplacement copy;
    if (!copy.replace(backup, previous != nullptr ? *previous : contents.bytes()))
    {
        error = copy.message();
        return false;
    }
    // A copy has the drawing's permissions, as a second link to it would.
    ::chmod(backup.c_str(), mode & 07777);
    return true;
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
    // The resolved name is used from here on, so the .bak lands beside the real file and not
    // beside a symbolic link to it.
    const std::string target = resolved;
    DxfFileStamp now;
    // A stamp that cannot be taken counts as a change. The comparison precedes every write, so on
    // a mismatch an earlier .bak survives too.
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
    FileReplacement replacement;
    if (!replacement.begin(target) || !replacement.write(bytes))
    {
        error = replacement.message();
        return false;
    }
    if (!keepBackup(target, &previous, status.st_mode, error))
        return false;
    if (!replacement.commit())
    {
        error = replacement.message();
        return false;
    }
    DxfFileStamp::of(target, written);
    return true;
}

bool DxfAtomicFile::writeAs(const std::string& path, std::string_view bytes, DxfFileStamp& written,
                            bool& keptBackup, std::string& error)
{
    const ReplaceTarget check = checkReplaceTarget(path);
    if (!check.isWritable())
    {
        error = "cannot save " + path + ": " + check.text();
        return false;
    }
    const std::string& target = check.file;
    struct stat status
    {
    };
    // A failing stat is taken as no file to keep, and the backup step below is then skipped.
    keptBackup = ::stat(target.c_str(), &status) == 0;
    FileReplacement replacement;
    if (!replacement.begin(target) || !replacement.write(bytes))
    {
        error = replacement.message();
        return false;
    }
    if (keptBackup && !keepBackup(target, nullptr, status.st_mode, error))
        return false;
    if (!replacement.commit())
    {
        error = replacement.message();
        return false;
    }
    DxfFileStamp::of(target, written);
    return true;
}
