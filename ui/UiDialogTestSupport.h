#pragma once
// For the dialog tests: the settings service on a registry file of its own, the module's
// resources current, and dialogs answered as terminal forms from a script. One test file of the
// program adds the PreferencesTestEnvironment.
#include <gtest/gtest.h>

#include "base/ModuleResources.h"
#include "host/ui/UiTestSupport.h"
#include "host/win/DynamicLibrary.h"
#include "host/win/WideText.h"
#include "prefs/PreferencesTestEnvironment.h"

class DialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!lumoraResourceInstance())
        {
            setLumoraResourceInstance(LoadLibraryW(utf8ToWide(LUMORA_RESOURCE_MODULE).c_str()));
            ASSERT_NE(lumoraResourceInstance(), nullptr);
        }
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(lumoraResourceInstance());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }

    static LumoraPreferences& prefs() { return *LumoraPreferences::getInstance(); }

  private:
    HINSTANCE m_previous = nullptr;
};
