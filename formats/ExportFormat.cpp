/*
 * Maps between export formats, their names, file extensions and writer classes. One constant table
 * answers the lookups by format, by name and by writer class, while extensions are tested one by
 * one because each X3D encoding has a second, compressed one. Lookups by path, format or writer
 * fall back to VRML, but an unknown name gives an empty result so that the caller can tell.
 */
#include "formats/ExportFormat.h"

#include <array>
#include <cwctype>

namespace
{
// The VRML entry must stay first, because kFormats[0] is the fallback of the lookups below. The
// order also fixes the text of exportFormatNames().
constexpr std::array<ExportFormatInfo, 5> kFormats{{
    {ExportFormat::kVrml, "vrml", L".wrl", nullptr, L"CstImpStreamVrml", "VRML 2.0"},
    {ExportFormat::kX3dClassic, "x3dv", L".x3dv", L"CstImpStreamX3dv", L"CstImpStreamX3dv",
     "X3D classic"},
    {ExportFormat::kX3dXml, "x3d", L".x3d", L"CstImpStreamX3d", L"CstImpStreamX3d", "X3D XML"},
    {ExportFormat::kGlb, "glb", L".glb", L"CstImpStreamGlb", L"CstImpStreamGlb", "glTF 2.0 binary"},
    {ExportFormat::kGltf, "gltf", L".gltf", L"CstImpStreamGltf", L"CstImpStreamGltf",
     "glTF 2.0 with .bin"},
}};

// Only `text` is folded, so `ending` must be given in lower case.
bool endsWithFolded(std::wstring_view text, std::wstring_view ending)
{
    if (text.size() < ending.size())
        return false;
    const std::wstring_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::towlower(static_cast<wint_t>(tail[i])) != static_cast<wint_t>(ending[i]))
            return false;
    return true;
}
} // namespace

std::span<const ExportFormatInfo> exportFormats()
{
    return kFormats;
}

const ExportFormatInfo& exportFormatInfo(ExportFormat format)
{
    for (const ExportFormatInfo& info : kFormats)
        if (info.format == format)
            return info;
    return kFormats[0];
}

std::optional<ExportFormat> exportFormatNamed(std::string_view name)
{
    for (const ExportFormatInfo& info : kFormats)
    {
        const std::string_view known = info.name;
        // Comparing the lengths first keeps "x3d" from matching "x3dv" and known[i] within range.
        bool same = known.size() == name.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
        if (same)
            return info.format;
    }
    return std::nullopt;
}

ExportFormat exportFormatOfPath(std::wstring_view path)
{
    if (endsWithFolded(path, L".x3dv") || endsWithFolded(path, L".x3dvz"))
        return ExportFormat::kX3dClassic;
    if (endsWithFolded(path, L".x3d") || endsWithFolded(path, L".x3dz"))
        return ExportFormat::kX3dXml;
    if (endsWithFolded(path, L".glb"))
        return ExportFormat::kGlb;
    if (endsWithFolded(path, L".gltf"))
        return ExportFormat::kGltf;
    return ExportFormat::kVrml;
}

const ExportFormatInfo& exportFormatOfWriter(std::wstring_view writerClass)
{
    // The null test comes first because a wide string view cannot be built from a null pointer.
    for (const ExportFormatInfo& info : kFormats)
        if (info.writerClass != nullptr && writerClass == info.writerClass)
            return info;
    return kFormats[0];
}

std::wstring writtenFileName(std::wstring_view path, ExportFormat format, int compression)
{
    const bool x3d = format == ExportFormat::kX3dClassic || format == ExportFormat::kX3dXml;
    // A name that already ends in .x3dvz or .x3dz matches neither ending, so it gets no second z.
    if (x3d && compression != 0 &&
        (endsWithFolded(path, L".x3dv") || endsWithFolded(path, L".x3d")))
        return std::wstring(path) + L"z";
    return std::wstring(path);
}

std::string exportFormatNames()
{
    std::string names;
    for (const ExportFormatInfo& info : kFormats)
        names += (names.empty() ? "" : "|") + std::string(info.name);
    return names;
}
