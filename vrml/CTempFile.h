#pragma once
#include <string>

// A temporary file that exists as long as the object: a new, empty file with a unique name
// starting with "tmp" in the user's temporary folder ($TMPDIR, else /tmp), readable and writable
// by the user alone. The destructor deletes it, unless keep() was called.
class CTempFile
{
public:
    CTempFile();
    virtual ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // The file's full path in the platform's encoding; empty when no file could be created.
    const std::string& path() const { return m_path; }
    // The errno of the failed creation; 0 when the file exists.
    int creationError() const { return m_creationError; }
    // The file outlives the object (it holds data that must not be lost).
    void keep() { m_keep = true; }

private:
    std::string m_path;
    int m_creationError = 0;
    bool m_keep = false;
};
