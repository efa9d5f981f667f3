#pragma once
#include <memory>

#include "host/win/WinTypes.h"

class CGzipBlockWriter;
struct ZlibDeflate;

// Gzip data written straight into an open file while its text is produced, so that a compressed
// export never writes, reads back and replaces the plain text: one standard gzip member of the
// text handed to write(), deflated in blocks on as many threads as the process has processors
// (CGzipBlockWriter). zlib is loaded for the stream's lifetime as the compressor loads it (the
// module's folder first, then the system's).
class CGzipFileStream
{
  public:
    // A stream onto `file` (open for writing, at its start), zlib's default level or level 9
    // when `best`; null when zlib cannot be loaded or lacks a deflate function, for the caller
    // to write plain text and compress it afterwards as before.
    static std::unique_ptr<CGzipFileStream> open(HANDLE file, bool best);
    ~CGzipFileStream();
    CGzipFileStream(const CGzipFileStream&) = delete;
    CGzipFileStream& operator=(const CGzipFileStream&) = delete;

    // Appends plain text; false once writing to the file (or zlib) has failed.
    bool write(const char* data, std::size_t size);
    // Writes the end of the member; false when the member is not complete in the file.
    bool finish();
    // The system error code of the failure (ERROR_WRITE_FAULT for one of zlib's).
    DWORD errorCode() const;

  private:
    CGzipFileStream(HANDLE file, HMODULE library);

    HANDLE m_file;
    HMODULE m_library;
    std::unique_ptr<ZlibDeflate> m_zlib;
    std::unique_ptr<CGzipBlockWriter> m_writer;
    DWORD m_fileError = 0;
};
