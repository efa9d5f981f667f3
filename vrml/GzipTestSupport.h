#pragma once
// For tests of compressed output (the test links zlib; the module loads it at run time).
#include <optional>
#include <string>
#include <zlib.h>

// The text of one complete gzip member that fills `data` exactly; nothing for anything else
// (plain text, a cut member, trailing bytes).
inline std::optional<std::string> gunzip(const std::string& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string text;
    char buffer[65536];
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof buffer - stream.avail_out);
    }
    const bool complete = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return complete ? std::optional<std::string>(text) : std::nullopt;
}
