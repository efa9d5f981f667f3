#include <gtest/gtest.h>

#include "prefs/LumoraPreferences.h"

TEST(LumoraPreferences, Placeholder) { SUCCEED(); }
