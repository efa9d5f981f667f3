#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "host/win/FileReplacement.h"
#include "host/win/WinTypes.h"
#include "vrml/CVrmlLineWriter.h"

class CGzipFileStream;

// The scene writer's output file, the one holder of its handle. It is created beside the target
// under a temporary name (host/win/FileReplacement.h), open for reading and writing (the compressor
// reads the text back through the same handle) and for others to read, and renamed into place when
// it is closed without error: a failed export never leaves a half-written file where the user's
// file was (an existing file keeps its former content). When only the compression failed, the
// complete plain text is kept. A compressed file is deflated as it is written when zlib can
// (CGzipFileStream), and compressed in place at the end otherwise.
//
// As the line writer's sink it writes the buffers it is handed; without an open file they go
// nowhere, and that is no error. Every failure (creating, writing, closing, renaming) is handed to
// the error record given at construction with the system's code, and writing goes on.
class CstImpStreamVrmlFile final : public CVrmlLineWriter::Sink
{
  public:
    using ErrorRecord = std::function<void(DWORD code)>;

    explicit CstImpStreamVrmlFile(ErrorRecord recordError);
    // A file still open is discarded (the replacement removes its work file); its owner closes it
    // first to keep it.
    ~CstImpStreamVrmlFile();
    CstImpStreamVrmlFile(const CstImpStreamVrmlFile&) = delete;
    CstImpStreamVrmlFile& operator=(const CstImpStreamVrmlFile&) = delete;

    // Creates the file that will replace `fileName` (a link is followed, so that the link stays).
    // False, with the code recorded, for an empty name, a missing folder, a folder of that name, a
    // file that may not be written, a device or a pipe. Call it with no file open.
    bool open(const wchar_t* fileName);
    bool isOpen() const { return m_replacement.isOpen(); }
    // The open file, or INVALID_HANDLE_VALUE.
    HANDLE handle() { return m_replacement.handle(); }
    // A write to the file failed since it was opened.
    bool writeFailed() const { return m_writeFailed; }

    void writeBytes(const char* data, std::size_t size) override;

    // Deflates the text into the file as it is written (best compression when `best`), when zlib
    // can; call it right after open(). False when it cannot: the plain text is written, for
    // compress() at the end.
    bool deflateWhileWriting(bool best);
    bool isDeflating() const { return m_gzipStream != nullptr; }

    // Compresses the open file in place (best compression when `best`); false, with the code in
    // `errorCode`, when it fails.
    bool compress(HANDLE file, bool best, DWORD& errorCode) const;
    // Ends the deflated text, closes the file and puts it into place, unless a write failed, the
    // deflated text could not be ended, or compress() failed and left the plain text cut short
    // (then it is deleted). Nothing without an open file.
    void close(bool compressionFailed);

  private:
    bool plainTextIntact();

    ErrorRecord m_recordError;
    FileReplacement m_replacement; // the work file beside the target, and its rename
    std::wstring m_fileName;
    std::unique_ptr<CGzipFileStream> m_gzipStream; // the text goes through it when deflating
    unsigned long long m_bytesWritten = 0;
    bool m_writeFailed = false;
};
