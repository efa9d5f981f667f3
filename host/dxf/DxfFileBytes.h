#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The bytes of a DXF file, read whole into memory. Tags point into them, and a writer copies
// their untouched ranges back, so they live as long as the drawing read from them.
//
// The file is read rather than mapped: a mapped file that another program truncates while it is
// open ends the process with SIGBUS.
class DxfFileBytes
{
  public:
    // Reads the file at `path`. On failure returns false with `error` set to a message naming
    // the file and the reason; the bytes are then empty.
    bool read(const std::string& path, std::string& error);

    // Holds a copy of `bytes` in place of what was read (a drawing given in memory, or the file as
    // it was written back). False, with the bytes unchanged, when memory runs out.
    bool assign(std::string_view bytes);

    // Frees the bytes; afterwards they are empty.
    void release()
    {
        m_data.reset();
        m_size = 0;
    }

    std::string_view bytes() const { return {m_data.get(), m_size}; }

  private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};
