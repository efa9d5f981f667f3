/*
 * Turns the scene text put into it into gzip data and passes that to the sink below. Opening loads
 * zlib, takes over the lower sink and gives the block writer a callback that writes there. Text
 * then flows through put to the writer, and finish must end the gzip member before it finishes the
 * lower sink. A failure is recorded in this sink, and finish then abandons the lower one.
 */
#include "vrml/CGzipSceneSink.h"

#include "host/win/DynamicLibrary.h"
#include "host/win/Processors.h"
#include "vrml/CGzipBlockWriter.h"
#include "vrml/CZlibCompressor.h"
#include "vrml/GzipCompressor.h"
#include "vrml/ZlibDeflate.h"

namespace
{
HMODULE loadZlib()
{
    const std::wstring folder = compressorLibraryFolder();
    HMODULE library = nullptr;
    if (!folder.empty())
        library = LoadLibraryW((folder + L"/" + CZlibCompressor::kLibraryName).c_str());
    if (library == nullptr)
        library = LoadLibraryW(CZlibCompressor::kLibraryName);
    return library;
}
} // namespace

std::unique_ptr<CGzipSceneSink> CGzipSceneSink::open(std::unique_ptr<CSceneSink>& next, bool best)
{
    HMODULE library = loadZlib();
    if (library == nullptr)
        return nullptr;
    auto zlib = std::make_unique<ZlibDeflate>();
    if (!zlib->load(library))
    {
        FreeLibrary(library);
        return nullptr;
    }
    // Until here `next` is untouched, so a caller given null can still use it. From here the new
    // sink owns both it and the library.
    std::unique_ptr<CGzipSceneSink> sink(new CGzipSceneSink(std::move(next), library));
    sink->m_zlib = std::move(zlib);
    // The callback borrows the lower sink; m_next outlives the writer, which the destructor resets
    // first.
    CSceneSink* below = sink->m_next.get();
    sink->m_writer = std::make_unique<CGzipBlockWriter>(
        *sink->m_zlib, best ? 9 : Z_DEFAULT_COMPRESSION, processorsForThisProcess(),
        [below](const unsigned char* data, std::size_t size)
        {
            below->writeBytes(reinterpret_cast<const char*>(data), size);
            return !below->failed();
        });
    return sink;
}

CGzipSceneSink::CGzipSceneSink(std::unique_ptr<CSceneSink> next, HMODULE library)
    : m_next(std::move(next)), m_library(library)
{
}

CGzipSceneSink::~CGzipSceneSink()
{
    m_writer.reset(); // its threads end before the library goes
    m_zlib.reset();
    FreeLibrary(m_library);
}

bool CGzipSceneSink::put(const char* data, std::size_t size)
{
    if (m_writer->write(data, size))
        return true;
    fail(failureCode());
    return false;
}

bool CGzipSceneSink::finish()
{
    if (!failed() && !m_writer->finish())
        fail(failureCode());
    if (failed())
    {
        m_next->abandon();
        return false;
    }
    if (m_next->finish())
        return true;
    fail(m_next->errorCode());
    return false;
}

void CGzipSceneSink::abandon()
{
    m_next->abandon();
}

DWORD CGzipSceneSink::failureCode() const
{
    return m_next->failed() ? m_next->errorCode() : static_cast<DWORD>(ERROR_WRITE_FAULT);
}
