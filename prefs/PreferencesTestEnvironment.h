#pragma once
// For tests: the settings service, registered for the whole test program on a registry file of
// its own (RegistryFileTestScope), so that no test reads or writes the user's settings.
//   ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);
#include <gtest/gtest.h>

#include <memory>

#include "host/win/RegistryFileTestScope.h"
#include "prefs/LumoraPreferences.h"

class PreferencesTestEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        m_registry = std::make_unique<RegistryFileTestScope>();
        ASSERT_EQ(LumoraPreferences::registerService(), Acad::eOk);
    }
    void TearDown() override
    {
        LumoraPreferences::unregisterService();
        m_registry.reset();
    }

  private:
    std::unique_ptr<RegistryFileTestScope> m_registry;
};
