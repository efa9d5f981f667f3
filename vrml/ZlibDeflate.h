#pragma once
#include <zlib.h>

#include "host/win/WinTypes.h"

// The raw deflate and checksum functions of a zlib library loaded at run time (the header gives
// only the types and constants; nothing is linked). The block compressor needs them all.
struct ZlibDeflate
{
    using DeflateInit2 = int (*)(z_streamp stream, int level, int method, int windowBits,
                                 int memLevel, int strategy, const char* version, int streamSize);
    using DeflateSetDictionary = int (*)(z_streamp stream, const Bytef* dictionary, uInt length);
    using Deflate = int (*)(z_streamp stream, int flush);
    using DeflateReset = int (*)(z_streamp stream);
    using DeflateEnd = int (*)(z_streamp stream);
    using Crc32 = uLong (*)(uLong crc, const Bytef* data, uInt length);
    using Crc32Combine = uLong (*)(uLong first, uLong second, z_off_t secondLength);

    DeflateInit2 initRaw = nullptr;
    DeflateSetDictionary setDictionary = nullptr;
    Deflate compress = nullptr;
    DeflateReset reset = nullptr;
    DeflateEnd end = nullptr;
    Crc32 checksum = nullptr;
    Crc32Combine combineChecksums = nullptr;

    // Looks every function up in `library`; true when all were found.
    bool load(HMODULE library);
    bool isComplete() const;
};
