#pragma once
#include <string>

#include "export/ConversionReport.h"
#include "host/db/AcDbObjectId.h"
#include "host/rx/AcArray.h"

// One export asked of the module by a program that answers for the user (the batch export of
// `lumora export`, a window's own export): what to write, from what, how. A person at the host
// uses the "lumora" command instead, which asks for the file and the objects itself.
struct ExportRequest
{
    // The file to write, a full path. The former file stays as it was unless the export succeeds.
    std::wstring target;
    // The entities to export, in order; ids that open as no entity are named and left out.
    AcArray<AcDbObjectId> selection;
    // A registered run-time class derived from "CstImpStreamVrml" that makes the scene writer
    // ("DorvanStreamVrml" for the stair scene); null for the plain scene writer.
    const wchar_t* writerClassName = nullptr;
    // The scene goes to the process's standard output (for a pipe); `target` is then only its
    // name in messages.
    bool toStandardOutput = false;
};

// What an export did.
struct ExportReport
{
    // The file was written completely and without error.
    bool exported = false;
    // The file written: the request's target when exported, else empty.
    std::wstring file;
    // The counts of what was written, the tessellation's problems and the write error, if any.
    ConversionReport conversion;
};

// Exports `request` in the command guard, as the "lumora" command exports what its user chose:
// the drawing's changes are kept when it exported and rolled back otherwise. It asks nothing,
// shows no box of its own and leaves the settings (lastDir too) as they are. An empty selection
// exports nothing.
ExportReport runExportRequest(const ExportRequest& request);

// The same without the guard, for a command body that already runs in it.
ExportReport exportRequested(const ExportRequest& request);
