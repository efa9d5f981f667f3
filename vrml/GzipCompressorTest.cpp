#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/mount.h>
#include <vector>

#include "host/win/DynamicLibrary.h"
#include "host/win/File.h"
#include "vrml/CZlibCompressor.h"
#include "vrml/GzipCompressor.h"
#include "vrml/GzipTestSupport.h"

namespace
{
namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that no compressor can shorten, so that their gzip data is longer than they are.
std::string incompressible(std::size_t size)
{
    std::mt19937 random(20070101);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string sceneText(std::size_t size)
{
    const std::string line = "      point [ 0.1 2.25 -3 ]\n";
    std::string text = "#VRML V2.0 utf8\n\n";
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

// A tmpfs of 64 KiB, for a device that runs full; none where this process may not mount.
class SmallDevice
{
  public:
    explicit SmallDevice(const fs::path& folder) : m_folder(folder)
    {
        fs::create_directories(m_folder);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDevice()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDevice(const SmallDevice&) = delete;
    SmallDevice& operator=(const SmallDevice&) = delete;

    bool mounted() const { return m_mounted; }
    // Takes every page that is left but `pagesLeft`.
    void fill(int pagesLeft = 0) const
    {
        const fs::path reserve = m_folder / "reserve";
        std::ofstream(reserve, std::ios::binary)
            << std::string(static_cast<std::size_t>(pagesLeft) * 4096, 'r');
        {
            std::ofstream filler(m_folder / "filler", std::ios::binary);
            const std::string block(512, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
                   filler.flush())
            {
            }
        }
        fs::remove(reserve);
    }

  private:
    fs::path m_folder;
    bool m_mounted = false;
};

// A target file "scene.wrl" open for reading and writing, and a temporary folder of the test's
// own, so that leftovers can be counted.
class GzipTarget : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumora-gzip-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_temporary = m_folder / "temporary";
        fs::create_directories(m_temporary);
        if (const char* previous = std::getenv("TMPDIR"))
            m_previousTemporary = previous;
        ::setenv("TMPDIR", m_temporary.c_str(), 1);
        m_path = m_folder / "scene.wrl";
    }
    void TearDown() override
    {
        closeTarget();
        if (m_previousTemporary)
            ::setenv("TMPDIR", m_previousTemporary->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        m_device.reset();
        fs::remove_all(m_folder);
    }

    // Writes the plain text as the writer leaves it and opens the file as the writer holds it.
    void writeTarget(const std::string& text, DWORD access = GENERIC_READ | GENERIC_WRITE)
    {
        std::ofstream(m_path, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        m_file = CreateFileW(m_path.wstring().c_str(), access, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(m_file, INVALID_HANDLE_VALUE);
    }
    void closeTarget()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    // The target's position.
    long long position() const
    {
        LONG high = 0;
        const DWORD low = SetFilePointer(m_file, 0, &high, FILE_CURRENT);
        return static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
    }
    std::string target() const { return readFile(m_path); }
    // Files of the temporary folder whose names start with "tmp".
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_temporary))
            if (entry.path().filename().string().rfind("tmp", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Moves the target onto a small device; false when there is none here.
    bool targetOnSmallDevice()
    {
        m_device.emplace(m_folder / "device");
        m_path = m_folder / "device" / "scene.wrl";
        return m_device->mounted();
    }
    // Moves the temporary folder onto a small device; false when there is none here.
    bool temporaryOnSmallDevice()
    {
        m_temporary = m_folder / "small-temporary";
        m_device.emplace(m_temporary);
        ::setenv("TMPDIR", m_temporary.c_str(), 1);
        return m_device->mounted();
    }

    fs::path m_folder;
    fs::path m_temporary;
    fs::path m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::optional<std::string> m_previousTemporary;
    std::optional<SmallDevice> m_device;
};

struct RoundTripCase
{
    const char* why;
    std::string text;
};
const RoundTripCase kRoundTrips[] = {
    {.why = "empty file", .text = ""},
    {.why = "small scene", .text = sceneText(300)},
    {.why = "exactly one buffer: the loop ends on the read of 0 bytes", .text = sceneText(16384)},
    {.why = "a multiple of the buffer", .text = sceneText(3 * 16384)},
    {.why = "one byte past a buffer", .text = sceneText(16385)},
    {.why = "gzip data longer than the text", .text = incompressible(40000)},
    {.why = "larger than zlib's own buffers", .text = sceneText(3'000'000)},
};

TEST_F(GzipTarget, CompressesInPlaceToExactlyTheText)
{
    for (const bool best : {false, true})
        for (const RoundTripCase& c : kRoundTrips)
        {
            SCOPED_TRACE(std::string(c.why) + (best ? ", best" : ", default level"));
            writeTarget(c.text);
            DWORD errorCode = 12345;
            ASSERT_TRUE(compressOpenFile(m_file, L"scene.wrl", best, errorCode));
            EXPECT_EQ(errorCode, static_cast<DWORD>(ERROR_SUCCESS));

            const std::string data = target();
            ASSERT_GE(data.size(), 10u);
            EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x1F);
            EXPECT_EQ(static_cast<unsigned char>(data[1]), 0x8B);
            // The header's extra flags tell the level: 2 for level 9, 0 for zlib's default.
            EXPECT_EQ(static_cast<unsigned char>(data[8]), best ? 2 : 0);
            EXPECT_EQ(gunzip(data), c.text);
            // The writer closes a file positioned at its end.
            EXPECT_EQ(position(), static_cast<long long>(data.size()));
            EXPECT_TRUE(leftovers().empty());
            closeTarget();
        }
}

TEST_F(GzipTarget, FileOpenedForAppendingIsReplacedNotExtended)
{
    const std::string text = sceneText(50000);
    writeTarget(text, GENERIC_READ | FILE_APPEND_DATA);
    DWORD errorCode = 0;
    ASSERT_TRUE(compressOpenFile(m_file, L"scene.wrl", false, errorCode));
    EXPECT_EQ(gunzip(target()), text);
}

TEST_F(GzipTarget, LooksForZlibBesideTheModuleFirst)
{
    EXPECT_EQ(fs::canonical(fs::path(compressorLibraryFolder())), fs::canonical(MODULE_FOLDER));

    // A library by zlib's name in the folder is taken even though the system has a good one.
    const std::string text = sceneText(1000);
    writeTarget(text);
    const CZlibCompressor compressor(fs::path(ZLIB_WITHOUT_CLOSE_FOLDER).wstring());
    EXPECT_FALSE(compressor.isReady());
    DWORD errorCode = 0;
    EXPECT_FALSE(compressor.compress(m_file, false, errorCode));
    EXPECT_EQ(errorCode, static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(target(), text);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(GzipTarget, MissingZlibLeavesThePlainText)
{
    const std::string text = sceneText(1000);
    writeTarget(text);
    const CZlibCompressor compressor(m_folder.wstring(), false);
    EXPECT_FALSE(compressor.isReady());
    DWORD errorCode = 0;
    EXPECT_FALSE(compressor.compress(m_file, true, errorCode));
    EXPECT_EQ(errorCode, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(target(), text);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(GzipTarget, FailureBeforeCopyingBackLeavesThePlainText)
{
    struct FailureCase
    {
        const char* why;
        DWORD access;
        const char* temporaryFolder; // relative to the test's folder; null: the usual one
        DWORD errorCode;
    };
    const FailureCase cases[] = {
        {.why = "target not readable",
         .access = GENERIC_WRITE,
         .temporaryFolder = nullptr,
         .errorCode = static_cast<DWORD>(ERROR_INVALID_HANDLE)},
        {.why = "temporary folder missing",
         .access = GENERIC_READ | GENERIC_WRITE,
         .temporaryFolder = "missing",
         .errorCode = static_cast<DWORD>(ERROR_FILE_NOT_FOUND)},
    };
    const std::string text = sceneText(20000);
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        if (c.temporaryFolder != nullptr)
            ::setenv("TMPDIR", (m_folder / c.temporaryFolder).c_str(), 1);
        writeTarget(text, c.access);
        DWORD errorCode = 0;
        EXPECT_FALSE(compressOpenFile(m_file, L"scene.wrl", false, errorCode));
        EXPECT_EQ(errorCode, c.errorCode);
        EXPECT_EQ(target(), text);
        EXPECT_TRUE(leftovers().empty());
        closeTarget();
        ::setenv("TMPDIR", m_temporary.c_str(), 1);
    }
}

TEST_F(GzipTarget, FullTemporaryFolderLeavesThePlainText)
{
    if (!temporaryOnSmallDevice())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct FullCase
    {
        const char* why;
        std::string text;
        int pagesLeft;
    };
    const FullCase cases[] = {
        {.why = "the device runs full while compressing",
         .text = incompressible(200000),
         .pagesLeft = 16},
        // zlib keeps a small file's data until the stream is closed; only closing can fail.
        {.why = "room for the text's copy only: closing the stream fails",
         .text = sceneText(1000),
         .pagesLeft = 1},
    };
    for (const FullCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        fs::remove(m_temporary / "filler");
        m_device->fill(c.pagesLeft);
        writeTarget(c.text);
        DWORD errorCode = 0;
        EXPECT_FALSE(compressOpenFile(m_file, L"scene.wrl", false, errorCode));
        EXPECT_EQ(errorCode, static_cast<DWORD>(ERROR_DISK_FULL));
        EXPECT_EQ(target(), c.text);
        EXPECT_TRUE(leftovers().empty());
        closeTarget();
    }
}

TEST_F(GzipTarget, FullTargetDeviceGetsThePlainTextBack)
{
    if (!targetOnSmallDevice())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Just under ten pages of text whose gzip data needs an eleventh, on a device with no page
    // left: the gzip data cannot be written back, the text can.
    const std::string text = incompressible(10 * 4096 - 10);
    writeTarget(text);
    m_device->fill();
    DWORD errorCode = 0;
    EXPECT_FALSE(compressOpenFile(m_file, L"scene.wrl", false, errorCode));
    EXPECT_EQ(errorCode, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(target(), text);
    EXPECT_TRUE(leftovers().empty());
}
} // namespace
