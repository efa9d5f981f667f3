#pragma once
#include <string>

#include "host/win/WinTypes.h"

// A temporary file that exists as long as the object: a new, empty file with a unique name
// starting with "tmp" in the user's temporary folder (GetTempPathW: $TMPDIR, else /tmp), created
// exclusively and readable and writable by the user alone (GetTempFileNameW). The destructor
// deletes it, unless keep() was called.
class CTempFile
{
  public:
    CTempFile();
    virtual ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // The file's full path; empty when no file could be created.
    const std::wstring& path() const { return m_path; }
    // The system error code of the failed creation (vrml/SystemErrorCode.h); ERROR_SUCCESS when
    // the file exists.
    DWORD creationError() const { return m_creationError; }
    // The file outlives the object (it holds data that must not be lost).
    void keep() { m_keep = true; }

  private:
    std::wstring m_path;
    DWORD m_creationError = ERROR_SUCCESS;
    bool m_keep = false;
};
