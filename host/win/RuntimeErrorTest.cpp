/*
 * Provokes real failures through stdio and checks which system code the errno left behind turns
 * into, then checks what is reported when nothing failed. The record is reset before each provoked
 * failure, since an errno left by an earlier call would count as one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/win/RuntimeError.h"

namespace
{
unsigned long recorded()
{
    unsigned long code = 12345;
    EXPECT_EQ(_get_doserrno(&code), 0);
    return code;
}

// Failures of the C run-time's own file functions, as a library that uses them (zlib) leaves
// them, read as the system's codes.
TEST(RuntimeError, FailuresOfTheRunTimesFileCallsCarryTheSystemsCodes)
{
    const std::string missing =
        (std::filesystem::temp_directory_path() / "lumora-no-such-folder" / "x.gz").string();
    _set_doserrno(0);
    EXPECT_EQ(std::fopen(missing.c_str(), "rb"), nullptr);
    // The folder is missing too, yet the code is that of a missing file, because _get_doserrno
    // passes no path to check.
    EXPECT_EQ(recorded(), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));

    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full here";
    _set_doserrno(0);
    std::fputs("#VRML V2.0 utf8\n", full);
    // stdio buffers the short text, so the full device is noticed only at the flush.
    EXPECT_NE(std::fflush(full), 0);
    EXPECT_EQ(recorded(), static_cast<unsigned long>(ERROR_DISK_FULL));
    std::fclose(full);
}

TEST(RuntimeError, WithoutAFailureTheValueSetIsReported)
{
    _set_doserrno(0);
    EXPECT_EQ(recorded(), 0u) << "nothing failed: a caller falls back to a code of its own";
    _set_doserrno(ERROR_WRITE_FAULT);
    EXPECT_EQ(recorded(), static_cast<unsigned long>(ERROR_WRITE_FAULT));
    EXPECT_NE(_get_doserrno(nullptr), 0);
}
} // namespace
