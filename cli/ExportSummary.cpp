/*
 * Turns the figures of a finished export, or the error code of a failed write, into one line of
 * text. The line is put together from small pieces; the optional ones bring their own leading
 * separator and are empty when there is nothing to tell, so they can be appended without a test.
 * Numbers go through std::to_chars, which ignores the locale.
 */
#include "cli/ExportSummary.h"

#include <charconv>

#include "host/win/QuotedText.h"
#include "host/win/WideText.h"

namespace
{
std::string number(unsigned long long value)
{
    // The largest 64-bit value has 20 digits, so the conversion fits.
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// `value` with `places` digits after the point.
std::string fixed(double value, int places)
{
    // At two places this leaves room for 61 digits before the point, far more than a file size
    // needs.
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, places);
    return std::string(digits, result.ptr);
}

// Only 1 takes the singular; 0 reads "0 faces".
std::string counted(unsigned long long count, const char* one, const char* many)
{
    return number(count) + " " + (count == 1 ? one : many);
}

// The unit is chosen before rounding: 1023 stays "1023 bytes", 1536 becomes "1.5 KiB", and 1048575
// shows as "1024.0 KiB". MiB is the largest unit, so 2 GiB reads "2048.0 MiB".
std::string sizeText(std::uintmax_t bytes)
{
    if (bytes < 1024)
        return counted(bytes, "byte", "bytes");
    if (bytes < 1024 * 1024)
        return fixed(static_cast<double>(bytes) / 1024, 1) + " KiB";
    return fixed(static_cast<double>(bytes) / (1024 * 1024), 1) + " MiB";
}

// Sums the counts and lists the classes in one pass, in the report's order: 2 AcDbLine and 1
// AcDbText give a total of 3 and "2 AcDbLine, 1 AcDbText".
std::string withoutFacesText(const ConversionReport& report)
{
    unsigned long total = 0;
    std::string byClass;
    for (const auto& [className, count] : report.withoutFaces)
    {
        total += count;
        byClass += (byClass.empty() ? "" : ", ") + number(count) + " " + escapedText(className);
    }
    if (total == 0)
        return std::string();
    return "; " + counted(total, "selected entity", "selected entities") +
           " without faces: " + byClass;
}
} // namespace

// The wires and texts of a drawing's 2D content, when there are any.
std::string flatText(const ConversionReport& report)
{
    std::string text;
    if (report.wires > 0)
        text += ", " + counted(report.wires, "wire", "wires");
    if (report.texts > 0)
        text += ", " + counted(report.texts, "text", "texts");
    return text;
}

// The stair scene's texture: made beside the file, or found there.
std::string textureText(const ConversionReport& report)
{
    switch (report.stairTexture.outcome)
    {
    case StairTexture::kWritten:
        return "; wrote its texture " + escapedText(report.stairTexture.path);
    case StairTexture::kPresent:
        return "; its texture " + escapedText(report.stairTexture.path) + " was there already";
    default:
        return std::string();
    }
}

// The first count adds the entities written without faces to those with faces: 2 and 1 read "3
// entities".
std::string exportSummaryLine(const ConversionReport& report, std::uintmax_t fileBytes,
                              double seconds)
{
    return "exported " +
           counted(report.entitiesWithFaces + report.entitiesWithoutFacesWritten, "entity",
                   "entities") +
           ": " + counted(report.shapes, "shape", "shapes") + ", " +
           counted(report.points, "point", "points") + ", " +
           counted(report.faces, "face", "faces") + flatText(report) + "; " + sizeText(fileBytes) +
           " in " + fixed(seconds, 2) + " s" + withoutFacesText(report) + textureText(report);
}

std::string writeFailureReason(DWORD systemErrorCode)
{
    switch (static_cast<LONG>(systemErrorCode))
    {
    case ERROR_SUCCESS:
        return std::string();
    // Writing creates the file, so a "not found" code points at its folder; both codes share one
    // text.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "permission denied";
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the name is too long";
    case ERROR_FILE_TOO_LARGE:
        return "the file is too large";
    default:
        return "system error " + number(systemErrorCode);
    }
}
