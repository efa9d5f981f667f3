/*
 * Exercises the registry functions against a real file in a temporary folder, and checks how
 * RegistryFileStore picks its path. The fixture's scope sets LUMORA_REGISTRY before a test body
 * runs and undoes it afterwards. Tests then either act through the registry calls and compare the
 * file's bytes, or prepare the file first and look at what the calls make of it. Messages for the
 * user are checked by capturing stderr around the calls that should print them. The environment is
 * shared by the whole process, so whatever changes it also restores it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/win/RegFileDocument.h"
#include "host/win/RegFileText.h"
#include "host/win/Registry.h"
#include "host/win/RegistryFileStore.h"
#include "host/win/RegistryFileTestScope.h"

namespace
{
// Relative to HKEY_CURRENT_USER, and three levels deep so that creating it involves parents as
// well.
constexpr const wchar_t* kKey = L"Software\\Lumora\\Test";
// What a newly made file starts with: the header line and a blank line, with plain line feeds.
const std::string kHead = "Windows Registry Editor Version 5.00\n\n";

// The bytes of a string value with its terminator: L"abc" gives four UTF-16 units, 8 bytes.
std::vector<BYTE> text(std::wstring_view value)
{
    return utf16leBytes(value, true);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and no
// registry file.
class Registry : public testing::Test
{
  protected:
    // A key created with every right; null (and a test failure) when it cannot be.
    HKEY create(const wchar_t* path = kKey, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }

    HKEY open(REGSAM access, const wchar_t* path = kKey)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }

    // Passes the bytes through untouched, so a caller can store strings without a terminator or
    // data of odd sizes.
    static LONG set(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data)
    {
        return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }

    // The value's type and bytes, read the way the settings service reads them.
    static std::pair<DWORD, std::vector<BYTE>> query(HKEY key, const wchar_t* name)
    {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // The first call has no buffer and just asks for the size; the second fetches that many
        // bytes.
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        return {type, data};
    }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scope.folder()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Constructed before the test body and destroyed after it, which keeps the user's own registry
    // file out of reach.
    RegistryFileTestScope scope;
};

TEST_F(Registry, MissingKeyCannotBeOpenedAndReadingMakesNoFile)
{
    // Starts non-null so that the check below proves the failed open stored null.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(std::filesystem::exists(scope.path()));
}

TEST_F(Registry, CreateMakesTheKeyAndItsParentsAtOnce)
{
    DWORD disposition = 0;
    HKEY key = create(kKey, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // The file is complete while the key is still open, so creation does not wait for a flush. The
    // parents get no section of their own; the full path of the deepest key implies them.
    EXPECT_EQ(scope.read(), kHead + "[HKEY_CURRENT_USER\\Software\\Lumora\\Test]\n");

    // Key names match whatever their case, both from the root and relative to an open parent.
    HKEY parent = open(KEY_READ, L"SOFTWARE\\lumora");
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, L"test", 0, KEY_READ, &child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);

    // A third spelling must find the existing key instead of making a second one.
    HKEY again = create(L"software\\LUMORA\\test", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, WritesReachTheFileOnFlushAndOnClose)
{
    HKEY key = create();
    ASSERT_EQ(set(key, L"First", REG_SZ, text(L"one")), ERROR_SUCCESS);
    // The value is asked for in another case and before any flush, so the answer comes from the
    // pending write.
    EXPECT_EQ(query(key, L"FIRST").second, text(L"one")) << "the key sees its own writes";
    EXPECT_EQ(scope.read().find("First"), std::string::npos) << "not before the flush";

    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_NE(scope.read().find("\"First\"=\"one\""), std::string::npos);
    // Left unflushed, so that closing the key is what has to write it.
    ASSERT_EQ(set(key, L"Second", REG_SZ, text(L"two")), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(
        scope.read(),
        kHead +
            "[HKEY_CURRENT_USER\\Software\\Lumora\\Test]\n\"First\"=\"one\"\n\"Second\"=\"two\"\n");
    // The lock file is expected to stay beside the registry file after the save.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}))
        << "no temporary file is left behind";
}

TEST_F(Registry, EveryTypeSurvivesTheFile)
{
    // Pairs of type and raw bytes, stored under their index as the name. They include strings that
    // are empty or lack a terminator, a multi-string, a blob of 300 bytes and a type number
    // without a predefined name, since each must come back exactly as given.
    const std::vector<std::pair<DWORD, std::vector<BYTE>>> values = {
        {REG_SZ, text(L"Grüße \"quoted\" C:\\path")},
        {REG_SZ, {'n', 0, 'o', 0}}, // no terminator
        {REG_SZ, {}},
        {REG_EXPAND_SZ, text(L"%HOME%")},
        {REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {REG_BINARY, std::vector<BYTE>(300, 0xAB)},
        {REG_NONE, {}},
        {0x4000, {9}},
    };
    HKEY key = create();
    for (size_t at = 0; at < values.size(); ++at)
        ASSERT_EQ(set(key, std::to_wstring(at).c_str(), values[at].first, values[at].second),
                  ERROR_SUCCESS);
    // A null name means the key's default value, which is read back below with an empty name.
    ASSERT_EQ(set(key, nullptr, REG_SZ, text(L"default")), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Reopened with read access after the close has saved, so the comparison covers the values as
    // stored.
    key = open(KEY_READ);
    for (size_t at = 0; at < values.size(); ++at)
        EXPECT_EQ(query(key, std::to_wstring(at).c_str()), values[at]) << "value " << at;
    EXPECT_EQ(query(key, L"").second, text(L"default"));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, QueryReportsSizesAsWindowsDoes)
{
    HKEY key = create();
    ASSERT_EQ(set(key, L"Name", REG_SZ, text(L"abc")), ERROR_SUCCESS);

    DWORD type = REG_NONE;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 8u) << "three units and the terminator";

    // One byte less than the 8 needed: the call must fail with ERROR_MORE_DATA and still report
    // the full size.
    BYTE small[7] = {};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    BYTE exact[8] = {};
    size = sizeof exact;
    // An exact fit succeeds, and the type pointer may be null.
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(exact, exact + 8), text(L"abc"));

    EXPECT_EQ(RegQueryValueExW(key, L"Other", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // A buffer without a size pointer is refused, as its length would be unknown.
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, exact, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, RightsHandlesAndNamesAreChecked)
{
    // Leaves the key in existence but no handle open, so the opens below decide the rights on
    // their own.
    RegCloseKey(create());
    HKEY reader = open(KEY_READ);
    EXPECT_EQ(set(reader, L"x", REG_SZ, text(L"1")), ERROR_ACCESS_DENIED);
    // The right to set values does not include the right to query them, which the refusal below
    // confirms.
    HKEY writer = open(KEY_SET_VALUE);
    EXPECT_EQ(set(writer, L"x", REG_SZ, text(L"1")), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(writer, L"x", nullptr, nullptr, nullptr, &size),
              ERROR_ACCESS_DENIED);

    // Line breaks are refused in value names here and in key names below, because the file is
    // organised by lines.
    EXPECT_EQ(set(writer, L"line\nbreak", REG_SZ, text(L"1")), ERROR_INVALID_PARAMETER);
    // Four bytes are announced but the data pointer is null.
    EXPECT_EQ(RegSetValueExW(writer, L"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    HKEY other = nullptr;
    // The escapes stand for two backslashes in a row, so the path has an empty part between them.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\\\Empty", 0, KEY_READ, &other),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Bad\rName", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &other, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);

    EXPECT_EQ(RegCloseKey(reader), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
    // A closed handle must be recognised as invalid: when closed again, when queried, and when
    // used as the parent of another open.
    EXPECT_EQ(RegCloseKey(writer), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(reader, L"x", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(reader, L"Sub", 0, KEY_READ, &other), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, RootKeyReadsAndWritesDirectly)
{
    // The root is a predefined handle that is neither opened nor closed here, so the value has to
    // reach the file with the set call itself.
    ASSERT_EQ(set(HKEY_CURRENT_USER, L"AtRoot", REG_SZ, text(L"r")), ERROR_SUCCESS);
    EXPECT_EQ(query(HKEY_CURRENT_USER, L"atroot").second, text(L"r"));
    EXPECT_EQ(scope.read(), kHead + "[HKEY_CURRENT_USER]\n\"AtRoot\"=\"r\"\n");
}

TEST_F(Registry, SavingKeepsEveryOtherLineByteForByte)
{
    // Mixes what a rewrite could easily lose: CRLF line ends, a comment, uneven spacing, a blob
    // continued on a second line and a key of another program.
    const std::string before = "Windows Registry Editor Version 5.00\r\n"
                               "\r\n"
                               "; kept by hand\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Lumora\\Test]\r\n"
                               "\"Count\"=dword:00000001\r\n"
                               "\"Odd\"  =  \"spacing\"\r\n"
                               "\"Blob\"=hex:01,02,\\\r\n"
                               "    03\r\n"
                               "\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Someone\\Else]\r\n"
                               "@=\"theirs\"\r\n";
    scope.write(before);
    HKEY key = open(KEY_WRITE);
    // A DWORD is stored with its low byte first, so these bytes are 2 and appear as
    // dword:00000002.
    ASSERT_EQ(set(key, L"count", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    std::string expected = before;
    // The old text is 22 characters: 7 for the quoted name, 1 for the equals sign, 6 for "dword:"
    // and 8 digits. The line takes the new spelling "count" and keeps its CRLF.
    expected.replace(expected.find("\"Count\"=dword:00000001"), 22, "\"count\"=dword:00000002");
    EXPECT_EQ(scope.read(), expected);
}

TEST_F(Registry, DamagedFileIsUsedReportedAndKeptAsideBeforeSaving)
{
    const std::string damaged = kHead + "[HKEY_CURRENT_USER\\Software\\Lumora\\Test]\n"
                                        "\"Good\"=\"kept\"\n"
                                        "\"Bad\"=dword:xyz\n"
                                        "\"Also\"=dword:00000003\n";
    scope.write(damaged);

    // The capture surrounds the open because that is when the damage is reported.
    testing::internal::CaptureStderr();
    HKEY key = open(KEY_ALL_ACCESS);
    const std::string message = testing::internal::GetCapturedStderr();
    // rfind with position 0 tests for a prefix, which leaves the end of the message open.
    EXPECT_EQ(message.rfind("lumora: " + scope.path() + ":5: unreadable line, dword", 0), 0u)
        << message;
    // Values before and after the bad line must both remain usable.
    EXPECT_EQ(query(key, L"Good").second, text(L"kept"));
    EXPECT_EQ(query(key, L"Also").second, (std::vector<BYTE>{3, 0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(scope.path() + ".damaged"))
        << "reading alone leaves the file alone";

    ASSERT_EQ(set(key, L"New", REG_SZ, text(L"v")), ERROR_SUCCESS);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged file kept as " + scope.path() +
                                                          ".damaged"),
              std::string::npos);
    EXPECT_EQ(RegistryFileTestScope::readFile(scope.path() + ".damaged"), damaged);
    const RegFileDocument saved(scope.read());
    EXPECT_TRUE(!saved.isDamaged());
    ASSERT_TRUE(saved.key(kKey));
    // "Good", "Also" and "New"; the bad line is now a comment and does not count.
    EXPECT_EQ(saved.key(kKey)->size(), 3u);
    EXPECT_NE(scope.read().find(";\"Bad\"=dword:xyz\n"), std::string::npos) << "kept as a comment";

    // A second damage is kept too, beside the first.
    scope.write(damaged + "junk\n");
    testing::internal::CaptureStderr();
    RegCloseKey(create());
    key = create();
    set(key, L"More", REG_SZ, text(L"w"));
    RegCloseKey(key);
    testing::internal::GetCapturedStderr();
    // The name ".damaged" is taken, so the new copy goes to ".damaged.2" and the first stays as it
    // was.
    EXPECT_EQ(RegistryFileTestScope::readFile(scope.path() + ".damaged"), damaged);
    EXPECT_EQ(RegistryFileTestScope::readFile(scope.path() + ".damaged.2"), damaged + "junk\n");
}

// One kind of unusable file, with a function that makes it and the outcome expected of a save.
struct StrangeFile
{
    const char* why;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*make)(const std::string& path);
    bool replaced; // a save may replace it (after keeping it aside)
};

// Content that cannot be parsed may be set aside and replaced, while things that are not regular
// files must be left in place. The UTF-16 row gives its length, 12, because a plain C string would
// end at the first zero byte.
const StrangeFile kStrangeFiles[] = {
    {.why = "binary bytes",
     .make =
         [](const std::string& path)
     {
         std::string bytes;
         // 7919 leaves 239 when divided by 256, so the bytes run 0, 239, 222 and so on. As 239 is
         // odd, each run of 256 bytes holds every value once, zeros and line breaks included, and
         // is the same each time.
         for (int at = 0; at < 5000; ++at)
             bytes += static_cast<char>((at * 7919) % 256);
         RegistryFileTestScope::writeFile(path, bytes);
     },
     .replaced = true},
    {.why = "UTF-16 export",
     .make = [](const std::string& path)
     { RegistryFileTestScope::writeFile(path, std::string("\xFF\xFEW\0i\0n\0\r\0\n\0", 12)); },
     .replaced = true},
    {.why = "huge",
     .make =
         [](const std::string& path)
     {
         // resize_file needs an existing file. Extending it to one byte over the limit gives the
         // smallest size that is refused.
         RegistryFileTestScope::writeFile(path, "");
         std::filesystem::resize_file(path, RegistryFileStore::kMaxBytes + 1);
     },
     .replaced = true},
    {.why = "a folder",
     .make = [](const std::string& path) { std::filesystem::create_directory(path); },
     .replaced = false},
    {.why = "a pipe, which must not hang the reader",
     .make = [](const std::string& path) { mkfifo(path.c_str(), 0600); },
     .replaced = false},
};

TEST_F(Registry, FilesThatAreNotRegistryTextDoNoHarm)
{
    for (const StrangeFile& strange : kStrangeFiles)
    {
        SCOPED_TRACE(strange.why);
        // The row's index becomes the file name, "0.reg" for the first, so copies kept for one row
        // cannot affect another.
        const std::string path =
            scope.folder() + "/" + std::to_string(&strange - kStrangeFiles) + ".reg";
        strange.make(path);
        scope.use(path);
        testing::internal::CaptureStderr();
        HKEY key = nullptr;
        // For reading, such a file counts as an empty hive, so the key is simply not found.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        // The result is held back because the expected code depends on the row.
        const LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("lumora: " + path), std::string::npos) << messages;
        if (strange.replaced)
        {
            EXPECT_EQ(created, ERROR_SUCCESS);
            EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
            // The new file must parse and hold the created key, not merely exist.
            EXPECT_TRUE(RegFileDocument(RegistryFileTestScope::readFile(path)).key(kKey));
            RegCloseKey(key);
        }
        else
        {
            EXPECT_EQ(created, ERROR_ACCESS_DENIED);
            // The folder or pipe must not have been swapped for a regular file.
            EXPECT_FALSE(std::filesystem::is_regular_file(path));
        }
    }
}

// Both processes save the same key over and over; without the lock and the re-reading under it,
// one would write the file it read before the other's save and lose the other's values.
TEST_F(Registry, TwoProcessesSavingAtOnceKeepBothTheirValues)
{
    // The children open the key without creating it, so it has to exist before they start.
    RegCloseKey(create());
    constexpr int kSaves = 25;
    // A starting gate: both children block on reading this pipe until the parent writes, which
    // makes their saves overlap.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child)
    {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0)
        {
            char go = 0;
            // With its own write end closed, a child's read returns 0 instead of blocking should
            // the parent end before writing. The exit codes tell the failures apart: 2 for the
            // start, 3 for opening, 4 for setting or closing.
            close(start[1]);
            if (read(start[0], &go, 1) != 1)
                _exit(2);
            for (int save = 0; save < kSaves; ++save)
            {
                HKEY key = nullptr;
                if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
                    _exit(3);
                // Names run from P0_0 to P1_24 and never repeat, so a lost save shows up as a
                // missing value.
                const std::wstring name =
                    L"P" + std::to_wstring(child) + L"_" + std::to_wstring(save);
                const BYTE data[4] = {static_cast<BYTE>(save), 0, 0, 0};
                // Closing inside the loop makes each round a save of its own.
                if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, data, 4) != ERROR_SUCCESS ||
                    RegCloseKey(key) != ERROR_SUCCESS)
                    _exit(4);
            }
            // _exit ends the child before the inherited fixture can be torn down, which would
            // remove the folder the parent still uses.
            _exit(0);
        }
    }
    close(start[0]);
    // Two bytes, one for each child.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const RegFileDocument saved(scope.read());
    EXPECT_TRUE(!saved.isDamaged());
    ASSERT_TRUE(saved.key(kKey));
    // Two children with 25 saves each leave 50 values when none is lost.
    EXPECT_EQ(saved.key(kKey)->size(), 2u * kSaves);
}

TEST_F(Registry, UnwritableLocationIsRefused)
{
    // A folder that cannot be made, whoever runs the test: its parent is a file.
    RegistryFileTestScope::writeFile(scope.folder() + "/file", "");
    // Making the folders accepts ".../file" as already existing, then fails below it with ENOTDIR,
    // the source of the "Not a directory" text expected here.
    scope.use(scope.folder() + "/file/lumora/registry.reg");
    HKEY key = reinterpret_cast<HKEY>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_ACCESS_DENIED);
    // Compares the whole output, so a repeated or additional message would fail the test too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lumora: " + scope.folder() +
                  "/file/lumora/registry.reg: cannot be written (Not a directory)\n");
    EXPECT_EQ(key, nullptr);
}

TEST_F(Registry, ReadOnlyFolderRefusesWritesButNotReads)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    // Makes the registry file while the folder can still be written, so the refusals below are not
    // caused by a missing key.
    RegCloseKey(create());
    // The owner keeps read and search permission but can no longer create or rename entries.
    chmod(scope.folder().c_str(), 0500);
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // The file's own mode is unchanged; the folder alone causes the refusal, and it comes at the
    // open, before a caller has set values that could not be saved.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written (Permission denied)"),
              std::string::npos);
    key = open(KEY_READ);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Gives write permission back for the clean-up; the scope's destructor also adds it if the
    // test stops earlier.
    chmod(scope.folder().c_str(), 0700);
}

TEST_F(Registry, SavingReplacesTheFileALinkPointsToAndKeepsItsPermissions)
{
    const std::string real = scope.folder() + "/real.reg";
    RegistryFileTestScope::writeFile(real, kHead);
    // Set with chmod, which the umask does not alter, so exactly these bits must reappear after
    // the save.
    chmod(real.c_str(), 0640);
    // The link takes the place of the registry path before the first registry call, because the
    // store resolves links when it is constructed.
    std::filesystem::create_symlink(real, scope.path());

    RegCloseKey(create());
    // Had the save replaced the given path instead of its target, a regular file would stand here
    // now.
    EXPECT_TRUE(std::filesystem::is_symlink(scope.path()));
    EXPECT_NE(
        RegistryFileTestScope::readFile(real).find("[HKEY_CURRENT_USER\\Software\\Lumora\\Test]"),
        std::string::npos);
    struct stat status
    {
    };
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// Sets and restores environment variables.
class ScopedEnvironment
{
  public:
    // A null value removes the variable. The old value is copied before the change, as the pointer
    // from getenv may not outlive it, and nullopt records that the variable was not set.
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Undoes the changes in reverse, so a name set twice ends with the value it had at first.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// One environment and the path it must give; a null member means that the variable is unset.
struct PathCase
{
    const char* why;
    const char* registry;
    const char* config;
    std::string path;
};

// The rows follow the order of precedence, then cover values that must be passed over.
const PathCase kPathCases[] = {
    {.why = "LUMORA_REGISTRY first",
     .registry = "/x/own.reg",
     .config = "/cfg",
     .path = "/x/own.reg"},
    {.why = "then XDG_CONFIG_HOME",
     .registry = nullptr,
     .config = "/cfg",
     .path = "/cfg/lumora/registry.reg"},
    {.why = "empty values count as unset",
     .registry = "",
     .config = "",
     .path = "/home/u/.config/lumora/registry.reg"},
    {.why = "a relative XDG_CONFIG_HOME is ignored",
     .registry = nullptr,
     .config = "cfg",
     .path = "/home/u/.config/lumora/registry.reg"},
};

TEST(RegistryFileStore, PathComesFromTheEnvironment)
{
    for (const PathCase& c : kPathCases)
    {
        // Created anew for each row, so its destructor restores the environment before the next
        // one begins.
        ScopedEnvironment environment;
        environment.set("LUMORA_REGISTRY", c.registry);
        environment.set("XDG_CONFIG_HOME", c.config);
        // A fixed HOME makes the fallback path predictable and keeps the password database out of
        // the result.
        environment.set("HOME", "/home/u");
        EXPECT_EQ(RegistryFileStore::pathFromEnvironment(), c.path) << c.why;
    }
}
} // namespace
