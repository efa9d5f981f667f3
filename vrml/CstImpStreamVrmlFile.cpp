// The writer's output file: buffered text, creation beside the target, compression, and the
// rename that puts a finished file into place.
#include "vrml/CstImpStreamVrml.h"

#include <cstdint>
#include <string>

#include "host/win/File.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CGzipFileStream.h"
#include "vrml/FileContent.h"
#include "vrml/GzipCompressor.h"

void CstImpStreamVrml::writeOutput(const char* data, std::size_t size)
{
    // Without an open file the text goes nowhere, and that is no error.
    if (m_outputHandle == INVALID_HANDLE_VALUE)
        return;
    if (m_gzipStream != nullptr)
    {
        if (!m_gzipStream->write(data, size))
        {
            recordError(m_gzipStream->errorCode());
            m_writeFailed = true;
        }
        else
            m_bytesWritten += size;
    }
    else if (!::writeChunk(m_outputHandle, data, size))
    {
        // What did not reach the file is lost, as an unbuffered write of it would have been.
        recordError(GetLastError());
        m_writeFailed = true;
    }
    else
        m_bytesWritten += size;
}

void CstImpStreamVrml::flushOutput() { out().flush(); }

bool CstImpStreamVrml::openFile(const wchar_t* fileName)
{
    closeFile();
    if (fileName == nullptr || *fileName == L'\0')
    {
        recordError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The target is examined before anything is written; the finished file replaces what an
    // existing link points at, and the link stays.
    const ReplaceTarget target = checkReplaceTarget(wideToUtf8(fileName));
    if (!target.isWritable())
    {
        // The module has always recorded a missing folder as a file that cannot be found, and its
        // callers know that code.
        recordError(target.problem == ReplaceTarget::Problem::kFolderMissing
                        ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
                        : target.systemErrorCode);
        return false;
    }
    if (!m_replacement.begin(target.file))
    {
        recordError(m_replacement.systemErrorCode());
        return false;
    }
    const HANDLE file = m_replacement.handle();
    m_outputHandle = file;
    m_fileName = fileName;
    out().clear();
    m_bytesWritten = 0;
    m_writeFailed = false;
    takeSettings();
    // A compressed export is deflated as it is written; without a zlib that can, the plain text
    // is written and compressed at the end.
    if (m_settings.compression != LumoraPreferences::kNoCompression)
        m_gzipStream = CGzipFileStream::open(
            file, m_settings.compression == LumoraPreferences::kGzipBestCompression);
    return true;
}

bool CstImpStreamVrml::compressFile(HANDLE file, bool best)
{
    m_compressionError = 0;
    if (compressOpenFile(file, m_fileName.c_str(), best, m_compressionError))
        return true;
    if (m_compressionError == 0)
        m_compressionError = ERROR_GEN_FAILURE;
    return false;
}

void CstImpStreamVrml::closeFile()
{
    if (m_outputHandle != INVALID_HANDLE_VALUE)
    {
        flushOutput();
        bool keep = !m_writeFailed;
        const int compression = m_settings.compression;
        if (m_gzipStream != nullptr)
        {
            if (keep && !m_gzipStream->finish())
            {
                recordError(m_gzipStream->errorCode());
                keep = false;
            }
            m_gzipStream.reset();
        }
        else if (keep && compression != LumoraPreferences::kNoCompression &&
            !compressFile(m_outputHandle, compression == LumoraPreferences::kGzipBestCompression))
        {
            recordError(m_compressionError);
            // The complete plain text is a readable file still; only a file the compressor left
            // cut short is dropped.
            keep = plainTextIntact();
        }
        m_outputHandle = INVALID_HANDLE_VALUE;
        // Flushed to the device, renamed over the target, the folder written through.
        if (keep && !m_replacement.commit())
            recordError(m_replacement.systemErrorCode());
        else if (!keep)
            discardFile();
        out().clear();
    }
    m_definedMaterials.clear();
    m_isMaterialDefined.clear();
}

bool CstImpStreamVrml::plainTextIntact() const
{
    DWORD high = 0;
    const DWORD low = GetFileSize(m_outputHandle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != static_cast<DWORD>(ERROR_SUCCESS))
        return false;
    return (static_cast<std::uint64_t>(high) << 32 | low) == m_bytesWritten;
}

void CstImpStreamVrml::discardFile() { m_replacement.abandon(); }
