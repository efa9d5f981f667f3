#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/AcDbXData.h"
#include "host/dxf/DxfTagReader.h"

// Writes groups in the manner of one existing file, so that what is spliced into it reads like
// the rest: in an ASCII file with its line ending and its group code padding (codes right-aligned
// in three columns, or not), in a binary file with its code width. Text goes out in the file's
// encoding: UTF-8 in releases that use it, else ASCII with \U+XXXX for every other character,
// which every release reads back.
class DxfTagWriter
{
  public:
    // The manner of the file `bytes` (read as `format`); `unicodeText` for a release 2007 or
    // later file.
    DxfTagWriter(std::string_view bytes, DxfTagReader::Format format, bool unicodeText);

    DxfTagWriter& text(int code, std::wstring_view value);
    // A value that is ASCII already (a type name, a handle, a brace).
    DxfTagWriter& word(int code, std::string_view value);
    DxfTagWriter& real(int code, double value);
    DxfTagWriter& integer(int code, std::int64_t value);
    DxfTagWriter& handle(int code, std::uint64_t value);
    // One binary group of at most kMaxChunk bytes.
    DxfTagWriter& chunk(int code, const std::vector<unsigned char>& bytes);
    // The groups of one application's extended data, starting with its 1001 group.
    DxfTagWriter& xdata(const AcDbXDataGroup& group);

    const std::string& bytes() const { return m_out; }
    std::string take() { return std::move(m_out); }

    static constexpr std::size_t kMaxChunk = 127;

    // Uppercase hexadecimal without leading zeros, as handles are written.
    static std::string hex(std::uint64_t value);

  private:
    void code(int code);
    void value(std::string_view bytes);
    void little(std::uint64_t value, int size);
    void chunks(const std::vector<unsigned char>& bytes);
    std::string encode(std::wstring_view text) const;

    bool m_binary = false;
    bool m_shortCodes = false;
    bool m_padded = true;
    bool m_unicode = false;
    std::string m_lineEnd = "\n";
    std::string m_out;
};
