#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vrml/ZlibDeflate.h"

// Writes one standard gzip member (RFC 1952) of the bytes handed to it, compressed on several
// threads: the data are cut into blocks of kBlockSize bytes, each block is deflated on its own
// with the 32 KiB before it as its dictionary and ends byte-aligned (a sync flush), and the
// blocks' checksums are combined. The pieces are handed to `sink` in order, on the calling
// thread, so the member is what one deflate stream over the whole text would decode to; any
// gunzip or zlib reads it back to exactly the bytes given. With one thread nothing is started and
// every block is deflated on the calling thread.
//
// `level` is zlib's (Z_DEFAULT_COMPRESSION, or 0 to 9). `sink` takes the gzip bytes and returns
// false on failure, which ends the writing: write and finish return false from then on.
class CGzipBlockWriter
{
  public:
    using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;

    // Blocks of this size keep every thread busy on large files while the blocks in flight (two
    // per thread, with their output) take a few megabytes; the dictionary keeps the loss against
    // one stream to a few bytes per block.
    static constexpr std::size_t kBlockSize = 256 * 1024;
    static constexpr std::size_t kDictionarySize = 32 * 1024;
    // More threads than this are not started: the disk, not the deflating, sets the pace long
    // before, and every thread holds blocks in flight.
    static constexpr unsigned kMaxThreads = 32;

    CGzipBlockWriter(const ZlibDeflate& zlib, int level, unsigned threads, Sink sink);
    ~CGzipBlockWriter();
    CGzipBlockWriter(const CGzipBlockWriter&) = delete;
    CGzipBlockWriter& operator=(const CGzipBlockWriter&) = delete;

    // Appends `size` bytes of plain text.
    bool write(const char* data, std::size_t size);
    // Deflates what is left, writes the end of the member (final block, checksum and length).
    // Nothing may be written after it.
    bool finish();

  private:
    struct Block;
    class Deflater;

    void submit();
    bool emitFront();
    bool emit(Block& block);
    void work();
    bool writeHeader();

    const ZlibDeflate& m_zlib;
    const int m_level;
    Sink m_sink;
    bool m_ok = true;
    bool m_headerWritten = false;
    uLong m_crc = 0;
    unsigned long long m_length = 0;
    std::vector<unsigned char> m_filling;    // the block being filled
    std::vector<unsigned char> m_dictionary; // the last kDictionarySize bytes before it
    std::unique_ptr<Deflater> m_ownDeflater; // for a writer without threads

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<std::unique_ptr<Block>> m_inOrder; // submitted, not yet emitted
    std::deque<Block*> m_waiting;                 // submitted, not yet taken by a thread
    std::size_t m_maxInFlight = 1;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
