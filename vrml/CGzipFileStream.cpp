/*
 * Turns plain text into gzip data in a file by joining a zlib loaded at run time, a block writer
 * that compresses, and a callback that writes each finished chunk to the handle. open() builds
 * that whole chain or returns null, after which write() and finish() only forward to the block
 * writer. A failing callback leaves the system error in m_fileError for errorCode() to report.
 */
#include "vrml/CGzipFileStream.h"

#include "host/win/DynamicLibrary.h"
#include "host/win/File.h"
#include "host/win/Processors.h"
#include "vrml/CGzipBlockWriter.h"
#include "vrml/CZlibCompressor.h"
#include "vrml/FileContent.h"
#include "vrml/GzipCompressor.h"
#include "vrml/ZlibDeflate.h"

std::unique_ptr<CGzipFileStream> CGzipFileStream::open(HANDLE file, bool best)
{
    const std::wstring folder = compressorLibraryFolder();
    HMODULE library = nullptr;
    if (!folder.empty())
        library = LoadLibraryW((folder + L"/" + CZlibCompressor::kLibraryName).c_str());
    if (library == nullptr)
        library = LoadLibraryW(CZlibCompressor::kLibraryName);
    if (library == nullptr)
        return nullptr;
    std::unique_ptr<CGzipFileStream> stream(new CGzipFileStream(file, library));
    // From here the stream owns the library, so this early return also frees it, through the
    // destructor.
    if (!stream->m_zlib->load(library))
        return nullptr;
    stream->m_writer = std::make_unique<CGzipBlockWriter>(
        *stream->m_zlib, best ? 9 : Z_DEFAULT_COMPRESSION, processorsForThisProcess(),
        [raw = stream.get()](const unsigned char* data, std::size_t size)
        {
            if (writeChunk(raw->m_file, reinterpret_cast<const char*>(data), size))
                return true;
            raw->m_fileError = GetLastError();
            return false;
        });
    return stream;
}

CGzipFileStream::CGzipFileStream(HANDLE file, HMODULE library)
    : m_file(file), m_library(library), m_zlib(std::make_unique<ZlibDeflate>())
{
}

// The file handle is not closed here; it stays the caller's.
CGzipFileStream::~CGzipFileStream()
{
    m_writer.reset(); // its threads end before the library goes
    FreeLibrary(m_library);
}

bool CGzipFileStream::write(const char* data, std::size_t size)
{
    return m_writer->write(data, size);
}

bool CGzipFileStream::finish()
{
    return m_writer->finish();
}

DWORD CGzipFileStream::errorCode() const
{
    return m_fileError != 0 ? m_fileError : static_cast<DWORD>(ERROR_WRITE_FAULT);
}
