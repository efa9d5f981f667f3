/*
 * Exercises the Windows-style file calls on a POSIX system, using real files, links, pipes and
 * devices in a temporary folder made for each test. A call that should fail is checked by its
 * return value and then by GetLastError before another file call can change the code. Results are
 * mostly confirmed through the standard library, so that a fault in the handle calls cannot hide
 * itself. Cases that depend on the user's rights or on the system take another route for the
 * superuser, or skip when the system cannot provide them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/win/File.h"
#include "host/win/FileLimitTestSupport.h"

namespace
{
// Holds the temporary folder of one test. path() gives wide names for the calls under test, while
// contents() reads through a standard stream, independent of any handle; a file that cannot be
// opened reads as empty.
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
        // A test may have taken the write permission from the folder, and its entries could not be
        // removed without it.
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

// One refused open: the arguments for CreateFileW and the code GetLastError must give afterwards.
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
    // This file serves three rows: as a folder in the middle of a path, as the name CREATE_NEW
    // must not find, and as a valid file whose disposition alone is wrong.
    std::ofstream(folder / "exists") << "x";
    // A missing file and a missing folder both give ENOENT from a POSIX open, yet the rows expect
    // different codes, so the two situations have to be told apart.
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
        // Clears the code left by the row before. The first two rows expect the same code, so
        // without this a call that set none could still pass.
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
    // Read and search rights remain, so the folder can be entered and only making a file in it is
    // refused.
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
    // Either code is accepted because the refusal can come from permissions or from a file system
    // that is mounted read-only.
    EXPECT_TRUE(error == static_cast<DWORD>(ERROR_ACCESS_DENIED) ||
                error == static_cast<DWORD>(ERROR_WRITE_PROTECT))
        << error;
}

TEST_F(FileTest, FullDeviceReportsDiskFull)
{
    // On Linux this device opens normally but refuses each write with ENOSPC, which gives a full
    // disk without filling one.
    HANDLE full = CreateFileW(L"/dev/full", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (full == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no /dev/full here";
    const char text[] = "#VRML V2.0 utf8\n";
    // Starts at a value the call would not produce, so the zero checked below must have been
    // stored by the failed write.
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
    // Reads and writes share one position. After writing 11 bytes it stands at 11, and a read from
    // there would find nothing.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    char buffer[32] = {};
    // Asks for 32 bytes and gets the 11 there are; `done` then bounds the string, as the data
    // brings no terminator.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "the end of the file reads nothing and succeeds";

    // Six back from the end of 11 bytes is position 5, which is where SetEndOfFile then cuts,
    // leaving "hello".
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    // A position before the start is refused. The return value alone could also be the low half of
    // a real position, so the error code is checked as well.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // With a high half given, the distance is 64 bits wide: 0 above and 2 below. The upper half of
    // the new position comes back in the same variable.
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
    // The value of `h` is kept after the close on purpose: a second close and a write through it
    // must be refused with an error, not reach whatever was there before.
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
    // A result above the size passed in means the path did not fit, so callers must compare the
    // two before using the buffer.
    EXPECT_GT(GetTempPathW(1, tempFolder), 1u) << "a short buffer is told the size it needs";

    wchar_t first[MAX_PATH], second[MAX_PATH];
    // The number 0 asks the call to choose a unique name and create the file. The first file
    // therefore exists when the second is asked for, and the names must differ.
    ASSERT_NE(GetTempFileNameW(folder.wstring().c_str(), L"tmp", 0, first), 0u);
    ASSERT_NE(GetTempFileNameW(folder.wstring().c_str(), L"tmp", 0, second), 0u);
    EXPECT_NE(std::wstring(first), std::wstring(second));
    const std::filesystem::path created(first);
    EXPECT_TRUE(std::filesystem::exists(created));
    EXPECT_EQ(created.filename().string().substr(0, 3), "tmp");
    EXPECT_EQ(created.extension(), ".tmp");

    std::ofstream(std::filesystem::path(first)) << "new";
    std::ofstream(std::filesystem::path(second)) << "old";
    // Without the replace flag an existing target is an error. Both files must survive it, because
    // the next move uses them again.
    EXPECT_FALSE(MoveFileExW(first, second, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileExW(first, second, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(contents(second), "new");
    EXPECT_FALSE(std::filesystem::exists(created));

    ASSERT_TRUE(DeleteFileW(second));
    EXPECT_FALSE(DeleteFileW(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // DeleteFileW removes files only; a folder is refused as access denied.
    EXPECT_FALSE(DeleteFileW(folder.wstring().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileTest, AttributesTellFoldersFilesAndWhatIsMissing)
{
    std::ofstream(folder / "exists") << "x";
    // Attributes and code are checked together, since INVALID_FILE_ATTRIBUTES alone does not tell
    // a missing file from a missing folder.
    const struct
    {
        const char* why;
        std::wstring path;
        DWORD attributes;
        LONG error;
    } cases[] = {
        {.why = "a folder",
         .path = folder.wstring(),
         .attributes = FILE_ATTRIBUTE_DIRECTORY,
         .error = ERROR_SUCCESS},
        {.why = "a file this process may write",
         .path = path("exists"),
         .attributes = FILE_ATTRIBUTE_NORMAL,
         .error = ERROR_SUCCESS},
        {.why = "a missing file",
         .path = path("missing.wrl"),
         .attributes = INVALID_FILE_ATTRIBUTES,
         .error = ERROR_FILE_NOT_FOUND},
        {.why = "a missing folder",
         .path = path("no-such-folder/out.wrl"),
         .attributes = INVALID_FILE_ATTRIBUTES,
         .error = ERROR_PATH_NOT_FOUND},
        {.why = "a path through a file",
         .path = path("exists/out.wrl"),
         .attributes = INVALID_FILE_ATTRIBUTES,
         .error = ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()), c.attributes) << c.why;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.why;
    }
}

// A file on a file system mounted read-only binds the superuser too.
TEST_F(FileTest, AFileThatMayNotBeWrittenIsReadOnly)
{
    // A subfolder of its own, so that the superuser's branch can mount over it without covering
    // the test's folder.
    const std::filesystem::path device = folder / "device";
    std::filesystem::create_directories(device);
    if (::geteuid() != 0)
    {
        std::ofstream(device / "locked.wrl") << "x";
        std::filesystem::permissions(device / "locked.wrl", std::filesystem::perms::owner_read);
    }
    else
    {
        // Mounting can be refused even to the superuser, for example inside a container, and then
        // the case cannot be set up.
        if (::mount("tmpfs", device.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        // The file has to be written while the mount still accepts writes; the remount after it
        // makes the file system read-only.
        std::ofstream(device / "locked.wrl") << "x";
        ASSERT_EQ(::mount("tmpfs", device.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    }
    const std::wstring locked = (device / "locked.wrl").wstring();
    // An expectation rather than an assertion, so that a mismatch still reaches the unmount below.
    // TearDown could not remove a folder that is still a mount point.
    EXPECT_EQ(GetFileAttributesW(locked.c_str()), FILE_ATTRIBUTE_READONLY);
    if (::geteuid() == 0)
        ::umount2(device.c_str(), MNT_DETACH);
}

TEST_F(FileTest, AQueryHandleResolvesLinksWithoutReadingTheFile)
{
    std::filesystem::create_directories(folder / "real");
    std::ofstream(folder / "real" / "scene.wrl") << "#VRML V2.0 utf8\n";
    std::filesystem::create_symlink(folder / "real" / "scene.wrl", folder / "link.wrl");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    // Access 0 asks for neither reading nor writing: the handle answers questions about the file,
    // and the read attempted further down must fail.
    const HANDLE link = CreateFileW(path("link.wrl").c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(link, INVALID_HANDLE_VALUE);
    // Canonical, because the temporary folder may itself lie behind a link, which the final path
    // would resolve too.
    const std::wstring expected =
        std::filesystem::canonical(folder / "real" / "scene.wrl").wstring();
    wchar_t name[MAX_PATH];
    EXPECT_EQ(GetFinalPathNameByHandleW(link, name, MAX_PATH, FILE_NAME_NORMALIZED),
              expected.size());
    EXPECT_EQ(std::wstring(name), expected);
    // On success the length excludes the terminator, but the size needed includes it, hence one
    // more than the name's length.
    EXPECT_EQ(GetFinalPathNameByHandleW(link, name, 3, FILE_NAME_NORMALIZED), expected.size() + 1)
        << "a short buffer is told the size it needs";
    // The header line is 15 characters and a newline. The size is that of the file behind the
    // link, not of the link.
    EXPECT_EQ(GetFileSize(link, nullptr), 16u);
    char buffer[4];
    DWORD done = 0;
    EXPECT_FALSE(ReadFile(link, buffer, sizeof buffer, &done, nullptr)) << "for questions only";
    EXPECT_TRUE(CloseHandle(link));

    // A pipe without a writer would block an ordinary open.
    const HANDLE pipe =
        CreateFileW(path("pipe").c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(pipe, INVALID_HANDLE_VALUE);
    CloseHandle(pipe);

    // Creating needs write access, so a handle for questions cannot be combined with
    // CREATE_ALWAYS. The refusal must come before the file is made.
    EXPECT_EQ(CreateFileW(path("new.wrl").c_str(), 0, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.wrl")) << "a query handle makes no file";
    EXPECT_EQ(GetFinalPathNameByHandleW(INVALID_HANDLE_VALUE, name, MAX_PATH, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileTest, AppendAccessWritesAtTheEndAndCutsAtThePosition)
{
    std::ofstream(folder / "log") << "abc";
    // Append access without GENERIC_WRITE: writes go to the end of the file wherever the position
    // stands.
    const HANDLE h = CreateFileW(path("log").c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(WriteFile(h, "d", 1, nullptr, nullptr));
    EXPECT_EQ(contents(folder / "log"), "abcd") << "written at the end, not at the position";
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    // The cut follows the position even on an append handle. At 0 it empties the file, so the next
    // write leaves "x"; a cut at the end would have left "abcdx".
    ASSERT_TRUE(SetEndOfFile(h));
    ASSERT_TRUE(WriteFile(h, "x", 1, nullptr, nullptr));
    EXPECT_EQ(contents(folder / "log"), "x");
    CloseHandle(h);
}

TEST_F(FileTest, ALinkIsRefusedWhenLinksAreNotToBeFollowed)
{
    std::ofstream(folder / "private.tmp") << "secret";
    std::filesystem::create_symlink(folder / "private.tmp", folder / "planted.tmp");
    // With this flag a link in the last place of the path makes the open fail, even though the
    // file it points at could be opened.
    EXPECT_EQ(CreateFileW(path("planted.tmp").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    // The same flag on an ordinary file changes nothing, so callers can pass it without knowing
    // what the name stands for.
    const HANDLE file = CreateFileW(path("private.tmp").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "the file itself opens";
    CloseHandle(file);
}

TEST_F(FileTest, WriteThroughRenameReplacesTheTarget)
{
    std::ofstream(folder / "work") << "new";
    std::ofstream(folder / "scene.wrl") << "old";
    ASSERT_TRUE(MoveFileExW(path("work").c_str(), path("scene.wrl").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(contents(folder / "scene.wrl"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "work"));
    // The first move used up the source, so repeating it reports a missing file although the
    // target exists.
    EXPECT_FALSE(MoveFileExW(path("work").c_str(), path("scene.wrl").c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, TemporaryFilesAreTheOwnersAlone)
{
    // With an empty mask nothing is taken from the mode asked for, so 0600 below must come from
    // the call itself. The mask belongs to the whole process and is put back before any assertion
    // can leave the test.
    const mode_t previous = ::umask(0);
    wchar_t name[MAX_PATH];
    const UINT number = GetTempFileNameW(folder.wstring().c_str(), L"tmp", 0, name);
    ::umask(previous);
    ASSERT_NE(number, 0u);
    struct stat info;
    // lstat does not follow links, so a link under this name would show as one and fail the check
    // for a regular file.
    ASSERT_EQ(::lstat(std::filesystem::path(name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "even with no file mask";
}

TEST_F(FileTest, AFileThatMayGrowNoFurtherIsTooLarge)
{
    const std::wstring file = path("big.wrl");
    // The body runs in a child because a file size limit binds a whole process. A failed
    // expectation there would not reach this test's result, so each way to fail returns its own
    // number.
    const int status = inChildWithFileLimit(
        4096,
        [&]
        {
            const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         CREATE_ALWAYS, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                return 1;
            const std::string block(8192, 'x');
            DWORD written = 0;
            // Twice the limit is written: the system takes the first 4096 bytes and refuses the
            // rest, and a partly written block must count as a failure.
            if (WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
                return 2;
            if (GetLastError() != static_cast<DWORD>(ERROR_FILE_TOO_LARGE))
                return 3;
            // The count has to report the 4096 bytes that did reach the file, even though the call
            // failed.
            return written == 4096 ? 0 : 4;
        });
    EXPECT_EQ(status, 0) << "1: not created, 2: no failure, 3: wrong code, 4: wrong count";
}
} // namespace
