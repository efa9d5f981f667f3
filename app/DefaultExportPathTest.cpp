/*
 * Checks the proposed export path and the folder split. The first test runs a table of drawing
 * names and lastDir values against the real settings service, with a temporary working database
 * for each row. The second needs neither, since the split works on the text alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/DefaultExportPath.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/win/RegistryFileTestScope.h"
#include "prefs/LumoraPreferences.h"

namespace
{
struct PathCase
{
    const char* why;
    const wchar_t* drawing;
    std::wstring lastDir; // "<tmp>" stands for an existing folder
    std::wstring expected;
};
} // namespace

TEST(DefaultExportPath, FolderAndStem)
{
    // Declared first so that it outlives the settings service, which saves when it is
    // unregistered. Its folder also serves as the existing lastDir.
    RegistryFileTestScope registry;
    // Fatal on failure, because defaultExportPath() cannot work without the service.
    ASSERT_EQ(LumoraPreferences::registerService(), Acad::eOk);
    const std::wstring existing = std::filesystem::path(registry.folder()).wstring();
    // "plan.old.dxf" must give "plan.old.wrl": only the last extension is replaced.
    const PathCase cases[] = {
        {.why = "empty lastDir: the drawing's folder",
         .drawing = L"/d/Drawing1.dwg",
         .lastDir = L"",
         .expected = L"/d/Drawing1.wrl"},
        {.why = "an existing lastDir without separator gets one",
         .drawing = L"/d/plan.old.dxf",
         .lastDir = existing,
         .expected = existing + L"/plan.old.wrl"},
        {.why = "an existing lastDir with separator keeps one",
         .drawing = L"/d/plan.dxf",
         .lastDir = existing + L"/",
         .expected = existing + L"/plan.wrl"},
        {.why = "a lastDir that no longer exists is ignored",
         .drawing = L"/d/plan.dxf",
         .lastDir = existing + L"/gone",
         .expected = L"/d/plan.wrl"},
        {.why = "a name whose only dot is its first character stays whole",
         .drawing = L"/d/.dxf",
         .lastDir = L"",
         .expected = L"/d/.dxf.wrl"},
    };
    for (const PathCase& c : cases)
    {
        AcDbDatabase database;
        database.setFilename(c.drawing);
        acdbHostApplicationServices()->setWorkingDatabase(&database);
        LumoraPreferences::getInstance()->setLastDir(c.lastDir.c_str());
        // Not fatal, so a failing row is named by its text while the remaining rows and the
        // clean-up still run.
        EXPECT_EQ(defaultExportPath(), c.expected) << c.why;
        // The database is destroyed at the end of this pass, so the host must stop pointing to it
        // first.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    LumoraPreferences::unregisterService();
}

TEST(DefaultExportPath, FolderOfAPath)
{
    EXPECT_EQ(exportFolderOf(L"/out/a.wrl"), L"/out");
    // The last backslash is at index 6, so the first six characters remain.
    EXPECT_EQ(exportFolderOf(L"D:\\Out\\a.wrl"), L"D:\\Out");
    EXPECT_EQ(exportFolderOf(L"a.wrl"), L"");
}
