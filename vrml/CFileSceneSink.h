#pragma once
#include <memory>
#include <string>

#include "host/win/FileReplacement.h"
#include "host/win/WinTypes.h"
#include "vrml/CSceneSink.h"

// A scene file that replaces its target only when complete (host/win/FileReplacement.h): the
// bytes go to a hidden work file beside the target, open for reading and writing (the compressor
// reads the text back through the same handle), and finish() renames it into place. A failed or
// abandoned export never leaves a half-written file where the user's file was; an existing file
// keeps its former content.
class CFileSceneSink final : public CSceneSink
{
  public:
    // The sink that will replace `fileName` (a link is followed, so that the link stays). Null,
    // with the system's code in `errorCode`, for an empty name, a missing folder
    // (ERROR_FILE_NOT_FOUND, as the module has always reported it), a folder of that name, a file
    // that may not be written, a device or a pipe.
    static std::unique_ptr<CFileSceneSink> open(const wchar_t* fileName, DWORD& errorCode);
    // An open work file is removed.
    ~CFileSceneSink() override;

    // The work file, for the compressor that rewrites it in place before finish().
    HANDLE handle() { return m_replacement.handle(); }
    const std::wstring& fileName() const { return m_fileName; }
    // Whether the work file holds every byte written: after a compression in place that failed,
    // the plain text is kept only when it is intact.
    bool holdsAllBytes();

    // Flushes the work file to the device and renames it over the target, unless a write failed
    // (then the work file goes and the target stays).
    bool finish() override;
    void abandon() override { m_replacement.abandon(); }

  protected:
    bool put(const char* data, std::size_t size) override;

  private:
    explicit CFileSceneSink(const wchar_t* fileName) : m_fileName(fileName) {}

    std::wstring m_fileName;
    FileReplacement m_replacement;
};
