/*
 * Plants version markers in files, reads them back through the version calls and compares the
 * versions, strings and error codes. The first test reads the running program itself, which
 * carries a marker of its own; the others write small files into a temporary folder that lives for
 * one test. readVersion makes the calls in the order they depend on each other: the size, then the
 * block, then queries into that block. The last test makes the same calls directly, to check their
 * lengths and failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/win/File.h"
#include "host/win/VersionInfo.h"

// All four product parts differ, so a swap of halves or of parts would show in the text read back.
LUMORA_VERSION_RESOURCE(lumoraTestVersionResource,
                        "ProductVersion=1.2.3.4;FileVersion=5.0.0.60831;Comments=test;");

namespace
{
// What readVersion could learn; the defaults are the answer when a step fails.
struct Version
{
    // True only when the fixed part was reached and its signature matched.
    bool found = false;
    std::wstring product;
    std::wstring file;
    // Stays empty when the file has no Comments entry, which does not affect `found`.
    std::wstring comments;
};

std::wstring parts(DWORD high, DWORD low)
{
    return std::to_wstring(high >> 16) + L"." + std::to_wstring(high & 0xFFFF) + L"." +
           std::to_wstring(low >> 16) + L"." + std::to_wstring(low & 0xFFFF);
}

// Reads a file's version the way the module's reader does.
Version readVersion(const std::wstring& fileName)
{
    Version version;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &handle);
    // Nothing else is called on this way out, so the caller can still ask GetLastError why the
    // size was 0.
    if (size == 0)
        return version;
    // Later queries return pointers into this block, so everything kept from them is copied into
    // strings before it goes.
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(fileName.c_str(), handle, size, block.data()))
        return version;
    void* fixed = nullptr;
    UINT length = 0;
    // The path is a single backslash, the root of the block. The length is checked before the
    // cast, so that no field is read from a shorter part.
    if (!VerQueryValueW(block.data(), L"\\", &fixed, &length) || length != sizeof(VS_FIXEDFILEINFO))
        return version;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    version.found = info->dwSignature == VS_FFI_SIGNATURE;
    version.product = parts(info->dwProductVersionMS, info->dwProductVersionLS);
    version.file = parts(info->dwFileVersionMS, info->dwFileVersionLS);
    void* text = nullptr;
    // The assignment copies up to the terminating zero; `length` is not needed here.
    if (VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\Comments", &text, &length))
        version.comments = static_cast<const wchar_t*>(text);
    return version;
}

class VersionInfoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string, and it
        // holds the real folder name only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-version-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Creates a file in the test's folder and returns its wide name. The temporary stream closes
    // at the end of its statement, so the bytes are in the file before a reader opens it.
    std::wstring write(const char* name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).wstring();
    }

    std::filesystem::path folder;
};

// /proc/self/exe is Linux's link to the executable of the running process.
TEST_F(VersionInfoTest, MarkerInTheModuleIsFound)
{
    // This test program defines a marker as a module does; the array must survive into the binary.
    const Version version = readVersion(L"/proc/self/exe");
    ASSERT_TRUE(version.found);
    EXPECT_EQ(version.product, L"1.2.3.4");
    EXPECT_EQ(version.file, L"5.0.0.60831");
    EXPECT_EQ(version.comments, L"test");
}

// The marker text of a test file, put together at run time: a marker literal in this program's
// data would be found in /proc/self/exe before (or instead of) the program's own marker.
std::string marked(const char* entries)
{
    return std::string("LUMORA_") + "VERSIONINFO:" + entries;
}

struct MarkerCase
{
    const char* why;
    std::string bytes;
    bool found;
    // Compared only for cases with `found` set.
    std::wstring product;
};

TEST_F(VersionInfoTest, OnlyAValidMarkerCounts)
{
    // The length is given because the text holds zero bytes, where a plain C string would end. The
    // literal is split after \x7f because the E that follows would otherwise be read as another
    // hex digit.
    const std::string binary("\x7f"
                             "ELF\0\0\x01\x02",
                             8);
    // The rejected cases each break one rule: 70000 is above 65535, five parts are one too many,
    // and a product version alone is not enough.
    const MarkerCase cases[] = {
        {.why = "marker among binary bytes",
         .bytes = binary + marked("ProductVersion=5.0.0.0;FileVersion=5.0.0.60831;") +
                  std::string(1, '\0') + binary,
         .found = true,
         .product = L"5.0.0.0"},
        {.why = "short version fills with zeros",
         .bytes = marked("ProductVersion=5.1;FileVersion=2;"),
         .found = true,
         .product = L"5.1.0.0"},
        {.why = "an empty marker (the reader's own search text) is skipped",
         .bytes =
             marked("") + std::string(1, '\0') + marked("ProductVersion=7.0.0.1;FileVersion=1;"),
         .found = true,
         .product = L"7.0.0.1"},
        {.why = "no marker",
         .bytes = binary + "ProductVersion=5.0.0.0",
         .found = false,
         .product = L""},
        {.why = "a part beyond 16 bits",
         .bytes = marked("ProductVersion=70000.0.0.0;FileVersion=1;"),
         .found = false,
         .product = L""},
        {.why = "five parts",
         .bytes = marked("ProductVersion=1.2.3.4.5;FileVersion=1;"),
         .found = false,
         .product = L""},
        {.why = "file version missing",
         .bytes = marked("ProductVersion=1.2.3.4;"),
         .found = false,
         .product = L""},
        {.why = "empty file", .bytes = "", .found = false, .product = L""},
    };
    // Gives each case a file of its own, case0 to case7.
    int n = 0;
    for (const MarkerCase& c : cases)
    {
        const std::wstring file = write(("case" + std::to_string(n++)).c_str(), c.bytes);
        const Version version = readVersion(file);
        EXPECT_EQ(version.found, c.found) << c.why;
        if (c.found)
        {
            EXPECT_EQ(version.product, c.product) << c.why;
        }
        else
        {
            // The error is the one left by readVersion's size call. The constants are signed LONG
            // values, hence the cast.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND)) << c.why;
        }
    }
    // A file that is not there also gives size 0, but with its own error, so the two reasons can
    // be told apart.
    EXPECT_EQ(GetFileVersionInfoSizeW((folder / "absent").wstring().c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(VersionInfoTest, BlockQueriesAndBufferSize)
{
    const std::wstring file =
        write("module.so", marked("ProductVersion=1.0;FileVersion=2.0;CompanyName=Morvel;"));
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> block(size);
    // One byte too few must be refused. The vector really has `size` bytes, so the call has room
    // even if the check under test fails.
    EXPECT_FALSE(GetFileVersionInfoW(file.c_str(), 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\CompanyName", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), L"Morvel");
    // Six letters and the terminating zero, counted in characters and not in bytes.
    EXPECT_EQ(length, 7u);
    EXPECT_FALSE(
        VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\Missing", &value, &length));
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\Elsewhere", &value, &length));
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    EXPECT_EQ(*static_cast<const DWORD*>(value), 0x04B00409u);
    // VerQueryValueW is given no block size, so it can only recognise a foreign block by its
    // content.
    const unsigned char garbage[64] = {};
    EXPECT_FALSE(VerQueryValueW(garbage, L"\\", &value, &length)) << "not a block";
}
} // namespace
