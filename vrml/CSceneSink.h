#pragma once
#include <cstddef>
#include <string>

#include "host/win/WinTypes.h"
#include "vrml/CVrmlLineWriter.h"

// Where the bytes of one scene file go, chosen when the writer opens its output: a file that
// replaces its target when finished (CFileSceneSink), gzip data onto another sink
// (CGzipSceneSink), the process's standard output, or memory. The line writer hands it full
// buffers in order; finish() ends the output when the scene is complete, abandon() drops it when
// the export failed.
//
// The first failure is kept (errorCode(), a system error code as GetLastError gives it); the
// bytes handed on after it are dropped, and finish() then reports the failure. A break of the
// export asked by the user (vrml/ExportBreak.h) counts as a failure (ERROR_CANCELLED) at the next
// bytes.
class CSceneSink : public CVrmlLineWriter::Sink
{
  public:
    CSceneSink() = default;
    virtual ~CSceneSink();
    CSceneSink(const CSceneSink&) = delete;
    CSceneSink& operator=(const CSceneSink&) = delete;

    void writeBytes(const char* data, std::size_t size) final;

    // Ends the output: what was written is complete where it goes (a file in its target's place).
    // False, with errorCode(), when it is not; a sink that can take its bytes back then does.
    // Nothing may be written afterwards.
    virtual bool finish() = 0;
    // Takes back what was written where that can be undone (a file's work file); the output
    // then never appears. Nothing for sinks whose bytes are gone (standard output).
    virtual void abandon() {}

    bool failed() const { return m_errorCode != 0; }
    DWORD errorCode() const { return m_errorCode; }
    // The plain bytes accepted so far.
    unsigned long long bytesWritten() const { return m_bytesWritten; }
    // The bytes that reached the output itself (for a gzip sink, the compressed bytes).
    virtual unsigned long long outputBytes() const { return m_bytesWritten; }

  protected:
    // Takes `size` bytes; false, with fail() called, when they could not be written.
    virtual bool put(const char* data, std::size_t size) = 0;
    // Records a failure (the first one counts); a code of 0 counts as ERROR_WRITE_FAULT.
    void fail(DWORD code);

  private:
    DWORD m_errorCode = 0;
    unsigned long long m_bytesWritten = 0;
};

// The bytes appended to a string of the caller's, which must outlive the sink: for tests, and for
// callers that want the scene's text without a file.
class CMemorySceneSink final : public CSceneSink
{
  public:
    explicit CMemorySceneSink(std::string& bytes) : m_bytes(bytes) {}
    bool finish() override { return !failed(); }

  protected:
    bool put(const char* data, std::size_t size) override;

  private:
    std::string& m_bytes;
};

// The bytes written to the process's standard output (descriptor 1) as they come, for a pipe:
// nothing is held back and nothing can be taken back.
class CStandardOutputSceneSink final : public CSceneSink
{
  public:
    bool finish() override { return !failed(); }

  protected:
    bool put(const char* data, std::size_t size) override;
};
