#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

#include "host/win/WinTypes.h"

// Replaces a file so that its name holds, at every moment, either the old contents or the new,
// whole: the new contents go to a work file created beside the target, are written through to the
// device, take the target's name by a rename, and the folder is written through too, so that the
// rename outlives a power failure. Every file the project saves (exports, settings, drawings)
// goes this way.
//
// The work file is "<folder>/.<name>.lumora-<process>-<n>": hidden, created exclusively (never a
// file or link that was there), with the permissions of the file it replaces, or for a new file
// what the process's file mask allows of 0666. Until commit() succeeds the target is untouched,
// and a replacement that is abandoned or destroyed removes its work file.
//
// Paths are this platform's (UTF-8, "/"). The target is the file itself: a caller that follows
// links resolves them first. A failure is kept as the step that failed, the path it concerned
// and the errno value, which every caller reports in its own form (message(), systemErrorCode()).
class FileReplacement
{
  public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the work file for `target`. False when it cannot be made (failure()).
    bool begin(const std::string& target);

    // Appends `bytes` to the work file. False (failure()) when not all of them reach it.
    bool write(std::string_view bytes);

    // The work file as a handle of host/win/File.h, for callers that write through handles; the
    // replacement keeps owning it (commit() and abandon() close it). INVALID_HANDLE_VALUE before
    // begin().
    HANDLE handle();

    // Flushes the work file to the device, closes it, renames it over the target and writes the
    // folder through. False (failure()) when a step fails: the work file is removed and the target
    // keeps its former contents.
    bool commit();

    // Closes and removes the work file; the target stays as it was.
    void abandon();

    bool isOpen() const { return m_descriptor >= 0; }
    const std::string& target() const { return m_target; }
    const std::string& workPath() const { return m_workPath; }

    // The last failure: `step` is null while nothing failed.
    struct Failure
    {
        const char* step = nullptr; // "create a work file beside", "write", "rename", ...
        std::string path;           // the file the step was about
        int error = 0;              // errno
    };
    const Failure& failure() const { return m_failure; }
    // "cannot <step> <path>: <reason>"; empty while nothing failed.
    std::string message() const;
    // The system error code of the failure (host/win/SystemError.h), ERROR_SUCCESS while none.
    DWORD systemErrorCode() const;

    // The whole replacement in one call: `target` gets `bytes`. False (failure()) as above.
    bool replace(const std::string& target, std::string_view bytes);

  private:
    bool fail(const char* step, const std::string& path, int error);
    void closeWorkFile();

    std::string m_target;
    std::string m_workPath;
    int m_descriptor = -1;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    Failure m_failure;
};

// Removes the work files of the replacements not yet committed or abandoned, leaving every target
// as it was: for a program ended by a signal in the middle of a save, which would otherwise leave
// hidden work files behind. Safe to call from a signal handler (it only unlinks); the replacements
// themselves are not told, so the program is expected to end right after.
void removeLiveWorkFiles() noexcept;

// What stands in the way of replacing the file a name stands for, found before any work is done:
// the one answer to why a target cannot be written, for every caller that writes one.
struct ReplaceTarget
{
    enum class Problem
    {
        kNone,
        kUnresolvable,     // the name cannot be followed (a loop of links, a name too long, ...)
        kFolder,           // the name is a folder
        kNotRegularFile,   // a device, pipe or socket, which a rename would replace by a file
        kReadOnlyFile,     // a file this process may not write
        kFolderMissing,    // the folder to hold the file does not exist
        kFolderIsFile,     // the path runs through a file
        kFolderNotWritable // no file can be made in the folder
    };
    Problem problem = Problem::kNone;
    // The file to replace: an existing file with its links followed (so that a link stays a link
    // and what it points at gets the contents), else the name as given.
    std::string file;
    // The system error code of the problem (ERROR_SUCCESS for none): ERROR_ACCESS_DENIED for a
    // folder or special file, ERROR_PATH_NOT_FOUND for a missing folder or a path through a file,
    // else the system's code for what the check met.
    DWORD systemErrorCode = ERROR_SUCCESS;

    bool isWritable() const { return problem == Problem::kNone; }
    // The problem in words, as a message shows it after the target's name ("it is a folder");
    // empty for none.
    const char* text() const;
};
ReplaceTarget checkReplaceTarget(const std::string& path);

// Writes all of `bytes` to `descriptor`, going on after interruptions. False with errno set (EIO
// when the system accepts nothing without saying why).
bool writeAllBytes(int descriptor, std::string_view bytes);

// Writes the entries of the folder holding `path` through to the device, so that a rename or a
// new name there is durable. False (errno set) only when the device reports that it could not; a
// folder this process may not open, and file systems that cannot synchronise a folder, are left
// to the system.
bool syncFolderOf(const std::string& path);

// The folder of `path`: "." without a "/", "/" for a file at the root.
std::string folderOfPath(const std::string& path);
