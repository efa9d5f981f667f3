#include "vrml/CTempFile.h"

#include "host/win/File.h"
#include "vrml/SystemErrorCode.h"

CTempFile::CTempFile()
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
    {
        m_creationError = length == 0 ? GetLastError() : static_cast<DWORD>(ERROR_BUFFER_OVERFLOW);
        return;
    }
    // The system creates the file exclusively with owner-only rights, so no other user can have
    // put a file or a link of that name there first, nor read what is written into it.
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder, L"tmp", 0, name) == 0)
    {
        m_creationError = fileCreationErrorCode(folder);
        return;
    }
    m_path = name;
}

CTempFile::~CTempFile()
{
    if (!m_path.empty() && !m_keep)
        DeleteFileW(m_path.c_str());
}
