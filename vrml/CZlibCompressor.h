#pragma once
#include <string>

#include "host/win/DynamicLibrary.h"
#include "host/win/WinTypes.h"
#include "vrml/ZlibDeflate.h"

// Compresses an open file in place into gzip data with the zlib library, which is loaded at run
// time by the constructor and released by the destructor. One compressor serves one file.
class CZlibCompressor
{
  public:
    // The library's file name on this platform.
    static constexpr const wchar_t* kLibraryName = L"libz.so.1";

    // Loads kLibraryName from `folder` (empty: no folder) and, when it is not there and
    // `searchSystem` is true, from where the system keeps its libraries. The first library that
    // loads is used; it must export gzopen, gzwrite and gzclose.
    explicit CZlibCompressor(const std::wstring& folder, bool searchSystem = true);
    virtual ~CZlibCompressor();
    CZlibCompressor(const CZlibCompressor&) = delete;
    CZlibCompressor& operator=(const CZlibCompressor&) = delete;

    // The library is loaded and has all three functions.
    bool isReady() const { return m_ready; }

    // Replaces the content of `target` (a file handle open for reading and writing, holding the
    // complete plain text) by its gzip data: zlib's default level, or level 9 when `best`. When
    // the library has its deflate functions too (every zlib does), the text is deflated in blocks
    // on as many threads as the process has processors (CGzipBlockWriter), else through gzwrite;
    // either way the file is one gzip member of the same text. The
    // data is first compressed completely into a temporary file, beside a copy of the plain
    // text, and only then written over the target, so that a failure at any step leaves the
    // target's text as it was (see replaceFileContent). True on success, the target positioned
    // at its end.
    // On false, `errorCode` is the system error code of the first failure: ERROR_MOD_NOT_FOUND
    // or ERROR_PROC_NOT_FOUND when not ready. `targetName` (may be null) names the target in the
    // one message this writes (to the standard error stream): where the plain text was kept when
    // the target could be neither replaced nor restored. No temporary file is left otherwise.
    bool compress(HANDLE target, bool best, DWORD& errorCode,
                  const wchar_t* targetName = nullptr) const;

  private:
    using GzOpen = void* (*)(const char* path, const char* mode);
    using GzClose = int (*)(void* stream);
    using GzWrite = int (*)(void* stream, const void* data, unsigned length);

    void loadFunctions();
    bool compressIntoFile(HANDLE target, const std::wstring& gzipPath, HANDLE plainCopy, bool best,
                          DWORD& errorCode) const;
    bool compressInBlocks(HANDLE target, const std::wstring& gzipPath, HANDLE plainCopy, bool best,
                          DWORD& errorCode) const;

    GzOpen m_gzopen = nullptr;
    GzClose m_gzclose = nullptr;
    GzWrite m_gzwrite = nullptr;
    ZlibDeflate m_deflate;
    HMODULE m_library = nullptr;
    bool m_ready = false;
    DWORD m_loadError = ERROR_MOD_NOT_FOUND;
};
