#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/win/WinTypes.h"
#include "vrml/StairTexture.h"

// What one export did, for a caller that wants to tell the user (LumoraUtils::convertEntities).
struct ConversionReport
{
    // Selected ids that opened as entities and were streamed.
    unsigned long entitiesStreamed = 0;
    // Selected ids without an entity (the error line was printed for each).
    unsigned long idsNotConverted = 0;
    // Meshes the writer started: one per streamed entity that lies directly in the current space.
    unsigned long meshes = 0;
    // Meshes with at least one face: the entity nodes of the file (a stair layout writes only
    // those on its part layers).
    unsigned long entitiesWithFaces = 0;
    // Shapes (one per material of a mesh), faces, and the points the shapes list.
    unsigned long shapes = 0;
    unsigned long faces = 0;
    unsigned long points = 0;
    // Meshes without faces that hold wires or texts (a drawing's 2D content, on request): entity
    // nodes of the file as well.
    unsigned long entitiesWithoutFacesWritten = 0;
    // Wires and texts written.
    unsigned long wires = 0;
    unsigned long texts = 0;
    // Entities, nested ones each counted, whose 2D content was left out because its setting
    // (exportLines, exportFills, exportText) was off.
    struct Withheld
    {
        unsigned long wires = 0;
        unsigned long fills = 0;
        unsigned long text = 0;
    } withheld;
    // Per run-time class name: selected entities that gave no face at all.
    std::map<std::wstring, unsigned long> withoutFaces;
    // Problems met while tessellating, each naming its entity: the first ones in full, the
    // others counted per kind (what the message says without the entity and values it names).
    std::vector<std::wstring> problems;
    unsigned long problemCount = 0;
    std::map<std::wstring, unsigned long> omittedProblems;
    // The writer class asked for was not registered or is no scene writer: nothing was exported.
    bool writerClassMissing = false;
    // The system error code of the first failed write or of the file that could not be created
    // (ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ...); 0 when writing succeeded.
    DWORD writeErrorCode = 0;
    // The bytes the output received (compressed bytes for a compressed file).
    unsigned long long outputBytes = 0;
    // The file to write is the drawing being exported (under any name): nothing was written.
    bool targetIsDrawing = false;
    // Memory ran out: nothing was written, the former file is kept.
    bool outOfMemory = false;
    // The user broke off the export (Ctrl-C): nothing was written, the former file is kept.
    bool cancelled = false;
    // The scale factor setting was not usable and was not applied.
    bool scaleFactorIgnored = false;
    // What a stair writer did about the texture beside its file (kNotWritten for other writers).
    StairTexture stairTexture;
    // The run-time class of the writer that wrote (or was to write) the file: "CstImpStreamVrml"
    // for the capture stream's own (formats/ExportFormat.h names the others).
    std::wstring writerClassName;
};

// Choices of an export beyond the settings.
struct ConversionOptions
{
    // A registered run-time class derived from "CstImpStreamVrml" whose factory makes the scene
    // writer (for instance "DorvanStreamVrml"); null for the writer of the file name's format
    // (formats/ExportFormat.h: the capture stream's own for .wrl and every unknown extension).
    const wchar_t* writerClassName = nullptr;
    // Filled when not null.
    ConversionReport* report = nullptr;
    // The scene goes to the process's standard output; the file name is then only its name in
    // messages.
    bool toStandardOutput = false;
};
