/*
 * Loads a registry file as a document and saves one key at a time into it, turning file errors
 * into registry status codes and messages on standard error. Loading is lenient: whatever is wrong
 * with the file, the caller gets a document, if need be an empty one. Saving is strict, since it
 * replaces the file: it checks the folder, takes the lock, reads the file again, builds the new
 * text, sets a damaged file aside and only then replaces it. A failure at any step returns before
 * the replacement.
 */
#include "host/win/RegistryFileHive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "host/win/Registry.h"

namespace
{
LONG errorFromErrno(int error)
{
    switch (error)
    {
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case EISDIR:
    case ENOENT:
    case EEXIST:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_CANTWRITE;
    }
}

// Needs a document with at least one fault, since firstFault() is dereferenced unchecked; both
// callers test isDamaged() first.
std::string describeFault(const std::string& path, const RegFileDocument& document)
{
    const RegFileFault& first = *document.firstFault();
    std::string message = path + ":" + std::to_string(first.line) + ": " + first.what;
    message += "; the rest of the file is used";
    if (document.faultCount() > 1)
        message += " (" + std::to_string(document.faultCount()) + " faults in all)";
    return message;
}

std::string describeUnusable(const RegistryFileStore::Contents& contents)
{
    using State = RegistryFileStore::Contents::State;
    switch (contents.state)
    {
    case State::kTooLarge:
        return "larger than " + std::to_string(RegistryFileStore::kMaxBytes >> 20) +
               " MiB, not read";
    case State::kNotRegular:
        return "not a regular file, not read";
    default:
        return std::string("cannot be read (") + std::strerror(contents.error) + ")";
    }
}
} // namespace

RegistryFileHive::RegistryFileHive(std::string path) : m_store(std::move(path)) {}

void RegistryFileHive::report(const std::string& message) const
{
    // The same file is read at every key opened: say each thing once.
    static std::set<std::string> reported;
    // The whole message is the key, so a fault that moves to another line is reported again. The
    // set is shared by all hives of the process and has no lock of its own; calls from
    // Registry.cpp come under that file's mutex.
    if (reported.insert(message).second)
        std::fprintf(stderr, "lumora: %s\n", message.c_str());
}

RegFileDocument RegistryFileHive::load() const
{
    if (path().empty())
        return RegFileDocument();
    RegistryFileStore::Contents contents = m_store.read();
    using State = RegistryFileStore::Contents::State;
    // A missing file is an ordinary empty hive and is not reported, unlike the states below.
    if (contents.state == State::kMissing)
        return RegFileDocument();
    if (contents.state != State::kRead)
    {
        report(path() + ": " + describeUnusable(contents));
        return RegFileDocument();
    }
    RegFileDocument document(std::move(contents.bytes));
    if (document.isDamaged())
        report(describeFault(path(), document));
    return document;
}

LONG RegistryFileHive::checkWritable() const
{
    if (path().empty())
    {
        report("no home folder and no LUMORA_REGISTRY: the settings cannot be saved");
        return ERROR_ACCESS_DENIED;
    }
    // Whatever the errno, the result is ERROR_ACCESS_DENIED; the exact cause appears only in the
    // message.
    if (const int error = m_store.prepareFolder())
    {
        report(path() + ": cannot be written (" + std::strerror(error) + ")");
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

bool RegistryFileHive::readForSave(SaveBase& base) const
{
    using State = RegistryFileStore::Contents::State;
    RegistryFileStore::Contents contents = m_store.read();
    // `base` keeps its defaults, an empty document that is not damaged, so the save goes on and
    // creates the file.
    if (contents.state == State::kMissing)
        return true;
    if (contents.state == State::kUnreadable || contents.state == State::kNotRegular)
    {
        report(path() + ": " + describeUnusable(contents) + "; not saved, so as not to lose it");
        return false;
    }
    // Of the states left, only kRead counts as sound. A file over the size limit is treated as
    // damaged with an empty document, so it is kept aside and the new file starts from nothing.
    base.damaged = contents.state != State::kRead;
    if (!base.damaged)
    {
        // The bytes are copied here because a sound file's text is still needed in `current` for
        // the comparison in save().
        base.document = RegFileDocument(contents.bytes);
        base.damaged = base.document.isDamaged();
        if (!base.damaged)
            base.current = std::move(contents.bytes);
    }
    if (base.damaged)
    {
        // Only a file that was read has a fault to describe.
        if (contents.state == State::kRead)
            report(describeFault(path(), base.document));
        base.document = RegFileDocument(base.document.repaired());
    }
    return true;
}

LONG RegistryFileHive::save(std::wstring_view path,
                            const std::vector<RegFileNamedValue>& values) const
{
    if (const LONG status = checkWritable(); status != ERROR_SUCCESS)
        return status;
    // Lives until the function returns, so reading, merging and replacing happen under one lock.
    // If the file were read before locking, a save by another process in between would be
    // overwritten.
    RegistryFileStore::Lock lock;
    if (const int error = m_store.lock(lock))
    {
        report(this->path() + ": cannot lock (" + std::strerror(error) + "); not saved");
        return ERROR_CANTWRITE;
    }
    SaveBase base;
    if (!readForSave(base))
        return ERROR_ACCESS_DENIED;
    const std::string updated = base.document.withValues(path, values);
    // `current` is also empty when the file is missing, so an empty one does not show that the
    // file already holds the result. A damaged file is rewritten in any case.
    if (!base.damaged && !base.current.empty() && updated == base.current)
        return ERROR_SUCCESS;
    // A file too large to be read back would lose every value at the next start.
    if (updated.size() > RegistryFileStore::kMaxBytes)
    {
        report(this->path() + ": would grow beyond " +
               std::to_string(RegistryFileStore::kMaxBytes >> 20) + " MiB; not saved");
        return ERROR_CANTWRITE;
    }
    // Done after the size check, so that a save refused for its size leaves the damaged file in
    // its place. If keeping it aside fails, the save stops, because replacing it would destroy the
    // only copy.
    if (base.damaged)
    {
        std::string keptAs;
        if (const int error = m_store.keepAside(keptAs))
        {
            report(this->path() + ": damaged, and it cannot be kept aside (" +
                   std::strerror(error) + "); not saved");
            return ERROR_ACCESS_DENIED;
        }
        report(this->path() + ": damaged file kept as " + keptAs);
    }
    if (const int error = m_store.replace(updated))
    {
        report(this->path() + ": cannot be saved (" + std::strerror(error) + ")");
        // The cause matters to the caller here: ENOSPC, for example, becomes ERROR_DISK_FULL. On
        // any failure flushPending in Registry.cpp keeps the values pending.
        return errorFromErrno(error);
    }
    return ERROR_SUCCESS;
}
