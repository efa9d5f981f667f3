/*
 * Checks the texts for the user against reports filled in by hand and plain error codes, so no
 * drawing is read and no file written.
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
    // Chosen for the edges: counts of 1 need the singular, 1023 is the last size given in bytes,
    // and 0.004 s rounds down to 0.00.
    EXPECT_EQ(exportSummaryLine(report, 1023, 0.004),
              "exported 1 entity: 1 shape, 4 points, 2 faces; 1023 bytes of VRML 2.0 in 0.00 s");
    // The same report is used again, so shapes, points and faces keep their values. 1536 / 1024 is
    // 1.5, and the classes add up to 2 + 1 = 3 entities.
    report.entitiesWithFaces = 2;
    report.withoutFaces = {{L"AcDbLine", 2}, {L"AcDbText", 1}};
    EXPECT_EQ(exportSummaryLine(report, 1536, 2.5),
              "exported 2 entities: 1 shape, 4 points, 2 faces; 1.5 KiB of VRML 2.0 in 2.50 s; 3 "
              "selected "
              "entities without faces: 2 AcDbLine, 1 AcDbText");
    // An empty report: zero takes the plural and the part about missing faces is absent. 3 * 1024
    // * 1024 bytes are exactly 3.0 MiB.
    EXPECT_EQ(exportSummaryLine(ConversionReport{}, 3 * 1024 * 1024, 1),
              "exported 0 entities: 0 shapes, 0 points, 0 faces; 3.0 MiB of VRML 2.0 in 1.00 s");
}

TEST(ExportSummary, LineNamesTheFormatItsWriterWrote)
{
    const struct
    {
        const wchar_t* writerClass;
        const char* title;
    } cases[] = {
        {L"CstImpStreamVrml", "VRML 2.0"},       {L"DorvanStreamVrml", "VRML 2.0"},
        {L"CstImpStreamX3dv", "X3D classic"},    {L"CstImpStreamX3d", "X3D XML"},
        {L"CstImpStreamGlb", "glTF 2.0 binary"}, {L"CstImpStreamGltf", "glTF 2.0 with .bin"}};
    for (const auto& c : cases)
    {
        ConversionReport report;
        report.writerClassName = c.writerClass;
        // All cases share this statement, so the title is added to the failure message to tell
        // which one failed; the loop still goes on to the others.
        EXPECT_NE(
            exportSummaryLine(report, 10, 0).find(std::string("10 bytes of ") + c.title + " in"),
            std::string::npos)
            << c.title;
    }
}

TEST(ExportSummary, FailureReasons)
{
    // Code 0 means no error and gives no text.
    EXPECT_EQ(writeFailureReason(0), "");
    EXPECT_EQ(writeFailureReason(ERROR_PATH_NOT_FOUND), "the folder does not exist");
    EXPECT_EQ(writeFailureReason(ERROR_DISK_FULL), "the disk is full");
    EXPECT_EQ(writeFailureReason(ERROR_ACCESS_DENIED), "permission denied");
    // A code without a text of its own falls to the default branch, which prints the number.
    EXPECT_EQ(writeFailureReason(1234), "system error 1234");
}
