/*
 * Holds the table of system variables and the functions that read and write them. find() gives a
 * table entry, and its caller goes through the entry's read and write pointers. Drawing variables
 * are taken from the current database at each read and give nothing without one, while the session
 * switches live in this file's globals and are shared by all drawings.
 */
#include "host/ed/AcEdSystemVariable.h"

#include <filesystem>
#include <system_error>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/win/WidePath.h"

namespace
{
// The name a drawing has before it is first saved.
constexpr const wchar_t* kUnsavedDrawingName = L"Drawing1.dwg";

// Editor settings: they belong to the session, not to a drawing.
short g_cmdecho = 1;
short g_cmddia = 1;
short g_filedia = 1;

// A name left null by the database becomes an empty path, which the readers take as a drawing
// without a file.
std::filesystem::path drawingPath(const AcDbDatabase& database)
{
    const wchar_t* name = nullptr;
    database.getFilename(name);
    return widePath(name ? name : L"");
}

std::optional<AcEdSystemValue> readDwgname()
{
    const AcDbDatabase* database = acdbCurDwg();
    if (database == nullptr)
        return std::nullopt;
    const std::filesystem::path path = drawingPath(*database);
    // A path that ends in a separator has no file name and gets the unsaved name as well.
    if (path.empty() || !path.has_filename())
        return AcEdSystemValue(std::wstring(kUnsavedDrawingName));
    return AcEdSystemValue(pathWide(path.filename()));
}

std::optional<AcEdSystemValue> readDwgprefix()
{
    const AcDbDatabase* database = acdbCurDwg();
    if (database == nullptr)
        return std::nullopt;
    // Relative names are resolved against the current folder, as the host resolves the file
    // names it opens; a drawing without a file lives in the current folder.
    std::error_code error;
    const std::filesystem::path path = drawingPath(*database);
    // With /work as the current folder, "plans/a.dwg" gives "/work/plans/" and an empty path gives
    // "/work/".
    std::filesystem::path folder = path.empty()
                                       ? std::filesystem::current_path(error)
                                       : std::filesystem::absolute(path, error).parent_path();
    // If the current folder cannot be determined, the folder part of the name as stored is used
    // instead.
    if (error)
        folder = path.parent_path();
    std::wstring text = pathWide(folder);
    // The result ends in a slash, so a file name can be appended directly. The root folder already
    // has one and gets no second; an empty folder becomes "/".
    if (text.empty() || text.back() != L'/')
        text += L'/';
    return AcEdSystemValue(std::move(text));
}

std::optional<AcEdSystemValue> readCvport()
{
    const AcDbDatabase* database = acdbCurDwg();
    if (database == nullptr)
        return std::nullopt;
    // Gives 2 while model space is the current space and 1 for any other space.
    const bool modelSpace = database->currentSpaceId() == database->modelSpaceId();
    return AcEdSystemValue(static_cast<short>(modelSpace ? 2 : 1));
}

std::optional<AcEdSystemValue> readTilemode()
{
    const AcDbDatabase* database = acdbCurDwg();
    if (database == nullptr)
        return std::nullopt;
    return AcEdSystemValue(static_cast<short>(database->tilemode() ? 1 : 0));
}

// Accepts 0 and 1. std::get throws std::bad_variant_access when the value holds a text, so the
// writers that use this must be handed a short.
bool isSwitch(const AcEdSystemValue& value)
{
    const short number = std::get<short>(value);
    return number == 0 || number == 1;
}

bool writeTilemode(const AcEdSystemValue& value)
{
    AcDbDatabase* database = acdbCurDwg();
    // The value is checked before the database is touched, so a refused value changes nothing.
    if (database == nullptr || !isSwitch(value))
        return false;
    database->setTilemode(std::get<short>(value) == 1);
    return true;
}

std::optional<AcEdSystemValue> readCmdecho()
{
    return AcEdSystemValue(g_cmdecho);
}
std::optional<AcEdSystemValue> readCmddia()
{
    return AcEdSystemValue(g_cmddia);
}

bool writeCmdecho(const AcEdSystemValue& value)
{
    // A refused value leaves the old setting in place; the other two session switches follow the
    // same rule.
    if (!isSwitch(value))
        return false;
    g_cmdecho = std::get<short>(value);
    return true;
}

bool writeCmddia(const AcEdSystemValue& value)
{
    if (!isSwitch(value))
        return false;
    g_cmddia = std::get<short>(value);
    return true;
}

std::optional<AcEdSystemValue> readFiledia()
{
    return AcEdSystemValue(g_filedia);
}

bool writeFiledia(const AcEdSystemValue& value)
{
    if (!isSwitch(value))
        return false;
    g_filedia = std::get<short>(value);
    return true;
}

// isText has to agree with the type the reader returns: true for std::wstring, false for short.
// The writers here all take a short, so a writable text variable would need a writer that does not
// use isSwitch().
const AcEdSystemVariable kVariables[] = {
    {.name = L"dwgname", .isText = true, .read = readDwgname, .write = nullptr},
    {.name = L"dwgprefix", .isText = true, .read = readDwgprefix, .write = nullptr},
    {.name = L"cvport", .isText = false, .read = readCvport, .write = nullptr},
    {.name = L"tilemode", .isText = false, .read = readTilemode, .write = writeTilemode},
    {.name = L"cmdecho", .isText = false, .read = readCmdecho, .write = writeCmdecho},
    {.name = L"cmddia", .isText = false, .read = readCmddia, .write = writeCmddia},
    {.name = L"filedia", .isText = false, .read = readFiledia, .write = writeFiledia},
};
} // namespace

// The entries are constants with static lifetime, so the returned pointer stays valid and may be
// kept. A null name finds nothing.
const AcEdSystemVariable* AcEdSystemVariable::find(const wchar_t* name)
{
    if (name == nullptr)
        return nullptr;
    for (const AcEdSystemVariable& variable : kVariables)
        if (acdbNamesEqual(variable.name, name))
            return &variable;
    return nullptr;
}
