/*
 * Compresses generated text through CGzipBlockWriter with a zlib loaded at run time and checks the
 * gzip bytes that reach the sink. The fixture's compress helper collects them in a string, which
 * the tests unpack, compare between thread counts and piece sizes, or inspect byte by byte. The
 * last test uses a writer of its own with a sink that refuses, to see that the failure sticks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/win/DynamicLibrary.h"
#include "vrml/CGzipBlockWriter.h"
#include "vrml/GzipTestSupport.h"
#include "vrml/ZlibDeflate.h"

namespace
{
constexpr std::size_t kBlock = CGzipBlockWriter::kBlockSize;

// Scene-like text with enough variety that blocks reach back into their dictionaries.
std::string sceneText(std::size_t size)
{
    // The fixed seed gives the same text on each run, so a failure can be repeated.
    std::mt19937 random(1952);
    std::string text;
    while (text.size() < size)
        text += "          " + std::to_string(random() % 100000) + ".25 -7.5 " +
                std::to_string(random() % 977) + "\n";
    text.resize(size);
    return text;
}

class CGzipBlockWriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_library = LoadLibraryW(L"libz.so.1");
        ASSERT_NE(m_library, nullptr);
        ASSERT_TRUE(m_zlib.load(m_library));
    }
    void TearDown() override
    {
        // Writers are locals of a test or of compress, so they are gone before the library whose
        // functions they call is released.
        if (m_library != nullptr)
            FreeLibrary(m_library);
    }

    // The gzip data of `text` handed over in pieces of `piece` bytes.
    std::string compress(const std::string& text, int level, unsigned threads,
                         std::size_t piece = 100000)
    {
        std::string out;
        CGzipBlockWriter writer(m_zlib, level, threads,
                                [&out](const unsigned char* data, std::size_t size)
                                {
                                    out.append(reinterpret_cast<const char*>(data), size);
                                    return true;
                                });
        // Empty text makes no write call at all, so finish alone has to produce a valid member.
        for (std::size_t at = 0; at < text.size(); at += piece)
            EXPECT_TRUE(writer.write(text.data() + at, std::min(piece, text.size() - at)));
        EXPECT_TRUE(writer.finish());
        return out;
    }

    HMODULE m_library = nullptr;
    ZlibDeflate m_zlib;
};

struct SizeCase
{
    const char* why;
    std::size_t size;
};
const SizeCase kSizes[] = {
    {.why = "nothing at all", .size = 0},
    {.why = "one byte", .size = 1},
    {.why = "exactly one block", .size = kBlock},
    {.why = "one byte into the second block", .size = kBlock + 1},
    {.why = "a dictionary's length short of two blocks", .size = 2 * kBlock - 32 * 1024},
    {.why = "many blocks, the last one partial", .size = 9 * kBlock + 12345},
};

TEST_F(CGzipBlockWriterTest, OneMemberThatReadsBackToTheTextForEveryLevelAndThreadCount)
{
    for (const SizeCase& c : kSizes)
        for (int level : {Z_DEFAULT_COMPRESSION, 1, 9})
            for (unsigned threads : {1u, 4u})
            {
                SCOPED_TRACE(c.why);
                SCOPED_TRACE("level " + std::to_string(level) + ", threads " +
                             std::to_string(threads));
                const std::string text = sceneText(c.size);
                const std::string packed = compress(text, level, threads);
                // 10 bytes of header and 8 of trailer are the least a gzip member needs, even
                // before its deflate data.
                ASSERT_GE(packed.size(), 18u);
                EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
                EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
                const std::optional<std::string> back = gunzip(packed);
                ASSERT_TRUE(back.has_value());
                // Compared as a bool so that a mismatch does not print megabytes of text.
                EXPECT_TRUE(*back == text);
            }
}

TEST_F(CGzipBlockWriterTest, ThreadsAndPieceSizesDoNotChangeTheData)
{
    // Five full blocks and a partial one, so both ways of submitting a block are covered.
    const std::string text = sceneText(5 * kBlock + 777);
    const std::string one = compress(text, 6, 1);
    EXPECT_EQ(compress(text, 6, 8), one);
    EXPECT_EQ(compress(text, 6, 3, 4096), one);
    // The whole text in a single write makes the writer cut several blocks out of one call.
    EXPECT_EQ(compress(text, 6, 2, text.size()), one);
}

TEST_F(CGzipBlockWriterTest, BestLevelIsMarkedAndNoLargerThanTheDefault)
{
    const std::string text = sceneText(3 * kBlock);
    const std::string best = compress(text, 9, 4);
    // Byte 8 of the header carries the flags that extraFlags derives from the level.
    EXPECT_EQ(static_cast<unsigned char>(best[8]), 2); // extra flags: best compression
    EXPECT_LE(best.size(), compress(text, Z_DEFAULT_COMPRESSION, 4).size());
}

TEST_F(CGzipBlockWriterTest, AFailingSinkEndsTheWriting)
{
    const std::string text = sceneText(20 * kBlock);
    int calls = 0;
    // The header is call 1 and the first block call 2; the second block is call 3, which is
    // refused.
    CGzipBlockWriter writer(m_zlib, 6, 4,
                            [&calls](const unsigned char*, std::size_t) { return ++calls < 3; });
    bool ok = true;
    // Twenty blocks exceed the 8 that four threads may hold, so blocks are emitted, and the
    // refusal is met, while write is still being called.
    for (std::size_t at = 0; at < text.size() && ok; at += kBlock)
        ok = writer.write(text.data() + at, kBlock);
    // Once write has returned false, finish is not called here; the next line checks that it fails
    // too.
    EXPECT_FALSE(ok && writer.finish());
    EXPECT_FALSE(writer.finish());
    // The count stays at 3: after the refusal neither the remaining blocks nor the trailer reach
    // the sink.
    EXPECT_EQ(calls, 3);
}
} // namespace
