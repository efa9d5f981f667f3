/*
 * Reads DXF files into databases and writes a database's changes back by splicing them into the
 * bytes it was read from. Each read builds a DxfDrawingSource, fills a database from it and hands
 * the source to that database, where the save functions find it again through fileOrigin(). A save
 * runs in a fixed order: check the source, plan the edits, apply them, compare the result with the
 * original, write the file, then make the source describe what was written. A failure before the
 * write succeeds leaves the source and the change journal as they were.
 */
#include "host/dxf/DxfDrawing.h"

#include <new>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "host/db/AcDbHostApplicationServices.h"
#include "host/dxf/DxfAtomicFile.h"
#include "host/dxf/DxfDatabaseReader.h"
#include "host/dxf/DxfSplicer.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
// Owns the drawing that openDxfDrawing made the working one. A database from readDxfDrawing never
// comes here unless openDxfDrawing asked for it; otherwise its caller deletes it.
std::unique_ptr<AcDbDatabase> g_opened;

// The part after the last slash: "/drawings/house.dxf" gives "house.dxf", and a name without a
// slash comes back whole.
std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<AcDbDatabase> readSource(std::unique_ptr<DxfDrawingSource> source,
                                         DxfIssues& issues)
{
    auto db = std::make_unique<AcDbDatabase>(false);
    if (!DxfDatabaseReader::read(*source, *db, issues))
        return nullptr;
    // The path is needed here, so this comes before the source is moved into the database. Bytes
    // given in memory have no path, and their database gets no file name.
    if (!source->path.empty())
        db->setFilename(pathBytesToWide(source->path).c_str());
    db->setFileOrigin(std::move(source));
    return db;
}

// The written file reads as the original did: the same tags up to its EOF group, no new damage.
bool readsAsWell(std::string_view original, std::string_view written)
{
    DxfTagReader before(original);
    DxfTagReader after(written);
    DxfTag tag;
    // Both readers are run to the end first, because whether EOF was reached and how many issues
    // there are is known only then. With two issues in the original, two or fewer in the written
    // bytes pass and three do not.
    while (before.next(tag))
        ;
    while (after.next(tag))
        ;
    return after.format() == before.format() && after.reachedEof() == before.reachedEof() &&
           after.issues().count() <= before.issues().count();
}
} // namespace

Acad::ErrorStatus readDxfDrawing(const wchar_t* path, AcDbDatabase*& db, DxfIssues& issues)
{
    db = nullptr;
    issues.clear();
    if (path == nullptr || *path == L'\0')
    {
        issues.error({}, "no drawing file named");
        return Acad::eInvalidInput;
    }
    auto source = std::make_unique<DxfDrawingSource>();
    source->path = widePathBytes(path);
    source->sourceName = fileName(source->path);
    std::string error;
    if (!source->file.read(source->path, error))
    {
        // errno is looked at only when access() has failed, and before the next call can change
        // it. A file that exists but cannot be read therefore gives eFilerError, not
        // eFileNotFound.
        const bool missing = ::access(source->path.c_str(), F_OK) != 0 && errno == ENOENT;
        issues.error({}, error);
        return missing ? Acad::eFileNotFound : Acad::eFilerError;
    }
    // Kept for saveDxfDrawing, which hands it with the kept bytes to DxfAtomicFile::replace.
    DxfFileStamp::of(source->path, source->stamp);
    std::unique_ptr<AcDbDatabase> read;
    try
    {
        // Running out of memory here becomes a status; the half-built database is freed as the
        // exception passes, and `db` stays null.
        read = readSource(std::move(source), issues);
    }
    catch (const std::bad_alloc&)
    {
        issues.error({}, "not enough memory to read the drawing");
        return Acad::eOutOfMemory;
    }
    if (!read)
        return Acad::eFilerError;
    db = read.release();
    return Acad::eOk;
}

std::unique_ptr<AcDbDatabase>
readDxfDrawingFromBytes(std::string_view bytes, std::string_view sourceName, DxfIssues& issues)
{
    issues.clear();
    auto source = std::make_unique<DxfDrawingSource>();
    // `path` stays empty, which is how savableSource recognises a drawing without a file and
    // refuses to save it.
    source->sourceName = sourceName;
    if (!source->file.assign(bytes))
    {
        issues.error({}, "not enough memory for " + std::to_string(bytes.size()) + " bytes");
        return nullptr;
    }
    return readSource(std::move(source), issues);
}

Acad::ErrorStatus openDxfDrawing(const wchar_t* path, DxfIssues& issues)
{
    AcDbDatabase* db = nullptr;
    const Acad::ErrorStatus status = readDxfDrawing(path, db, issues);
    // The new drawing is read completely before the old one is closed, so a failed open leaves the
    // old one open. After a successful open, pointers into the earlier drawing are no longer
    // valid.
    if (status != Acad::eOk)
        return status;
    closeDxfDrawing();
    g_opened.reset(db);
    acdbHostApplicationServices()->setWorkingDatabase(db);
    return Acad::eOk;
}

void closeDxfDrawing()
{
    g_opened.reset();
}

void releaseDxfFileBytes(AcDbDatabase* db)
{
    if (db == nullptr)
        return;
    if (auto* source = dynamic_cast<DxfDrawingSource*>(db->fileOrigin()))
        source->release();
}

namespace
{
// The kept file of a drawing that can be saved, else null with the reason in `issues` and
// `status`.
DxfDrawingSource* savableSource(AcDbDatabase* db, DxfIssues& issues, Acad::ErrorStatus& status)
{
    // Stands for every refusal below except that of a null database. It is also what `status`
    // holds on success, so callers look at it only when the result is null.
    status = Acad::eNotApplicable;
    if (db == nullptr)
    {
        status = Acad::eNullObjectPointer;
        return nullptr;
    }
    auto* source = dynamic_cast<DxfDrawingSource*>(db->fileOrigin());
    if (source == nullptr || source->path.empty())
    {
        issues.error({}, "the drawing was not read from a DXF file; there is no file to save into");
        return nullptr;
    }
    if (source->released)
    {
        issues.error({}, "the drawing was read without keeping " + source->path +
                             "; it cannot be saved into it");
        return nullptr;
    }
    // adoptSavedBytes sets kNotDxf when it could not keep the saved bytes, and this check then
    // turns down later saves.
    if (source->format != DxfTagReader::kAscii && source->format != DxfTagReader::kBinary)
        return nullptr;
    return source;
}

// The file's bytes with the drawing's changes spliced in; false (reason in `issues`) when the
// changes cannot be saved into them or the result would not read as the original.
bool splicedBytes(DxfDrawingSource& source, const std::string& target, DxfSplicer& splicer,
                  std::string& bytes, DxfIssues& issues, Acad::ErrorStatus& status)
{
    if (!splicer.plan(issues))
    {
        issues.error({}, "the changes are not saved into " + target);
        status = Acad::eNotImplementedYet;
        return false;
    }
    // Without edits the kept bytes are used unchanged, so an unmodified drawing can still be saved
    // under another name; being identical, they need no comparison.
    bytes = splicer.edits().empty() ? std::string(source.bytes()) : splicer.apply();
    if (!splicer.edits().empty() && !readsAsWell(source.bytes(), bytes))
    {
        issues.error({},
                     "cannot save " + target +
                         ": the spliced file would not read as the original; it is left as it is");
        status = Acad::eFilerError;
        return false;
    }
    return true;
}

// After `bytes` were written as the drawing's file: the kept copy and the record places follow
// them, and the drawing has no unsaved changes.
void adoptSavedBytes(AcDbDatabase& db, DxfDrawingSource& source, const DxfSplicer& splicer,
                     const std::string& bytes, const DxfFileStamp& written, DxfIssues& issues)
{
    std::vector<DxfDrawingSource::Shift> shifts;
    // Replacing bytes 100 up to 104 by 7 new ones gives {100, 4, 7}, and a record that began at
    // 500 then begins at 503.
    for (const DxfSplicer::Edit& edit : splicer.edits())
        shifts.push_back({edit.begin, edit.end - edit.begin, edit.bytes.size()});
    source.shiftRecords(shifts);
    // Noted after the shift, because these offsets already count in the new bytes and must not be
    // moved again. Sorting follows the last note, as recordOf needs it.
    for (const auto& [id, offset] : splicer.placedRecords())
        source.noteRecord(id, offset);
    source.sortRecords();
    source.stamp = written;
    if (!source.file.assign(bytes))
    {
        // The records were moved for the new bytes: the old ones must not be spliced again.
        source.format = DxfTagReader::kNotDxf;
        issues.warning({}, "not enough memory to keep the saved file; it cannot be saved again");
    }
    // Also done when the bytes could not be kept: the file on disk already holds the changes.
    db.clearChangeJournal();
}

// Whether the two names stand for one file (also through links or relative names).
bool sameFile(const std::string& a, const std::string& b)
{
    DxfFileStamp first;
    DxfFileStamp second;
    // A file that does not exist has no stamp, so a new target counts as a different file.
    return DxfFileStamp::of(a, first) && DxfFileStamp::of(b, second) &&
           first.device == second.device && first.inode == second.inode;
}

// `path` made absolute, so that the drawing's file stays the same whatever folder comes later.
std::string absolutePath(const std::string& path)
{
    // Only the current folder is put in front: "../b.dxf" in "/work/a" becomes "/work/a/../b.dxf".
    // If that folder cannot be had, the name stays relative.
    if (path.empty() || path.front() == '/')
        return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + "/" + path;
}
} // namespace

Acad::ErrorStatus saveDxfDrawing(AcDbDatabase* db, DxfIssues& issues)
{
    Acad::ErrorStatus status = Acad::eOk;
    DxfDrawingSource* source = savableSource(db, issues, status);
    if (source == nullptr)
        return status;
    DxfSplicer splicer(*db, *source);
    if (!splicer.plan(issues))
    {
        issues.error({}, "the changes are not saved into " + source->path);
        return Acad::eNotImplementedYet;
    }
    // Nothing to write: the file is not touched and no backup is made.
    if (splicer.edits().empty())
        return Acad::eOk;
    const std::string bytes = splicer.apply();
    if (!readsAsWell(source->bytes(), bytes))
    {
        issues.error({},
                     "cannot save " + source->path +
                         ": the spliced file would not read as the original; it is left as it is");
        return Acad::eFilerError;
    }
    DxfFileStamp written;
    std::string error;
    // The old bytes and stamp go along so that a file changed since it was read is refused, not
    // overwritten. They must still be the old ones, so adoptSavedBytes comes only after this
    // succeeds.
    if (!DxfAtomicFile::replace(source->path, bytes, source->bytes(), source->stamp, written,
                                error))
    {
        issues.error({}, error);
        return Acad::eFilerError;
    }
    adoptSavedBytes(*db, *source, splicer, bytes, written, issues);
    return Acad::eOk;
}

Acad::ErrorStatus saveDxfDrawingAs(AcDbDatabase* db, const wchar_t* path, DxfIssues& issues,
                                   bool* keptBackup)
{
    // Set first, so that every early return reports no backup.
    if (keptBackup != nullptr)
        *keptBackup = false;
    if (path == nullptr || *path == L'\0')
        return saveDxfDrawing(db, issues);
    Acad::ErrorStatus status = Acad::eOk;
    DxfDrawingSource* source = savableSource(db, issues, status);
    if (source == nullptr)
        return status;
    const std::string target = widePathBytes(path);
    // Equal names are compared as text first, which also holds when the file is gone and sameFile
    // could not match it.
    if (target == source->path || sameFile(target, source->path))
    {
        if (keptBackup != nullptr)
            *keptBackup = db->changedObjectCount() != 0;
        return saveDxfDrawing(db, issues);
    }
    DxfSplicer splicer(*db, *source);
    std::string bytes;
    if (!splicedBytes(*source, target, splicer, bytes, issues, status))
        return status;
    DxfFileStamp written;
    bool backup = false;
    std::string error;
    if (!DxfAtomicFile::writeAs(target, bytes, written, backup, error))
    {
        issues.error({}, error);
        return Acad::eFilerError;
    }
    if (keptBackup != nullptr)
        *keptBackup = backup;
    adoptSavedBytes(*db, *source, splicer, bytes, written, issues);
    // The stamp already describes the new file, so the path has to follow before the next save
    // compares the two.
    source->path = absolutePath(target);
    source->sourceName = fileName(source->path);
    db->setFilename(pathBytesToWide(source->path).c_str());
    return Acad::eOk;
}

Acad::ErrorStatus saveDxfDrawing(AcDbDatabase* db)
{
    // The reasons are dropped here; the caller gets the status alone.
    DxfIssues issues;
    return saveDxfDrawing(db, issues);
}
