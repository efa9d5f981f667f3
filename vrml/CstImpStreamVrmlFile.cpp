// The writer's output file: creation beside the target, the buffers of the line writer,
// compression, and the replacement that puts a finished file into place.
#include "vrml/CstImpStreamVrmlFile.h"

#include <cstdint>
#include <string>
#include <utility>

#include "host/win/File.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"
#include "vrml/CGzipFileStream.h"
#include "vrml/ExportBreak.h"
#include "vrml/FileContent.h"
#include "vrml/GzipCompressor.h"

CstImpStreamVrmlFile::CstImpStreamVrmlFile(ErrorRecord recordError)
    : m_recordError(std::move(recordError))
{
}

CstImpStreamVrmlFile::~CstImpStreamVrmlFile() = default;

void CstImpStreamVrmlFile::writeBytes(const char* data, std::size_t size)
{
    // Without an open file the text goes nowhere, and that is no error.
    if (!m_replacement.isOpen())
        return;
    if (isExportBreakRequested())
    {
        // The user broke off the export: the file is discarded at close, as after a failed write.
        if (!m_writeFailed)
            m_recordError(ERROR_CANCELLED);
        m_writeFailed = true;
        return;
    }
    if (m_gzipStream != nullptr)
    {
        if (!m_gzipStream->write(data, size))
        {
            m_recordError(m_gzipStream->errorCode());
            m_writeFailed = true;
        }
        else
            m_bytesWritten += size;
    }
    else if (!::writeChunk(m_replacement.handle(), data, size))
    {
        // What did not reach the file is lost, as an unbuffered write of it would have been.
        m_recordError(GetLastError());
        m_writeFailed = true;
    }
    else
        m_bytesWritten += size;
}

bool CstImpStreamVrmlFile::open(const wchar_t* fileName)
{
    if (fileName == nullptr || *fileName == L'\0')
    {
        m_recordError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The target is examined before anything is written; the finished file replaces what an
    // existing link points at, and the link stays.
    const ReplaceTarget target = checkReplaceTarget(widePathBytes(fileName));
    if (!target.isWritable())
    {
        // The module has always recorded a missing folder as a file that cannot be found, and its
        // callers know that code.
        m_recordError(target.problem == ReplaceTarget::Problem::kFolderMissing
                          ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
                          : target.systemErrorCode);
        return false;
    }
    if (!m_replacement.begin(target.file))
    {
        m_recordError(m_replacement.systemErrorCode());
        return false;
    }
    m_fileName = fileName;
    m_bytesWritten = 0;
    m_writeFailed = false;
    return true;
}

bool CstImpStreamVrmlFile::deflateWhileWriting(bool best)
{
    if (m_replacement.isOpen() && m_bytesWritten == 0)
        m_gzipStream = CGzipFileStream::open(m_replacement.handle(), best);
    return m_gzipStream != nullptr;
}

bool CstImpStreamVrmlFile::compress(HANDLE file, bool best, DWORD& errorCode) const
{
    errorCode = 0;
    if (compressOpenFile(file, m_fileName.c_str(), best, errorCode))
        return true;
    if (errorCode == 0)
        errorCode = ERROR_GEN_FAILURE;
    return false;
}

void CstImpStreamVrmlFile::close(bool compressionFailed)
{
    if (!m_replacement.isOpen())
        return;
    bool keep = !m_writeFailed;
    if (m_gzipStream != nullptr)
    {
        if (keep && !m_gzipStream->finish())
        {
            m_recordError(m_gzipStream->errorCode());
            keep = false;
        }
        m_gzipStream.reset();
    }
    // The complete plain text is a readable file still; only a file the compressor left cut
    // short is dropped.
    else if (compressionFailed)
        keep = keep && plainTextIntact();
    // Flushed to the device, renamed over the target, the folder written through.
    if (keep && !m_replacement.commit())
        m_recordError(m_replacement.systemErrorCode());
    else if (!keep)
        m_replacement.abandon();
}

bool CstImpStreamVrmlFile::plainTextIntact()
{
    DWORD high = 0;
    const DWORD low = GetFileSize(m_replacement.handle(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != static_cast<DWORD>(ERROR_SUCCESS))
        return false;
    return (static_cast<std::uint64_t>(high) << 32 | low) == m_bytesWritten;
}
