#pragma once
#include <string>
#include <string_view>

#include "host/win/RegFileParser.h"

// The registry file on disk, and the file operations that keep it whole: reading with limits,
// a lock that every saving process takes, keeping a damaged file aside, and replacing the file
// through a temporary file beside it. Results are 0 or an errno value.
class RegistryFileStore
{
  public:
    // Files larger than this are not read: the hive is a few kilobytes, so such a file is not one.
    static constexpr size_t kMaxBytes = kRegFileMaxBytes;

    // $LUMORA_REGISTRY when set, else $XDG_CONFIG_HOME/lumora/registry.reg (an absolute
    // $XDG_CONFIG_HOME only), else $HOME/.config/lumora/registry.reg; empty when there is no home.
    static std::string pathFromEnvironment();

    // `path` may be a symbolic link: the file it points to is the one read and replaced.
    explicit RegistryFileStore(std::string path);

    const std::string& path() const { return m_path; }

    struct Contents
    {
        enum class State
        {
            kMissing,    // no file (nor folder): an empty hive
            kRead,       // `bytes` holds the file
            kTooLarge,   // larger than kMaxBytes: not read
            kNotRegular, // a folder, device or pipe: never read nor replaced
            kUnreadable, // could not be read (`error`): must not be replaced
        };
        State state = State::kMissing;
        std::string bytes;
        int error = 0;
    };
    Contents read() const;

    // Makes the file's folder (and missing parents, mode 0700) and checks that the folder and an
    // existing file may be written.
    int prepareFolder() const;

    // An exclusive lock on "<file>.lock" beside the file, held until destruction.
    class Lock
    {
      public:
        Lock() = default;
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        friend class RegistryFileStore;
        int m_fd = -1;
    };
    // Waits a bounded time for another process's save to end.
    int lock(Lock& lock) const;

    // Keeps the file as it is under "<file>.damaged" (".damaged.2", ... when that name is taken;
    // an earlier copy is never replaced) and tells the name chosen.
    int keepAside(std::string& keptAs) const;

    // Replaces the file by `bytes` through host/win/FileReplacement, keeping the old file's
    // permissions; the file is never seen half-written.
    int replace(std::string_view bytes) const;

  private:
    int keepAsideAs(const std::string& name) const;
    std::string folder() const;

    std::string m_path;   // as given, for messages
    std::string m_target; // the file itself, symbolic links resolved
};
