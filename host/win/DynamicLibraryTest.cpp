/*
 * Checks the library functions against real modules: a system library is loaded, searched and
 * released, unloadable names are refused, and an address inside the test program is traced back to
 * the program's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/win/DynamicLibrary.h"

namespace
{
namespace fs = std::filesystem;

// Its address lies within the program but is not the program's load address, so it can find the
// module yet cannot serve as a handle.
const char kInTheProgram = 0;

std::wstring fileNameOf(HMODULE module, DWORD size = 4096)
{
    std::wstring name(size, L'\0');
    const DWORD length = GetModuleFileNameW(module, name.data(), size);
    // A result equal to size means the name was cut, which leaves size - 1 characters.
    name.resize(length < size ? length : size - 1);
    return name;
}

// zlib is on every system that builds this project.
TEST(DynamicLibrary, LoadsFindsAndReleasesASystemLibrary)
{
    const HMODULE library = LoadLibraryW(L"libz.so.1");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddress(library, "gzopen"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "no_such_function"), nullptr);
    const fs::path file = fileNameOf(library);
    EXPECT_TRUE(file.is_absolute()) << file;
    EXPECT_EQ(file.filename(), "libz.so.1");
    EXPECT_EQ(FreeLibrary(library), TRUE);

    // An address that is no module's load address is no handle.
    EXPECT_EQ(
        GetProcAddress(reinterpret_cast<HMODULE>(const_cast<char*>(&kInTheProgram)), "gzopen"),
        nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

TEST(DynamicLibrary, RefusesWhatIsNoLibrary)
{
    // The process id keeps test runs at the same time from sharing the file.
    const fs::path text =
        fs::temp_directory_path() / ("lumora-library-" + std::to_string(::getpid()) + ".so");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is loaded.
    std::ofstream(text) << "no library\n";
    const struct
    {
        const char* why;
        std::wstring name;
    } cases[] = {
        {.why = "empty name", .name = L""},
        {.why = "missing file", .name = L"/nonexistent/folder/libz.so.1"},
        {.why = "text file", .name = text.wstring()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadLibraryW(c.name.c_str()), nullptr) << c.why;
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    fs::remove(text);
}

TEST(DynamicLibrary, NamesTheModuleHoldingAnAddress)
{
    HMODULE program = nullptr;
    ASSERT_EQ(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<const wchar_t*>(&kInTheProgram), &program),
              TRUE);
    const std::wstring expected = fs::canonical("/proc/self/exe").wstring();
    EXPECT_EQ(fileNameOf(program), expected);
    EXPECT_EQ(fileNameOf(nullptr), expected);

    // Too small a buffer: the name is cut and the size is returned, as the caller can tell.
    wchar_t small[5];
    EXPECT_EQ(GetModuleFileNameW(program, small, 5), 5u);
    // Five slots hold four characters and the terminator.
    EXPECT_EQ(std::wstring(small), expected.substr(0, 4));

    // Starting from a valid handle shows that the failing call itself sets it to null.
    HMODULE none = program;
    EXPECT_EQ(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr, &none), FALSE);
    EXPECT_EQ(none, nullptr);
}
} // namespace
