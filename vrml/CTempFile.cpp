#include "vrml/CTempFile.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace
{
std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}
} // namespace

CTempFile::CTempFile()
{
    // mkstemp creates the file exclusively with owner-only rights, so no other user can have put
    // a file or a link of that name there first, nor read what is written into it.
    std::string pattern = temporaryFolder() + "tmpXXXXXX";
    const int file = ::mkstemp(pattern.data());
    if (file < 0)
    {
        m_creationError = errno;
        return;
    }
    ::close(file);
    m_path = pattern;
}

CTempFile::~CTempFile()
{
    if (!m_path.empty() && !m_keep)
        ::unlink(m_path.c_str());
}
