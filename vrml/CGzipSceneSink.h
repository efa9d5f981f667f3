#pragma once
#include <memory>

#include "host/win/WinTypes.h"
#include "vrml/CSceneSink.h"

class CGzipBlockWriter;
struct ZlibDeflate;

// Gzip data of the scene's text, handed on to another sink while the text is produced: one
// standard gzip member, deflated in blocks on as many threads as the process has processors
// (CGzipBlockWriter). A compressed export thus never writes, reads back and replaces the plain
// text. zlib is loaded for the sink's lifetime as the compressor loads it (the module's folder
// first, then the system's).
class CGzipSceneSink final : public CSceneSink
{
  public:
    // Deflates into `next` at zlib's default level, or level 9 when `best`. Null when zlib cannot
    // be loaded or lacks a deflate function; `next` is then handed back untouched.
    static std::unique_ptr<CGzipSceneSink> open(std::unique_ptr<CSceneSink>& next, bool best);
    ~CGzipSceneSink() override;

    // Writes the end of the member, then finishes the sink below; false when the member is not
    // complete there (the sink below is then abandoned).
    bool finish() override;
    void abandon() override;
    unsigned long long outputBytes() const override { return m_next->outputBytes(); }

  protected:
    bool put(const char* data, std::size_t size) override;

  private:
    CGzipSceneSink(std::unique_ptr<CSceneSink> next, HMODULE library);
    // The failure of the sink below, or ERROR_WRITE_FAULT for one of zlib's.
    DWORD failureCode() const;

    std::unique_ptr<CSceneSink> m_next;
    HMODULE m_library;
    std::unique_ptr<ZlibDeflate> m_zlib;
    std::unique_ptr<CGzipBlockWriter> m_writer;
};
