/*
 * Checks the exact wording of the summary line and of the failure reasons, with values chosen at
 * the limits between units and between singular and plural.
 */
#include <gtest/gtest.h>

#include "cli/ExportSummary.h"

TEST(ExportSummary, LineCountsSizesAndEntitiesWithoutFaces)
{
    ConversionReport report;
    report.entitiesWithFaces = 1;
    report.shapes = 1;
    report.points = 4;
    report.faces = 2;
    // 1023 is the largest size still given in bytes, and 0.004 s rounds down to 0.00.
    EXPECT_EQ(exportSummaryLine(report, 1023, 0.004),
              "exported 1 entity: 1 shape, 4 points, 2 faces; 1023 bytes in 0.00 s");
    report.entitiesWithFaces = 2;
    // The total in the expected line is the sum over the classes, 2 + 1 = 3.
    report.withoutFaces = {{L"AcDbLine", 2}, {L"AcDbText", 1}};
    EXPECT_EQ(exportSummaryLine(report, 1536, 2.5),
              "exported 2 entities: 1 shape, 4 points, 2 faces; 1.5 KiB in 2.50 s; 3 selected "
              "entities without faces: 2 AcDbLine, 1 AcDbText");
    EXPECT_EQ(exportSummaryLine(ConversionReport{}, 3 * 1024 * 1024, 1),
              "exported 0 entities: 0 shapes, 0 points, 0 faces; 3.0 MiB in 1.00 s");
}

TEST(ExportSummary, FailureReasons)
{
    EXPECT_EQ(writeFailureReason(0), "");
    EXPECT_EQ(writeFailureReason(ERROR_PATH_NOT_FOUND), "the folder does not exist");
    EXPECT_EQ(writeFailureReason(ERROR_DISK_FULL), "the disk is full");
    EXPECT_EQ(writeFailureReason(ERROR_ACCESS_DENIED), "permission denied");
    // A code without a text of its own falls back to its number.
    EXPECT_EQ(writeFailureReason(1234), "system error 1234");
}
