#pragma once
#include <string>

// The host's own commands, added to the command processor: OPEN, CLOSE, SAVE, SAVEAS, QUIT, LIST,
// APPLOAD, ARX, MENULOAD, MENUUNLOAD, SETVAR and HELP.
//
// Drawings are DXF files. SAVE writes the changes back into the drawing's file, every other byte
// as it was, keeping the previous file as NAME.bak; CLOSE and QUIT ask before unsaved changes are
// lost (Yes saves, No discards).
void registerHostCommands();

// Opens the DXF file `path` as a new current document, printing what was repaired; false, with
// the reason printed, when it cannot be read.
bool openDrawingDocument(const std::wstring& path);
