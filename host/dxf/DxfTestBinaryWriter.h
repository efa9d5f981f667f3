/*
 * Assembles a binary DXF byte string in memory. The constructor puts down the sentinel, then every
 * call appends a group code and its value in call order and returns the writer, so that calls
 * chain. The caller picks a value type and integer size that suit the code.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/dxf/DxfBinaryScanner.h"

// Builds binary DXF bytes for the reader's tests, tag by tag.
class DxfTestBinaryWriter
{
  public:
    // One-byte group codes (with the 255 escape) as release 12 writes them, or two-byte codes.
    explicit DxfTestBinaryWriter(bool shortCodes) : m_shortCodes(shortCodes)
    {
        bytes = std::string(DxfBinaryScanner::kSentinel);
    }

    DxfTestBinaryWriter& text(int code, std::string_view value)
    {
        groupCode(code);
        bytes += value;
        bytes += '\0';
        return *this;
    }
    DxfTestBinaryWriter& real(int code, double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        groupCode(code);
        little(bits, 8);
        return *this;
    }
    DxfTestBinaryWriter& integer(int code, std::int64_t value, int size)
    {
        groupCode(code);
        little(static_cast<std::uint64_t>(value), size);
        return *this;
    }
    DxfTestBinaryWriter& chunk(int code, std::string_view data)
    {
        groupCode(code);
        // The length goes out as one byte, so `data` may hold at most 255 bytes.
        bytes += static_cast<char>(data.size());
        bytes += data;
        return *this;
    }
    DxfTestBinaryWriter& groupCode(int code)
    {
        // With one-byte codes, 255 and above take the escape: 1071 (0x42F) becomes FF 2F 04, while
        // 70 is the single byte 46.
        if (m_shortCodes && code < 255)
            bytes += static_cast<char>(code);
        else
        {
            if (m_shortCodes)
                bytes += '\xFF';
            little(static_cast<std::uint64_t>(code), 2);
        }
        return *this;
    }

    std::string bytes;

  private:
    void little(std::uint64_t value, int size)
    {
        // Lowest byte first; a negative value keeps its two's complement, so -2 in size 2 gives FE
        // FF.
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }

    bool m_shortCodes;
};
