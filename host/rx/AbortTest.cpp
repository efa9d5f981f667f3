/*
 * Runs acrx_abort in a child process and checks its exit status and formatted error output.
 */
#include <gtest/gtest.h>

#include "host/rx/acrxAbort.h"

namespace
{
TEST(AcrxAbortDeathTest, PrintsTheMessageAndEndsTheProcess)
{
    EXPECT_EXIT(acrx_abort(L"%s(): %ls %d", L"getInstance", L"Null pointer", 7),
                testing::ExitedWithCode(kAcrxAbortExitStatus), "getInstance\\(\\): Null pointer 7");
}
} // namespace
