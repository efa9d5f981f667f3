#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/CResString.h"
#include "base/ModuleResources.h"
#include "host/ap/AcApDocManager.h"
#include "host/win/DynamicLibrary.h"
#include "host/win/WideText.h"

namespace
{
// The strings live in the resource module beside the module, as the module loads it.
class ResourceModuleEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        m_library = LoadLibraryW(utf8ToWide(LUMORA_MODULE_DIR "/LumoraUiRes.so").c_str());
        ASSERT_NE(m_library, nullptr);
        setLumoraResourceInstance(m_library);
    }
    void TearDown() override
    {
        setLumoraResourceInstance(nullptr);
        FreeLibrary(m_library);
    }

  private:
    HMODULE m_library = nullptr;
};
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ResourceModuleEnvironment);
} // namespace

TEST(CResString, EveryRoleHasATextAndOtherNumbersAreEmpty)
{
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25})
        EXPECT_FALSE(g_resString.load(id).empty()) << "string " << id;
    for (int id : {0, 10, 14, 26, -1})
        EXPECT_TRUE(g_resString.load(id).empty()) << "string " << id;
}

TEST(CResString, FilterIsInTheDialogForm)
{
    // Description and pattern pairs, each followed by a bar, and a closing bar: a filter without
    // the final "||" or with an odd count shows a garbled or empty type list.
    const std::wstring filter = g_resString.load(CResString::kExportFilter);
    ASSERT_GE(filter.size(), 2u);
    EXPECT_EQ(filter.substr(filter.size() - 2), L"||");
    const auto bars = std::count(filter.begin(), filter.end(), L'|');
    EXPECT_EQ((bars - 1) % 2, 0) << "pairs";
    for (const wchar_t* pattern : {L"|*.wrl|", L"|*.x3dv|", L"|*.x3d|", L"|*.glb|", L"|*.gltf|"})
        EXPECT_NE(filter.find(pattern), std::wstring::npos) << "every format has its type";
}

TEST(CResString, ListEntriesAreDistinct)
{
    // The lists map positions to settings: two equal entries would make two settings look alike.
    EXPECT_NE(g_resString.load(15), g_resString.load(16));
    EXPECT_NE(g_resString.load(16), g_resString.load(17));
    EXPECT_NE(g_resString.load(18), g_resString.load(19));
    EXPECT_NE(g_resString.load(19), g_resString.load(20));
}

TEST(CResString, LoadInsideAnotherPushLeavesThatHandleCurrent)
{
    auto* dialogResources = reinterpret_cast<HINSTANCE>(&g_resString);
    acDocManager->pushResourceHandle(dialogResources);
    EXPECT_FALSE(g_resString.load(CResString::kExportFailedCaption).empty());
    EXPECT_EQ(acDocManager->curResourceHandle(), dialogResources);
    EXPECT_EQ(acDocManager->resourceDepth(), 1u);
    acDocManager->popResourceHandle();
}

TEST(CResString, WithoutResourceModuleEveryStringIsEmpty)
{
    const HINSTANCE loaded = lumoraResourceInstance();
    setLumoraResourceInstance(nullptr);
    EXPECT_TRUE(g_resString.load(CResString::kExportFilter).empty());
    setLumoraResourceInstance(loaded);
}
