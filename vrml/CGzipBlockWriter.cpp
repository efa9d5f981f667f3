/*
 * Cuts the incoming bytes into blocks, deflates them independently and joins the results into one
 * gzip member. Bytes gather in `m_filling` until submit turns them into a Block, which is either
 * compressed at once by the writer's own Deflater or queued for the worker threads. Workers take
 * blocks from `m_waiting` in whatever order they get to them, while emitFront waits on the oldest
 * entry of `m_inOrder`, so output keeps the input's order. The mutex guards both queues and the
 * `done` flags; sink, checksum and length belong to the calling thread. finish must come last, as
 * it drains the blocks and writes the trailer.
 */
#include "vrml/CGzipBlockWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
// zlib's own gzip header for data written through gzopen: no name, no time, the system code
// of Unix, and the extra flags zlib sets for its fastest and best levels.
constexpr unsigned char kOsUnix = 3;

unsigned char extraFlags(int level)
{
    if (level == 9)
        return 2;
    // Z_DEFAULT_COMPRESSION is -1 and gets 0, as levels 2 to 8 do.
    return level == 0 || level == 1 ? 4 : 0;
}

// Writes four bytes, lowest first, whatever the width of unsigned long: 262144 (0x00040000)
// becomes 00 00 04 00.
void appendLittleEndian(std::vector<unsigned char>& out, unsigned long value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// An empty final block of fixed codes: ends the deflate data after the blocks' sync flushes.
constexpr unsigned char kFinalEmptyBlock[] = {0x03, 0x00};
} // namespace

// Once queued, a block's contents belong to the worker that takes it until `done` is set under the
// mutex; after that the calling thread reads them.
struct CGzipBlockWriter::Block
{
    std::vector<unsigned char> plain;
    std::vector<unsigned char> dictionary;
    // Room for the deflate data, left uninitialised: only the pages deflate writes are touched.
    std::unique_ptr<unsigned char[]> packed;
    std::size_t packedCapacity = 0;
    std::size_t packedSize = 0;
    uLong crc = 0;
    bool ok = false;
    bool done = false;
};

// One raw deflate stream, reset for every block.
class CGzipBlockWriter::Deflater
{
  public:
    Deflater(const ZlibDeflate& zlib, int level) : m_zlib(zlib)
    {
        // Negative window bits ask zlib for raw deflate data without its own header and trailer,
        // since the gzip framing is written by this class.
        m_ready = m_zlib.initRaw(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                 ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            m_zlib.end(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void compress(Block& block)
    {
        block.crc = m_zlib.checksum(0, block.plain.data(), static_cast<uInt>(block.plain.size()));
        // A failed initialisation is not reported at once: it marks the block as bad, and emit
        // then ends the writing.
        block.ok = m_ready && deflateBlock(block);
    }

  private:
    bool deflateBlock(Block& block)
    {
        // The reset drops the previous block's history, so the output depends on the block and its
        // dictionary and not on which thread took it. It has to precede setDictionary, which
        // applies to the fresh stream.
        if (m_zlib.reset(&m_stream) != Z_OK)
            return false;
        if (!block.dictionary.empty() &&
            m_zlib.setDictionary(&m_stream, block.dictionary.data(),
                                 static_cast<uInt>(block.dictionary.size())) != Z_OK)
            return false;
        m_stream.next_in = block.plain.data();
        m_stream.avail_in = static_cast<uInt>(block.plain.size());
        // For a full block this is 262144 + 32768 + 64 = 294976 bytes, more than the plain data,
        // so a second round is seldom needed.
        grow(block, block.plain.size() + block.plain.size() / 8 + 64);
        for (;;)
        {
            m_stream.next_out = block.packed.get() + block.packedSize;
            m_stream.avail_out = static_cast<uInt>(block.packedCapacity - block.packedSize);
            const int result = m_zlib.compress(&m_stream, Z_SYNC_FLUSH);
            block.packedSize = block.packedCapacity - m_stream.avail_out;
            // Z_BUF_ERROR merely says that no progress was possible in this call, so the test
            // below decides whether the block is complete.
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
            // The flush is complete when deflate leaves room in the output.
            if (m_stream.avail_out != 0 && m_stream.avail_in == 0)
                break;
            // The output was filled to the end, so the flush may be unfinished. The next round
            // sets next_out again because the old buffer is gone.
            grow(block, 2 * block.packedCapacity);
        }
        return true;
    }

    static void grow(Block& block, std::size_t capacity)
    {
        std::unique_ptr<unsigned char[]> larger(new unsigned char[capacity]);
        if (block.packedSize > 0)
            std::memcpy(larger.get(), block.packed.get(), block.packedSize);
        block.packed = std::move(larger);
        block.packedCapacity = capacity;
    }

    const ZlibDeflate& m_zlib;
    z_stream m_stream{};
    bool m_ready = false;
};

CGzipBlockWriter::CGzipBlockWriter(const ZlibDeflate& zlib, int level, unsigned threads, Sink sink)
    : m_zlib(zlib), m_level(level), m_sink(std::move(sink))
{
    m_filling.reserve(kBlockSize);
    threads = std::min(threads, kMaxThreads);
    if (threads <= 1)
    {
        m_ownDeflater = std::make_unique<Deflater>(m_zlib, m_level);
        return;
    }
    // With 4 threads up to 8 blocks are held, 2 MiB of plain data. The limit is set before the
    // threads start.
    m_maxInFlight = 2 * static_cast<std::size_t>(threads);
    try
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    catch (const std::exception&)
    {
        // Fewer threads than asked (or none): the blocks wait for those there are, or are
        // deflated here.
        if (m_threads.empty())
            m_ownDeflater = std::make_unique<Deflater>(m_zlib, m_level);
    }
}

CGzipBlockWriter::~CGzipBlockWriter()
{
    {
        // Setting the flag under the lock keeps a worker from missing it between testing its
        // condition and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear(); // a writer given up on: its blocks are not needed any more
    }
    m_queued.notify_all();
    // A worker may still be writing into a block owned by `m_inOrder`, so the threads are joined
    // before the members are destroyed.
    for (std::thread& thread : m_threads)
        thread.join();
}

void CGzipBlockWriter::work()
{
    Deflater deflater(m_zlib, m_level);
    for (;;)
    {
        Block* block = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            // Waking with an empty queue means the writer is stopping.
            if (m_waiting.empty())
                return;
            block = m_waiting.front();
            m_waiting.pop_front();
        }
        deflater.compress(*block);
        {
            const std::lock_guard lock(m_mutex);
            // Setting `done` under the mutex also makes the packed data, checksum and result
            // visible to the thread that waits for it.
            block->done = true;
        }
        m_finished.notify_all();
    }
}

bool CGzipBlockWriter::write(const char* data, std::size_t size)
{
    while (m_ok && size > 0)
    {
        // A piece never exceeds the room left, so the block cannot outgrow kBlockSize. A first
        // write of 300000 bytes submits 262144 and keeps 37856.
        const std::size_t piece = std::min(size, kBlockSize - m_filling.size());
        m_filling.insert(m_filling.end(), reinterpret_cast<const unsigned char*>(data),
                         reinterpret_cast<const unsigned char*>(data) + piece);
        data += piece;
        size -= piece;
        if (m_filling.size() == kBlockSize)
            submit();
    }
    return m_ok;
}

void CGzipBlockWriter::submit()
{
    auto block = std::make_unique<Block>();
    // The block takes the bytes before it; `m_dictionary` is then updated from this block's tail
    // for the next one, which has to happen before `m_filling` is swapped away.
    block->dictionary = m_dictionary;
    const std::size_t keep = std::min(m_filling.size(), kDictionarySize);
    if (keep == kDictionarySize)
        m_dictionary.assign(m_filling.end() - static_cast<std::ptrdiff_t>(keep), m_filling.end());
    else
    {
        m_dictionary.insert(m_dictionary.end(), m_filling.end() - static_cast<std::ptrdiff_t>(keep),
                            m_filling.end());
        if (m_dictionary.size() > kDictionarySize)
            m_dictionary.erase(m_dictionary.begin(),
                               m_dictionary.end() - static_cast<std::ptrdiff_t>(kDictionarySize));
    }
    block->plain.swap(m_filling);
    m_filling.clear();
    m_filling.reserve(kBlockSize);

    if (m_ownDeflater != nullptr)
    {
        m_ownDeflater->compress(*block);
        m_ok = emit(*block);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        // This plain pointer stays valid when the unique_ptr moves into `m_inOrder`, which owns
        // the block until it is emitted.
        m_waiting.push_back(block.get());
        m_inOrder.push_back(std::move(block));
    }
    m_queued.notify_one();
    // Holds the caller back so memory stays bounded. The size can be read without the lock because
    // workers never change `m_inOrder`.
    while (m_ok && m_inOrder.size() >= m_maxInFlight)
        m_ok = emitFront();
}

bool CGzipBlockWriter::emitFront()
{
    std::unique_ptr<Block> block;
    {
        std::unique_lock lock(m_mutex);
        // Waits for the oldest block even when later ones are ready.
        m_finished.wait(lock, [this] { return m_inOrder.front()->done; });
        block = std::move(m_inOrder.front());
        m_inOrder.pop_front();
    }
    return emit(*block);
}

bool CGzipBlockWriter::writeHeader()
{
    const unsigned char header[10] = {0x1F, 0x8B, Z_DEFLATED,          0,      0, 0,
                                      0,    0,    extraFlags(m_level), kOsUnix};
    m_headerWritten = true;
    return m_sink(header, sizeof header);
}

bool CGzipBlockWriter::emit(Block& block)
{
    if (!block.ok)
        return false;
    if (!m_headerWritten && !writeHeader())
        return false;
    // Joining two checksums needs the length of the second part, here the plain size and not the
    // packed one.
    m_crc = m_zlib.combineChecksums(m_crc, block.crc, static_cast<z_off_t>(block.plain.size()));
    m_length += block.plain.size();
    return m_sink(block.packed.get(), block.packedSize);
}

bool CGzipBlockWriter::finish()
{
    if (m_ok && !m_filling.empty())
        submit();
    while (m_ok && !m_inOrder.empty())
        m_ok = emitFront();
    if (!m_ok)
        return false;
    // Empty input has emitted no block, so the header is still due; the member is then 10 + 2 + 8
    // = 20 bytes.
    if (!m_headerWritten && !writeHeader())
        return m_ok = false;
    std::vector<unsigned char> end(std::begin(kFinalEmptyBlock), std::end(kFinalEmptyBlock));
    appendLittleEndian(end, m_crc);
    // The trailer holds the length modulo 2^32: 4 GiB + 5 bytes is stored as 5.
    appendLittleEndian(end, static_cast<unsigned long>(m_length & 0xFFFFFFFFULL));
    m_ok = m_sink(end.data(), end.size());
    return m_ok;
}
