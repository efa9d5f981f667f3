#include <gtest/gtest.h>

#include "host/win/Registry.h"

namespace
{
TEST(Registry, MissingKeyCannotBeOpened)
{
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Nobody\\Here", 0, KEY_READ, &key), ERROR_SUCCESS);
}
} // namespace
