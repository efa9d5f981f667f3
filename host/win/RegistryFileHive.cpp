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

std::string describeFault(const std::string& path, const RegFileDocument& document)
{
    const RegFileFault& first = document.faults().front();
    std::string message = path + ":" + std::to_string(first.line) + ": " + first.what;
    message += "; the rest of the file is used";
    if (document.faults().size() > 1)
        message += " (" + std::to_string(document.faults().size()) + " faults in all)";
    return message;
}

std::string describeUnusable(const RegistryFileStore::Contents& contents)
{
    using State = RegistryFileStore::Contents::State;
    switch (contents.state)
    {
    case State::kTooLarge:
        return "larger than " + std::to_string(RegistryFileStore::kMaxBytes >> 20) + " MiB, not read";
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
    if (reported.insert(message).second)
        std::fprintf(stderr, "lumora: %s\n", message.c_str());
}

RegFileDocument RegistryFileHive::load() const
{
    if (path().empty())
        return RegFileDocument();
    const RegistryFileStore::Contents contents = m_store.read();
    using State = RegistryFileStore::Contents::State;
    if (contents.state == State::kMissing)
        return RegFileDocument();
    if (contents.state != State::kRead)
    {
        report(path() + ": " + describeUnusable(contents));
        return RegFileDocument();
    }
    RegFileDocument document(contents.bytes);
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
    if (const int error = m_store.prepareFolder())
    {
        report(path() + ": cannot be written (" + std::strerror(error) + ")");
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

bool RegistryFileHive::readForSave(RegFileDocument& document, std::string& current) const
{
    using State = RegistryFileStore::Contents::State;
    const RegistryFileStore::Contents contents = m_store.read();
    if (contents.state == State::kMissing)
        return true;
    if (contents.state == State::kUnreadable || contents.state == State::kNotRegular)
    {
        report(path() + ": " + describeUnusable(contents) + "; not saved, so as not to lose it");
        return false;
    }
    document = RegFileDocument(contents.bytes);
    if (contents.state == State::kRead && !document.isDamaged())
    {
        current = contents.bytes;
        return true;
    }
    if (contents.state == State::kRead)
        report(describeFault(path(), document));
    std::string keptAs;
    if (const int error = m_store.keepAside(keptAs))
    {
        report(path() + ": damaged, and it cannot be kept aside (" + std::strerror(error) + "); not saved");
        return false;
    }
    report(path() + ": damaged file kept as " + keptAs);
    document = RegFileDocument(document.repaired());
    return true;
}

LONG RegistryFileHive::save(std::wstring_view path, const std::vector<RegFileNamedValue>& values) const
{
    if (const LONG status = checkWritable(); status != ERROR_SUCCESS)
        return status;
    RegistryFileStore::Lock lock;
    if (const int error = m_store.lock(lock))
    {
        report(this->path() + ": cannot lock (" + std::strerror(error) + "); not saved");
        return ERROR_CANTWRITE;
    }
    RegFileDocument document;
    std::string current;
    if (!readForSave(document, current))
        return ERROR_ACCESS_DENIED;
    const std::string updated = document.withValues(path, values);
    if (!current.empty() && updated == current)
        return ERROR_SUCCESS;
    if (const int error = m_store.replace(updated))
    {
        report(this->path() + ": cannot be saved (" + std::strerror(error) + ")");
        return errorFromErrno(error);
    }
    return ERROR_SUCCESS;
}
