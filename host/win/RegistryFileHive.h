#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/win/RegFileDocument.h"
#include "host/win/RegistryFileStore.h"
#include "host/win/WinTypes.h"

// The current user's hive as the registry functions see it: one registry file, read as a
// document and saved key by key. Problems with the file are reported on standard error, naming
// the file (and the line), each once per process.
class RegistryFileHive
{
  public:
    // The file at `path`; an empty path is a hive that is empty and cannot be saved.
    explicit RegistryFileHive(std::string path);

    const std::string& path() const { return m_store.path(); }

    // The file as it stands. A damaged file gives what could be read of it; a file that cannot be
    // read at all (too large, not a file, no permission) gives an empty hive.
    RegFileDocument load() const;

    // ERROR_SUCCESS when saves can succeed (the folder exists or was made, and it and the file
    // are writable); ERROR_ACCESS_DENIED otherwise.
    LONG checkWritable() const;

    // Saves the key `path` (created when missing) with `values` set in it. Under the lock, the
    // file is read again, so that what other processes saved meanwhile is kept, and only this
    // key's values change. A damaged file is kept aside before it is replaced by its readable
    // part; a file that cannot be read is never replaced.
    // ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_DISK_FULL or ERROR_CANTWRITE.
    LONG save(std::wstring_view path, const std::vector<RegFileNamedValue>& values) const;

  private:
    // The file a save starts from.
    struct SaveBase
    {
        RegFileDocument document; // the file, or its readable part when it is damaged
        std::string
            current; // the file's bytes when it is sound (an unchanged file is not rewritten)
        bool damaged = false; // the file must be kept aside before it is replaced
    };
    // False when the file must not be replaced (it cannot be read, or is not a file).
    bool readForSave(SaveBase& base) const;
    void report(const std::string& message) const;

    RegistryFileStore m_store;
};
