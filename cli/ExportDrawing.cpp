#include "cli/ExportDrawing.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/dxf/DxfDrawing.h"
#include "host/win/QuotedText.h"

namespace
{
void listIssues(const DxfIssues& issues, const std::string& name, std::FILE* messages)
{
    const std::size_t shown = std::min(issues.list().size(), kShownDrawingIssues);
    for (std::size_t i = 0; i < shown; ++i)
        std::fprintf(messages, "lumora: %s\n", issues.list()[i].text(name).c_str());
    if (issues.count() > shown)
        std::fprintf(messages, "lumora: %s: ... and %zu more problems\n", name.c_str(),
                     issues.count() - shown);
}
} // namespace

std::unique_ptr<AcDbDatabase> openExportDrawing(const std::wstring& path, std::FILE* messages,
                                                std::string& error, Acad::ErrorStatus* readStatus)
{
    // A file name may hold control characters as well (a drawing from an archive).
    const std::string name = escapedText(path);
    DxfIssues issues;
    AcDbDatabase* read = nullptr;
    const Acad::ErrorStatus status = readDxfDrawing(path.c_str(), read, issues);
    std::unique_ptr<AcDbDatabase> drawing(read);
    if (readStatus != nullptr)
        *readStatus = status;
    if (status == Acad::eFileNotFound)
        error = name + ": no such file";
    else if (status != Acad::eOk || drawing == nullptr)
        error = issues.empty() ? name + ": the drawing cannot be read" : issues.report(name);
    if (!drawing || status != Acad::eOk)
    {
        if (!error.empty() && error.back() == '\n')
            error.pop_back();
        return nullptr;
    }
    listIssues(issues, name, messages);
    // An export never saves the drawing: the copy of the file kept for that would only double
    // what a large drawing costs in memory.
    releaseDxfFileBytes(drawing.get());
    acdbHostApplicationServices()->setWorkingDatabase(drawing.get());
    return drawing;
}
