#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Bytes on their way to a file, appended in pieces and taken out whole. A writer that emits
// hundreds of millions of short pieces spends more in a general string's checks than in copying;
// here an append is a capacity test and a copy, and a formatter may write in place through
// room() and commit().
//
// The buffer grows to hold whatever is appended; the owner decides when to take the bytes out
// (data(), size()) and clear() it. Not copyable.
class TextBuffer
{
  public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    const char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Forgets the bytes; the memory stays for the next ones.
    void clear() { m_size = 0; }

    void append(std::string_view text)
    {
        char* out = room(text.size());
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        m_size += text.size();
    }
    void append(std::size_t count, char c)
    {
        char* out = room(count);
        std::memset(out, c, count);
        m_size += count;
    }

    // Writable memory for at least `bytes` more bytes after the last; commit() the end of what
    // was written there (at most `bytes` past the returned pointer).
    char* room(std::size_t bytes)
    {
        if (m_capacity - m_size < bytes)
            grow(bytes);
        return m_data.get() + m_size;
    }
    void commit(const char* end) { m_size = static_cast<std::size_t>(end - m_data.get()); }

  private:
    void grow(std::size_t bytes)
    {
        std::size_t capacity = m_capacity < 4096 ? 4096 : m_capacity;
        while (capacity - m_size < bytes)
            capacity *= 2;
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
