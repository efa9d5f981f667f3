#include "cli/ExportCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "app/DefaultExportPath.h"
#include "app/ExportRequest.h"
#include "base/CResString.h"
#include "cli/ExportArguments.h"
#include "cli/ExportDrawing.h"
#include "cli/ExportSelection.h"
#include "cli/ExportSpace.h"
#include "cli/ExportSummary.h"
#include "cli/LoadedModule.h"
#include "cli/ModuleLocation.h"
#include "cli/SettingsSet.h"
#include "cli/UsageError.h"
#include "export/FlatContentHint.h"
#include "facetor/CProblemList.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdConsole.h"
#include "host/rx/AcRxDictionary.h"
#include "host/ui/MessageBoxW.h"
#include "host/win/File.h"
#include "host/win/FileReplacement.h"
#include "host/win/QuotedText.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"

namespace
{
constexpr const wchar_t* kStairWriterClass = L"DorvanStreamVrml";
// Problems of the tessellation are listed up to this many; the rest are counted.
constexpr std::size_t kProblemLinesShown = 20;

int usageError(const std::string& what)
{
    return usageErrorSeeHelp("lumora export", what);
}

// A file name is shown whole in a message (the longest a path can be), only its control
// characters escaped.
constexpr std::size_t kQuotedPathCharacters = 4096;

int failure(const std::string& what)
{
    AcEdConsole::instance().endLine();
    std::fprintf(stderr, "lumora: %s\n", what.c_str());
    return 1;
}

// The module's own failure message (caption and text of the string table), then the reason.
int exportFailure(const std::wstring& target, const std::string& reason)
{
    AcEdConsole::instance().endLine();
    std::fprintf(stderr, "lumora: %s: %s\n",
                 wideToUtf8(g_resString.load(CResString::kExportFailedCaption)).c_str(),
                 wideToUtf8(g_resString.load(CResString::kExportFailedText)).c_str());
    if (!reason.empty())
        std::fprintf(stderr, "lumora: cannot write %s: %s\n",
                     quotedText(target, kQuotedPathCharacters).c_str(), reason.c_str());
    return 1;
}

// The file to write: -o, or the export command's default target, whose folder the command
// remembers for the next export as the "lumora" command does for the file its user chose. A file
// named with -o is not the user's choice of folder for the next export.
std::wstring chooseTarget(const ExportArguments& arguments)
{
    if (!arguments.output.empty())
        return arguments.output;
    std::wstring target = defaultExportPath();
    LumoraPreferences::getInstance()->setLastDir(exportFolderOf(target).c_str());
    // The default name ends in .wrl; a format asked for gets its own extension.
    if (arguments.format && *arguments.format != ExportFormat::kVrml)
    {
        std::filesystem::path path = widePath(target);
        path.replace_extension(exportFormatInfo(*arguments.format).extension);
        target = pathWide(path);
    }
    return target;
}

// The writer class for the arguments: the stair writer, the format asked for, or null (the
// output's extension picks).
const wchar_t* writerClassFor(const ExportArguments& arguments)
{
    if (arguments.stairScene)
        return kStairWriterClass;
    if (arguments.format)
        return exportFormatInfo(*arguments.format).explicitClass;
    return nullptr;
}

void printProblems(const ConversionReport& report)
{
    for (std::size_t i = 0; i < report.problems.size() && i < kProblemLinesShown; ++i)
        std::fprintf(stderr, "lumora: %s\n", wideToUtf8(report.problems[i]).c_str());
    const std::size_t shown = std::min(report.problems.size(), kProblemLinesShown);
    if (report.problemCount > shown)
        std::fprintf(stderr, "lumora: ... and %lu more problems\n",
                     static_cast<unsigned long>(report.problemCount - shown));
    if (report.omittedProblems.empty())
        return;
    // The ones not shown, by kind: those the tessellator kept and those it only counted.
    std::map<std::wstring, unsigned long> byKind = report.omittedProblems;
    for (std::size_t i = shown; i < report.problems.size(); ++i)
        ++byKind[CProblemList::kindOf(report.problems[i])];
    for (const auto& [kind, count] : byKind)
        std::fprintf(stderr, "lumora:     %lu of them: %s\n", count, wideToUtf8(kind).c_str());
}

std::uintmax_t fileSize(const std::wstring& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(widePath(path), error);
    return error ? 0 : size;
}

// `message`, then how to export the other space when that one holds entities.
std::string withSpaceHint(std::string message, AcDbDatabase& database)
{
    const std::string hint = otherSpaceHint(database);
    return hint.empty() ? message : message + "; " + hint;
}

// Why nothing was selected, naming the current space.
std::string nothingSelected(AcDbDatabase& database, const ExportArguments& arguments)
{
    const std::string space = currentSpaceName(database);
    std::string why;
    if (!arguments.layers.empty())
        why = "no entity of " + space + " is on those layers (frozen layers left out)";
    else if (currentSpaceEntities(database).empty())
        why = space + " holds no entity";
    else
        why = "every entity of " + space + " is on a frozen layer";
    return withSpaceHint("nothing to export: " + why, database);
}

// A drawing saved with a layout current exports its paper space, which often holds only the
// viewports onto the model: say how to get the model.
void noteSpaceExported(AcDbDatabase& database, const ExportArguments& arguments)
{
    if (arguments.quiet || arguments.space != ExportArguments::Space::kCurrent ||
        database.currentSpaceId() == database.modelSpaceId())
        return;
    const std::string hint = otherSpaceHint(database);
    if (!hint.empty())
        std::fprintf(stderr,
                     "lumora: note: the drawing was saved with a layout current, so paper space "
                     "was exported; %s\n",
                     hint.c_str());
}

// The exit status after the conversion, with its messages.
int conversionOutcome(bool exported, const ConversionReport& report, const std::wstring& target,
                      double seconds, AcDbDatabase& database, const ExportArguments& arguments)
{
    const bool quiet = arguments.quiet;
    AcEdConsole::instance().endLine();
    printProblems(report);
    if (!exported)
    {
        if (report.writerClassMissing)
            return failure("the scene writer " + wideToUtf8(report.writerClassName) +
                           " could not be created");
        if (report.outOfMemory)
            return failure("not enough memory to export " +
                           quotedText(target, kQuotedPathCharacters) +
                           "; nothing was written and the former file is kept");
        if (report.targetIsDrawing)
            return failure("cannot write " + quotedText(target, kQuotedPathCharacters) +
                           ": it is the drawing being exported; nothing was written");
        if (report.entitiesStreamed == 0)
            return failure("nothing to export: no selected object is an entity");
        if (report.meshes == 0)
            return failure(withSpaceHint("nothing to export: no selected entity lies in " +
                                             currentSpaceName(database) + ", the current space",
                                         database));
        return exportFailure(target, writeFailureReason(report.writeErrorCode));
    }
    // The scene is written; without its texture viewers only miss the texture.
    if (report.stairTexture.outcome == StairTexture::kFailed)
        std::fprintf(stderr, "lumora: warning: cannot write the texture %s: %s\n",
                     quotedText(report.stairTexture.path, kQuotedPathCharacters).c_str(),
                     writeFailureReason(report.stairTexture.errorCode).c_str());
    if (arguments.stairScene && report.entitiesWithFaces == 0)
        std::fprintf(stderr,
                     "lumora: nothing matched: no entity with faces lies on a stair part layer "
                     "(PFOSTEN*, HANDLAUF*, STAEBE*, WANGE*, VISUA*); the scene holds the stair's "
                     "frame only\n");
    else if (!quiet)
    {
        const std::uintmax_t bytes =
            arguments.toStandardOutput() ? report.outputBytes : fileSize(target);
        std::fprintf(stderr, "lumora: %s\n", exportSummaryLine(report, bytes, seconds).c_str());
        if (const std::wstring hint = flatContentHint(report); !hint.empty())
            std::fprintf(stderr, "lumora: %s\n", wideToUtf8(hint).c_str());
    }
    noteSpaceExported(database, arguments);
    return 0;
}

// Asks the module for the export, this program's own messages standing for the module's message
// boxes (one of them means the export failed).
ExportReport runModuleExport(const ExportRequest& request)
{
    bool failed = false;
    setMessageBoxHandler(
        [&](const wchar_t*, const wchar_t*, UINT)
        {
            failed = true;
            return IDOK;
        });
    ExportReport report = runExportRequest(request);
    setMessageBoxHandler(nullptr);
    if (failed)
        report.exported = false;
    return report;
}

int exportSelection(AcDbDatabase& database, const ExportArguments& arguments,
                    const AcArray<AcDbObjectId>& ids)
{
    if (arguments.stairScene && !acrxClassDictionary()->has(kStairWriterClass))
        return failure(
            "the stair scene writer (run-time class DorvanStreamVrml) is not registered");
    if (arguments.stairScene && ((arguments.format && *arguments.format != ExportFormat::kVrml) ||
                                 (!arguments.format && !arguments.output.empty() &&
                                  exportFormatOfPath(arguments.output) != ExportFormat::kVrml)))
        return usageError("--scene stair writes VRML only");
    if (arguments.toStandardOutput() && arguments.format &&
        *arguments.format != ExportFormat::kVrml)
        return usageError("-o - writes VRML only");
    LumoraPreferences* settings = LumoraPreferences::getInstance();
    if (arguments.modelName)
    {
        // Not stored: the model name type starts from the drawing's name in every session.
        settings->setModelNameType(LumoraPreferences::kModelNameCustom);
        settings->setCustomModelName(arguments.modelName->c_str());
    }
    const bool toStandardOutput = arguments.toStandardOutput();
    const std::wstring target = toStandardOutput ? L"-" : chooseTarget(arguments);
    // Found before any work is done. A device or other special file is refused: the file is
    // written beside the target and renamed over it, which would replace the device itself.
    if (!toStandardOutput)
    {
        const ReplaceTarget checked = checkReplaceTarget(widePathBytes(target));
        if (!checked.isWritable())
            return exportFailure(target, checked.text());
        if (isSameFile(target.c_str(), arguments.drawing.c_str()))
            return exportFailure(target, "it is the drawing being exported");
    }

    const ExportRequest request{.target = target,
                                .selection = ids,
                                .writerClassName = writerClassFor(arguments),
                                .toStandardOutput = toStandardOutput};
    const auto started = std::chrono::steady_clock::now();
    const ExportReport report = runModuleExport(request);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const std::wstring written =
        toStandardOutput
            ? std::wstring(L"standard output")
            : writtenFileName(target,
                              exportFormatOfWriter(report.conversion.writerClassName).format,
                              settings->compression());
    return conversionOutcome(report.exported, report.conversion, written, elapsed.count(), database,
                             arguments);
}

int exportDrawing(const ExportArguments& arguments)
{
    LoadedModule module;
    std::string error;
    if (!module.load(error))
        return failure(error);
    AcEdConsole::instance().setMeterDrawing(!arguments.quiet);
    // Options for this export alone: checked as `settings set` checks them, in any order, and put
    // back afterwards.
    const OptionsSnapshot oneExport;
    for (const auto& [name, value] : arguments.options)
    {
        std::string note;
        const SettingSetResult result = applySetting(name, value, error, note);
        if (result == SettingSetResult::kRefused)
            return usageError("--option " + name + ": " + error);
        if (result == SettingSetResult::kUnknown)
            return usageError(error);
    }

    Acad::ErrorStatus readStatus = Acad::eOk;
    std::unique_ptr<AcDbDatabase> drawing =
        openExportDrawing(arguments.drawing, stderr, error, &readStatus);
    if (!drawing)
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        // Memory running out is a failed export, not a drawing that cannot be read.
        return readStatus == Acad::eOutOfMemory ? 1 : 2;
    }
    AcDbDatabase& database = *drawing;
    acDocManager->addDocument(std::move(drawing), arguments.drawing);
    if (!makeSpaceCurrent(arguments.space, error))
        return failure(error);
    AcArray<AcDbObjectId> ids;
    if (!selectExportIds(database, arguments, ids, error))
        return usageError(error);
    if (ids.isEmpty())
        return failure(nothingSelected(database, arguments));
    return exportSelection(database, arguments, ids);
}
// Ctrl-C, a hang-up or a kill in the middle of writing leaves the former file in place (the new
// one takes its name only when complete); the hidden work file goes too, and the program then
// ends by the signal as it would have.
extern "C" void endOnSignal(int signalNumber)
{
    removeLiveWorkFiles();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void removeWorkFilesOnSignals()
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, endOnSignal);
}
} // namespace

int runExportCommand(int argc, const char* const* argv)
{
    std::string error;
    const std::optional<ExportArguments> arguments = parseExportArguments(argc, argv, error);
    if (!arguments)
        return usageError(error);
    if (arguments->help)
    {
        std::fputs(kExportUsage, stdout);
        return 0;
    }
    removeWorkFilesOnSignals();
    try
    {
        return exportDrawing(*arguments);
    }
    catch (const std::exception& exception)
    {
        return failure(std::string("unexpected failure: ") + exception.what());
    }
}
