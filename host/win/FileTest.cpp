#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/win/File.h"

namespace
{
class FileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    std::wstring path(const char* name) const { return (folder / name).wstring(); }
    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

struct OpenFailureCase
{
    const char* why;
    std::wstring path;
    DWORD access;
    DWORD disposition;
    LONG error;
};

TEST_F(FileTest, OpeningFailuresCarryTheSystemsCodes)
{
    std::ofstream(folder / "exists") << "x";
    const OpenFailureCase cases[] = {
        {.why = "missing folder",
         .path = path("no-such-folder/out.wrl"),
         .access = GENERIC_WRITE,
         .disposition = CREATE_ALWAYS,
         .error = ERROR_PATH_NOT_FOUND},
        {.why = "a file used as a folder",
         .path = path("exists/out.wrl"),
         .access = GENERIC_WRITE,
         .disposition = CREATE_ALWAYS,
         .error = ERROR_PATH_NOT_FOUND},
        {.why = "missing file",
         .path = path("missing.wrl"),
         .access = GENERIC_READ,
         .disposition = OPEN_EXISTING,
         .error = ERROR_FILE_NOT_FOUND},
        {.why = "a folder is no file",
         .path = folder.wstring(),
         .access = GENERIC_READ,
         .disposition = OPEN_EXISTING,
         .error = ERROR_ACCESS_DENIED},
        {.why = "creating anew what exists",
         .path = path("exists"),
         .access = GENERIC_WRITE,
         .disposition = CREATE_NEW,
         .error = ERROR_FILE_EXISTS},
        {.why = "empty path",
         .path = L"",
         .access = GENERIC_READ,
         .disposition = OPEN_EXISTING,
         .error = ERROR_PATH_NOT_FOUND},
        {.why = "unknown disposition",
         .path = path("exists"),
         .access = GENERIC_READ,
         .disposition = 99,
         .error = ERROR_INVALID_PARAMETER},
    };
    for (const OpenFailureCase& c : cases)
    {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFileW(c.path.c_str(), c.access, FILE_SHARE_READ, nullptr, c.disposition, 0,
                              nullptr),
                  INVALID_HANDLE_VALUE)
            << c.why;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.why;
    }
}

TEST_F(FileTest, UnwritableFolderIsAccessDenied)
{
    std::wstring target = path("out.wrl");
    if (::geteuid() != 0)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    else if (std::filesystem::is_directory("/sys/kernel"))
        target = L"/sys/kernel/lumora-out.wrl"; // folder permissions do not bind the superuser;
                                                // sysfs does
    else
        GTEST_SKIP() << "no folder that refuses the superuser";
    EXPECT_EQ(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    const DWORD error = GetLastError();
    EXPECT_TRUE(error == static_cast<DWORD>(ERROR_ACCESS_DENIED) ||
                error == static_cast<DWORD>(ERROR_WRITE_PROTECT))
        << error;
}

TEST_F(FileTest, FullDeviceReportsDiskFull)
{
    HANDLE full = CreateFileW(L"/dev/full", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (full == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no /dev/full here";
    const char text[] = "#VRML V2.0 utf8\n";
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(full, text, sizeof text - 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(CloseHandle(full));
}

TEST_F(FileTest, OneHandleWritesReadsBackAndCuts)
{
    const std::wstring file = path("scene.wrl");
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    char buffer[32] = {};
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "the end of the file reads nothing and succeeds";

    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(h, 2, &high, FILE_BEGIN), 2u);
    EXPECT_EQ(high, 0);
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_EQ(contents(folder / "scene.wrl"), "hello");

    h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 0u) << "creating again truncates";
    CloseHandle(h);
}

TEST_F(FileTest, ClosedHandlesAreRefusedNotFollowed)
{
    HANDLE h = CreateFileW(path("a").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DWORD done = 7;
    EXPECT_FALSE(WriteFile(h, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &done, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileTest, TemporaryFilesRenamesAndDeletion)
{
    wchar_t tempFolder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, tempFolder), 0u);
    EXPECT_EQ(std::wstring(tempFolder).back(), L'/');
    EXPECT_GT(GetTempPathW(1, tempFolder), 1u) << "a short buffer is told the size it needs";

    wchar_t first[MAX_PATH], second[MAX_PATH];
    ASSERT_NE(GetTempFileNameW(folder.wstring().c_str(), L"tmp", 0, first), 0u);
    ASSERT_NE(GetTempFileNameW(folder.wstring().c_str(), L"tmp", 0, second), 0u);
    EXPECT_NE(std::wstring(first), std::wstring(second));
    const std::filesystem::path created(first);
    EXPECT_TRUE(std::filesystem::exists(created));
    EXPECT_EQ(created.filename().string().substr(0, 3), "tmp");
    EXPECT_EQ(created.extension(), ".tmp");

    std::ofstream(std::filesystem::path(first)) << "new";
    std::ofstream(std::filesystem::path(second)) << "old";
    EXPECT_FALSE(MoveFileExW(first, second, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileExW(first, second, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(contents(second), "new");
    EXPECT_FALSE(std::filesystem::exists(created));

    ASSERT_TRUE(DeleteFileW(second));
    EXPECT_FALSE(DeleteFileW(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(folder.wstring().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}
} // namespace
