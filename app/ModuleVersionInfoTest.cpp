/*
 * Checks version reading against three kinds of loaded file: this test program with its own
 * version block, the module, and the C library, which has none. A table pairs each with a request
 * and the three expected texts, and one loop runs them all. Separate tests cover the null module
 * and the lookup from handle to file name on which the reading depends.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ModuleVersionInfo.h"
#include "base/ModuleFile.h"
#include "host/win/DynamicLibrary.h"
#include "host/win/VersionInfo.h"

// This test program carries version information of its own, unlike the C library.
LUMORA_VERSION_RESOURCE(testProgramVersion,
                        "ProductVersion=1.2.3.4;FileVersion=10.0.65535.7;CompanyName=Morvel;");

namespace
{
// The address of a function in this program is enough to find the program's own load address.
HINSTANCE testProgram()
{
    return moduleInstanceOf(reinterpret_cast<const void*>(&testProgram));
}
HINSTANCE lumoraModule()
{
    return moduleInstanceOf(reinterpret_cast<const void*>(&readModuleVersion));
}
HINSTANCE cLibrary()
{
    // The C library stays loaded after this use is released: the program needs it.
    const HMODULE library = LoadLibraryW(L"libc.so.6");
    const FARPROC strlenEntry = GetProcAddress(library, "strlen");
    FreeLibrary(library);
    return moduleInstanceOf(reinterpret_cast<const void*>(strlenEntry));
}

struct VersionCase
{
    const char* why;
    // A function and not a handle, so the module is looked up when the test runs and not while the
    // table is being initialised.
    HINSTANCE (*module)();
    const wchar_t* language;
    const wchar_t* key;
    ModuleVersionInfo expected;
};

// The 65535 in the file version is the largest value a 16-bit part can hold, so a part cut short
// or read as signed would show.
const VersionCase kVersionCases[] = {
    {.why = "each part in decimal without leading zeros, most significant first",
     .module = testProgram,
     .language = nullptr,
     .key = nullptr,
     .expected = {.value = L"", .fileVersion = L"10.0.65535.7", .productVersion = L"1.2.3.4"}},
    {.why = "an entry of the string section on request",
     .module = testProgram,
     .language = L"040904b0",
     .key = L"CompanyName",
     .expected = {.value = L"Morvel",
                  .fileVersion = L"10.0.65535.7",
                  .productVersion = L"1.2.3.4"}},
    {.why = "an entry the file lacks leaves the value empty",
     .module = testProgram,
     .language = L"040904b0",
     .key = L"Comments",
     .expected = {.value = L"", .fileVersion = L"10.0.65535.7", .productVersion = L"1.2.3.4"}},
    {.why = "the module's own file: the texts of every VRML header",
     .module = lumoraModule,
     .language = nullptr,
     .key = nullptr,
     .expected = {.value = L"", .fileVersion = L"5.0.0.60831", .productVersion = L"5.0.0.0"}},
    {.why = "a file without version information gives the fallback texts",
     .module = cLibrary,
     .language = L"040904b0",
     .key = L"CompanyName",
     .expected = {.value = L"", .fileVersion = L"5.0.0.60831", .productVersion = L"5.0.0.0"}},
};
} // namespace

TEST(ModuleVersionInfo, ReadsTheVersionOfAModuleFile)
{
    for (const auto& c : kVersionCases)
    {
        // Checked first because a null module would leave all texts empty and hide the real cause
        // behind three mismatches.
        ASSERT_NE(c.module(), nullptr) << c.why;
        ModuleVersionInfo info;
        readModuleVersion(info, c.module(), c.language, c.key);
        EXPECT_EQ(info.value, c.expected.value) << c.why;
        EXPECT_EQ(info.fileVersion, c.expected.fileVersion) << c.why;
        EXPECT_EQ(info.productVersion, c.expected.productVersion) << c.why;
    }
}

TEST(ModuleVersionInfo, WithoutAModuleTheCallersTextsStay)
{
    // One text is empty and two are filled, so the test sees both that nothing is overwritten and
    // that nothing is filled in.
    ModuleVersionInfo info{.value = L"v", .fileVersion = L"", .productVersion = L"p"};
    readModuleVersion(info, nullptr, L"040904b0", L"CompanyName");
    EXPECT_EQ(info.value, L"v");
    EXPECT_EQ(info.fileVersion, L"") << "no fallback either";
    EXPECT_EQ(info.productVersion, L"p");
}

TEST(ModuleFile, NamesTheFileOfALoadedModuleOnly)
{
    EXPECT_NE(moduleFileName(lumoraModule()).find(L"LumoraUi"), std::wstring::npos);
    EXPECT_EQ(moduleFileName(nullptr), L"");
    // The system still finds the module for an address 16 bytes past its start, but the base it
    // reports differs from the address asked about, so the name is refused.
    const auto* inside = reinterpret_cast<const char*>(lumoraModule()) + 16;
    EXPECT_EQ(moduleFileName(reinterpret_cast<HINSTANCE>(const_cast<char*>(inside))), L"")
        << "an address inside a module is no instance";
    EXPECT_EQ(moduleInstanceOf(nullptr), nullptr);
}
