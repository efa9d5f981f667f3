#pragma once
#include <memory>
#include <string_view>

#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfIssues.h"
#include "host/rx/AcadStatus.h"

// Drawings in DXF files: reading one into a database, making it the working drawing, and saving
// the changes made to it back into its file.
//
//     DxfIssues issues;
//     if (openDxfDrawing(L"/drawings/house.dxf", issues) != Acad::eOk)
//         fail(issues.report("house.dxf"));
//     AcDbDatabase* db = acdbCurDwg();   // commands work on it
//     ...
//     saveDxfDrawing(db, issues);        // the file now holds the changes, house.dxf.bak the old
//
// Every problem found in a file that could be read (damage, missing definitions, repaired values)
// is reported to `issues` and the result is still eOk; the status fails only when there is no
// drawing to work on.

// Reads the file at `path` into a new database that the caller owns. eOk with `db` set (issues
// may list damage); eFileNotFound when the file does not exist; eFilerError when it cannot be read
// or is no DXF file (the reason is in `issues`); `db` is then null.
Acad::ErrorStatus readDxfDrawing(const wchar_t* path, AcDbDatabase*& db, DxfIssues& issues);

// As readDxfDrawing from bytes in memory (`sourceName` names them in messages). Such a drawing
// has no file to be saved into. Null when the bytes are no DXF file.
std::unique_ptr<AcDbDatabase>
readDxfDrawingFromBytes(std::string_view bytes, std::string_view sourceName, DxfIssues& issues);

// Reads the file and makes it the host's working database (acdbCurDwg()). The drawing opened this
// way belongs to this function until closeDxfDrawing or the next openDxfDrawing, which delete it;
// a failed open leaves the working database as it was.
Acad::ErrorStatus openDxfDrawing(const wchar_t* path, DxfIssues& issues);
// Deletes the drawing openDxfDrawing opened; the working database becomes null when it was that.
void closeDxfDrawing();

// Lets a drawing read from a DXF file forget the copy of the file that it keeps for saving into
// it: for a drawing that is only read (an export), whose file may be as large as everything else
// it holds. saveDxfDrawing refuses it afterwards (eNotApplicable, with the reason). Nothing for a
// null database or one not read from a DXF file.
void releaseDxfFileBytes(AcDbDatabase* db);

// Saves the changes of `db` (read from a DXF file) into that file: only the changed groups are
// rewritten, every other byte stays as it was (see DxfSplicer), the file is replaced atomically and
// the previous one kept as NAME.bak. eOk also when there was nothing to save. eNullObjectPointer
// for a null database; eNotApplicable for one not read from a DXF file; eNotImplementedYet when a
// change cannot be saved into the file (nothing is written); eFilerError when the file cannot be
// written or was changed by another program since it was read (it is left as it was). The
// reasons are in `issues`.
Acad::ErrorStatus saveDxfDrawing(AcDbDatabase* db, DxfIssues& issues);
Acad::ErrorStatus saveDxfDrawing(AcDbDatabase* db);

// Saves `db` (read from a DXF file) as the file `path`: the bytes of the file it was read from
// with its changes spliced in, written atomically (a file already at `path` is kept as NAME.bak,
// `keptBackup` says whether). Afterwards `path` (made absolute) is the drawing's file: later saves
// go there, and the file it was read from stays as it was. A `path` that names the drawing's own
// file (also through a link or another relative name), or an empty one, is a saveDxfDrawing.
// eFilerError with the reason in `issues` when `path` cannot be written (a folder, a device, a
// missing or unwritable folder, a file that may not be written); otherwise as saveDxfDrawing.
Acad::ErrorStatus saveDxfDrawingAs(AcDbDatabase* db, const wchar_t* path, DxfIssues& issues,
                                   bool* keptBackup = nullptr);
