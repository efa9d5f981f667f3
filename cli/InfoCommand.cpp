/*
 * Reads one drawing and prints a plain listing of it: format, layers, views, coordinate systems,
 * blocks, entities and finally the damage found while reading. runInfoCommand checks the arguments
 * and catches memory exhaustion; printInfo reads the file, owns the database and passes it to one
 * print function per section. The listing goes to `out` and failures go to `err`. The exit status
 * is 0 for a listing, 1 when memory ran out, and 2 for a drawing that cannot be read.
 */
#include "cli/InfoCommand.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/InfoEntityTally.h"
#include "cli/UsageError.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbViewTable.h"
#include "host/dxf/DxfDrawing.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfTextDecoder.h"
#include "host/win/QuotedText.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
constexpr const char* kUsage = "usage: lumora info DRAWING.dxf\n";

struct Release
{
    std::string_view version;
    const char* name;
};

// Looked up by exact match in releaseText; a version that is not in the table is still printed,
// only without a release name.
constexpr Release kReleases[] = {
    {"AC1006", "10"},   {"AC1009", "12"},   {"AC1012", "13"},   {"AC1014", "14"},
    {"AC1015", "2000"}, {"AC1018", "2004"}, {"AC1021", "2007"}, {"AC1024", "2010"},
    {"AC1027", "2013"}, {"AC1032", "2018"},
};

// Header texts of the file, shown as they are unless they hold control characters.
std::string narrow(const wchar_t* text)
{
    // A null pointer becomes an empty text, because a string view must not be built from null.
    return escapedText(std::wstring_view(text ? text : L""));
}

// "AC1015" gives "release 2000 (AC1015)", while an unlisted "AC9999" gives "release AC9999".
std::string releaseText(const std::string& version)
{
    if (version.empty())
        return "release unknown (no $ACADVER; read as release 12)";
    for (const Release& release : kReleases)
        if (release.version == version)
            return std::string("release ") + release.name + " (" + version + ")";
    return "release " + version;
}

void printFormat(AcDbDatabase& db, std::FILE* out)
{
    // Null when the drawing has no DXF source; the format is then printed as ASCII.
    const auto* source = dynamic_cast<const DxfDrawingSource*>(db.fileOrigin());
    const std::string version = narrow(db.acadVersion());
    const std::string codePage = narrow(db.dwgCodePage());
    const bool binary = source && source->format == DxfTagReader::kBinary;
    std::fprintf(out, "format: %s DXF, %s\n", binary ? "binary" : "ASCII",
                 releaseText(version).c_str());
    // The decoder is built from the file's own version and code page, so the line shows the
    // character set it picks for them, also when the file names no code page.
    const DxfTextDecoder decoder(version, codePage);
    std::fprintf(out, "code page: %s (text read as %s)\n",
                 codePage.empty() ? "none given" : codePage.c_str(), decoder.charset().c_str());
}

// Collects the records of a symbol table that are not erased, in table order. An id that does not
// lead to a `Table` gives an empty list. The pointers belong to the database and must not outlive
// it.
template <typename Table>
std::vector<const AcDbSymbolTableRecord*> recordsOf(AcDbDatabase& db, AcDbObjectId tableId)
{
    std::vector<const AcDbSymbolTableRecord*> records;
    if (const auto* table = Table::cast(db.residentObject(tableId)))
        for (AcDbObjectId id : table->recordIds())
            if (const auto* record = AcDbSymbolTableRecord::cast(db.residentObject(id));
                record && !record->isErased())
                records.push_back(record);
    return records;
}

void printLayers(AcDbDatabase& db, std::FILE* out)
{
    const auto layers = recordsOf<AcDbLayerTable>(db, db.layerTableId());
    std::fprintf(out, "layers: %zu\n", layers.size());
    for (const AcDbSymbolTableRecord* record : layers)
    {
        const auto* layer = AcDbLayerTableRecord::cast(record);
        // The states are independent and add up, as in "colour 7, off, locked".
        std::string state = "colour " + std::to_string(layer->colorIndex());
        if (layer->isOff())
            state += ", off";
        if (layer->isFrozen())
            state += ", frozen";
        if (layer->isLocked())
            state += ", locked";
        std::fprintf(out, "  %-24s %s\n", escapedText(layer->name()).c_str(), state.c_str());
    }
}

void printNames(const char* title, const std::vector<std::wstring>& names, std::FILE* out)
{
    std::fprintf(out, "%s: %zu\n", title, names.size());
    for (const std::wstring& name : names)
        std::fprintf(out, "  %s\n", escapedText(name).c_str());
}

void printViews(AcDbDatabase& db, std::FILE* out)
{
    std::vector<std::wstring> names;
    for (const AcDbSymbolTableRecord* record : recordsOf<AcDbViewTable>(db, db.viewTableId()))
        names.push_back(record->name());
    printNames("views", names, out);
    // The list is used again for the second section; without this the views would be printed as
    // coordinate systems too.
    names.clear();
    // The coordinate systems are taken from the DXF source and not from a table of the database,
    // so a drawing without that source lists none.
    if (const auto* source = dynamic_cast<const DxfDrawingSource*>(db.fileOrigin()))
        for (const DxfNamedUcs& ucs : source->ucs)
            names.push_back(ucs.name);
    printNames("coordinate systems", names, out);
}

void printBlocks(AcDbDatabase& db, std::FILE* out)
{
    std::vector<const AcDbBlockTableRecord*> blocks;
    // Model space and the paper layouts are block records as well; they are left out so that only
    // real block definitions are counted.
    for (const AcDbSymbolTableRecord* record : recordsOf<AcDbBlockTable>(db, db.blockTableId()))
        if (const auto* block = AcDbBlockTableRecord::cast(record); !block->isLayout())
            blocks.push_back(block);
    std::fprintf(out, "blocks: %zu\n", blocks.size());
    for (const AcDbBlockTableRecord* block : blocks)
        std::fprintf(out, "  %-24s %zu entities\n", escapedText(block->name()).c_str(),
                     block->entityIds().size());
}

void printEntities(AcDbDatabase& db, std::FILE* out)
{
    const InfoEntityTally tally = InfoEntityTally::of(db);
    const auto* space = AcDbSymbolTableRecord::cast(db.residentObject(db.currentSpaceId()));
    // The totals stand above the table, so the kinds are walked once to add them up and again to
    // print the rows.
    unsigned long entities = 0;
    unsigned long faces = 0;
    for (const auto& [kind, counts] : tally.kinds)
    {
        entities += counts.entities;
        faces += counts.faces;
    }
    std::fprintf(out, "entities in %s: %lu, faces: %lu\n",
                 space ? escapedText(space->name()).c_str() : "the current space", entities, faces);
    if (!tally.kinds.empty())
        std::fprintf(out, "  %-22s %-28s %9s %9s\n", "type", "class", "entities", "faces");
    // The key of a kind is a pair: the first text fills the "type" column, the second the "class"
    // column.
    for (const auto& [kind, counts] : tally.kinds)
        std::fprintf(out, "  %-22s %-28s %9lu %9lu\n", escapedText(kind.first).c_str(),
                     escapedText(kind.second).c_str(), counts.entities, counts.faces);
    std::fprintf(out, "tessellation problems: %lu\n", tally.problemCount);
    for (const std::wstring& problem : tally.problems)
        std::fprintf(out, "  %s\n", wideToUtf8(problem).c_str());
    // The tally can count more problems than it keeps as text: with 25 counted and 10 kept, this
    // prints "... and 15 more:", and the lines below break the omitted ones down by kind.
    if (tally.problemCount > tally.problems.size())
        std::fprintf(out, "  ... and %lu more:\n",
                     static_cast<unsigned long>(tally.problemCount - tally.problems.size()));
    for (const auto& [kind, count] : tally.omittedProblems)
        std::fprintf(out, "    %lu of them: %s\n", count, wideToUtf8(kind).c_str());
}

// A problem of the file as a whole (it cannot be opened) has no place to name.
std::string issueText(const DxfIssue& issue, const std::string& name)
{
    if (issue.position.offset == 0 && issue.position.line == 0)
        return issue.message;
    return issue.text(name);
}

// Errors are counted among the problems, not beside them. The list may hold fewer entries than
// count(), so the rest is given as a number.
void printDamage(const DxfIssues& issues, std::FILE* out)
{
    if (issues.empty())
    {
        std::fputs("damage: none\n", out);
        return;
    }
    std::fprintf(out, "damage: %zu problems (%zu errors)\n", issues.count(), issues.errorCount());
    for (const DxfIssue& issue : issues.list())
        std::fprintf(out, "  %s\n", issue.text().c_str());
    if (issues.count() > issues.list().size())
        std::fprintf(out, "  ... and %zu more\n", issues.count() - issues.list().size());
}

// What `lumora info` prints about the drawing `name`; its exit status.
int printInfo(const std::string& name, std::FILE* out, std::FILE* err)
{
    DxfIssues issues;
    AcDbDatabase* read = nullptr;
    const Acad::ErrorStatus status = readDxfDrawing(pathBytesToWide(name).c_str(), read, issues);
    // Takes ownership before the status is looked at, so a database handed back together with an
    // error is freed too.
    const std::unique_ptr<AcDbDatabase> db(read);
    if (status != Acad::eOk || !db)
    {
        // A failed read prints nothing to `out`. Without any recorded issue this line is the only
        // explanation the user gets.
        if (issues.empty())
            std::fprintf(err, "lumora info: %s: cannot be read\n", escapedText(name).c_str());
        for (const DxfIssue& issue : issues.list())
            std::fprintf(err, "lumora info: %s\n", issueText(issue, name).c_str());
        // Running out of memory says nothing about the drawing, so it gets status 1, as in the
        // handler of runInfoCommand.
        return status == Acad::eOutOfMemory ? 1 : 2;
    }
    std::fprintf(out, "drawing: %s\n", escapedText(name).c_str());
    printFormat(*db, out);
    printLayers(*db, out);
    printViews(*db, out);
    printBlocks(*db, out);
    printEntities(*db, out);
    // Damage in a file that could still be read is only listed; the status stays 0.
    printDamage(issues, out);
    return 0;
}
} // namespace

int runInfoCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    if (argc == 1 && (std::string_view(argv[0]) == "-h" || std::string_view(argv[0]) == "--help"))
    {
        std::fputs(kUsage, out);
        return 0;
    }
    // The count is tested first, so argv[0] is not touched when there are no arguments. A leading
    // '-' is taken for an option; a drawing with such a name has to be given with a path, as in
    // "./-a.dxf".
    if (argc != 1 || argv[0][0] == '-')
    {
        return usageError("lumora info", argc == 0 ? "no drawing named" : "one drawing, no options",
                          kUsage, err);
    }
    // The reader reports lost memory through its status, but the print functions allocate as well
    // and may throw. By then part of the listing may already be on `out`.
    try
    {
        return printInfo(argv[0], out, err);
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(err, "lumora info: not enough memory to list %s\n", argv[0]);
        return 1;
    }
}
