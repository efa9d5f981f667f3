#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The file formats an export can write, one scene writer each. The VRML writer is the capture
// stream's own; the others are run-time classes registered beside it and made by name.
enum class ExportFormat
{
    kVrml,       // VRML 2.0, .wrl (gzip-compressed in place when the settings ask)
    kX3dClassic, // X3D classic encoding, .x3dv (.x3dvz compressed)
    kX3dXml,     // X3D XML encoding, .x3d (.x3dz compressed)
    kGlb,        // glTF 2.0 binary, .glb
    kGltf,       // glTF 2.0 JSON with its buffer in a .bin beside it, .gltf
};

struct ExportFormatInfo
{
    ExportFormat format;
    const char* name;             // as --format takes it: "vrml", "x3dv", "x3d", "glb", "gltf"
    const wchar_t* extension;     // with its point: L".wrl"
    const wchar_t* writerClass;   // the registered writer class; null for the capture stream's own
    const wchar_t* explicitClass; // the class that writes it when --format names it
    const char* title;            // for people: "VRML 2.0", "glTF 2.0 binary", ...
};

// Every format, VRML first.
std::span<const ExportFormatInfo> exportFormats();
const ExportFormatInfo& exportFormatInfo(ExportFormat format);
// The format of a --format name (case ignored); nothing for an unknown name.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
// The format a file name's extension picks, case ignored: .x3dv/.x3dvz, .x3d/.x3dz, .glb, .gltf;
// VRML for every other name (.wrl, none, anything else), as before there were other formats.
ExportFormat exportFormatOfPath(std::wstring_view path);
// The format a writer class writes: VRML for the VRML writers (the capture stream's own, the
// stair writer) and every class the table does not name.
const ExportFormatInfo& exportFormatOfWriter(std::wstring_view writerClass);
// The name a file of `format` is written under: X3D compressed (the setting compression not 0)
// takes the encoding's compressed extension, .x3dvz or .x3dz, in place of .x3dv or .x3d; every
// other name stays as it is (a compressed VRML file keeps its .wrl).
std::wstring writtenFileName(std::wstring_view path, ExportFormat format, int compression);
// The names --format takes, "vrml|x3dv|x3d|glb|gltf".
std::string exportFormatNames();
