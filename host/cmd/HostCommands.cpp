/*
 * Implements the host's drawing, application, menu, variable and help commands as handlers that
 * take no arguments and talk to the user through the command line. A handler asks for its input
 * with askText, does its work on shared singletons such as the document manager and the command
 * processor, and returns RTNORM, RTCAN when the user backs out, or RTERROR after a failure. Saving
 * runs through saveDocument or saveDocumentAs, and CLOSE and QUIT first pass mayDiscard, which may
 * save too. The handlers are private to this code, so registerHostCommands must run before the
 * processor can find them.
 */
#include "host/cmd/HostCommands.h"

#include <memory>
#include <string>
#include <sys/stat.h>

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acutRb.h"
#include "host/dxf/DxfDrawing.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdCommandStack.h"
#include "host/ed/AcEdMenuGroups.h"
#include "host/ed/AcEdSystemVariable.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acedSSGet.h"
#include "host/ed/acrxLoadModule.h"
#include "host/ed/acutPrintf.h"
#include "host/rx/AcRxClass.h"
#include "host/ui/MessageBoxW.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
using Result = AcEdCommandLine::Result;

// Returns false for any result other than kAnswer and then leaves `text` as it was, which the
// handlers turn into RTCAN. `wholeLine` selects kLine, used here for file names and text values;
// kWord serves options, group names, variable names and numbers.
bool askText(const std::string& prompt, std::wstring& text, bool wholeLine = true)
{
    std::string answer;
    if (AcEdCommandLine::instance().ask(prompt, answer,
                                        wholeLine
                                            ? AcEdCommandLine::Mode::kLine
                                            : AcEdCommandLine::Mode::kWord) != Result::kAnswer)
        return false;
    // Answers name files more often than not: kept byte for byte.
    text = pathBytesToWide(answer);
    return true;
}

// Prints nothing for an empty list. The report is narrow text, hence %hs in a wide format; the
// temporary string behind c_str() lives until the call ends.
void printIssues(const DxfIssues& issues, const std::wstring& path)
{
    if (!issues.empty())
        acutPrintf(L"\n%hs", issues.report(wideToUtf8(path)).c_str());
}

bool saveDocument(AcApDocument& document)
{
    // The file already holds the drawing: it is left byte for byte as it is.
    if (!document.isModified())
    {
        acutPrintf(L"\nNo changes to save in %s.", document.fileName());
        return true;
    }
    // Issues are shown only when the save fails; after a successful save they are dropped.
    DxfIssues issues;
    const Acad::ErrorStatus status = saveDxfDrawing(document.database(), issues);
    if (status != Acad::eOk)
    {
        printIssues(issues, document.fileName());
        acutPrintf(L"\nThe drawing was not saved.");
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the document modified and
    // CLOSE or QUIT will ask about it again.
    document.markSaved();
    acutPrintf(L"\nSaved %s (the previous file is kept as %s.bak).", document.fileName(),
               document.fileName());
    return true;
}

// Before changes are lost: true when the document may go (saved, or the user said No).
bool mayDiscard(AcApDocument& document)
{
    if (!document.isModified())
        return true;
    const std::wstring text = std::wstring(L"Save changes to ") + document.fileName() + L"?";
    switch (MessageBoxW(adsw_acadMainWnd(), text.c_str(), L"Lumora", MB_YESNO | MB_ICONQUESTION))
    {
    case IDYES:
        // Yes counts as permission only if the save succeeds. After a failed save the document
        // stays open with its changes.
        return saveDocument(document);
    case IDNO:
        return true;
    // Any result other than Yes or No keeps the document.
    default:
        return false;
    }
}

int openCommand()
{
    std::wstring path;
    if (!askText("Enter name of drawing to open: ", path))
        return RTCAN;
    return openDrawingDocument(path) ? RTNORM : RTERROR;
}

int closeCommand()
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
    {
        acutPrintf(L"\nNo drawing is open.");
        return RTERROR;
    }
    // The question comes before the close, because closeDocument ends the document's life in the
    // manager; the pointer is not used afterwards.
    if (!mayDiscard(*document))
        return RTCAN;
    acDocManager->closeDocument(document);
    return RTNORM;
}

int saveCommand()
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
    {
        acutPrintf(L"\nNo drawing is open.");
        return RTERROR;
    }
    return saveDocument(*document) ? RTNORM : RTERROR;
}

// Saves the drawing as another file; the document then belongs to that file.
bool saveDocumentAs(AcApDocument& document, const std::wstring& path)
{
    DxfIssues issues;
    bool keptBackup = false;
    const Acad::ErrorStatus status =
        saveDxfDrawingAs(document.database(), path.c_str(), issues, &keptBackup);
    if (status != Acad::eOk)
    {
        printIssues(issues, path);
        acutPrintf(L"\nThe drawing was not saved.");
        return false;
    }
    // The name is read back from the database after the save, and the typed path stands in when
    // that name is null or empty. The document must take the new name before the messages below,
    // which print document.fileName().
    const wchar_t* fileName = nullptr;
    document.database()->getFilename(fileName);
    document.markSavedAs(fileName != nullptr && *fileName ? fileName : path);
    if (keptBackup)
        acutPrintf(L"\nSaved %s (the previous file is kept as %s.bak).", document.fileName(),
                   document.fileName());
    else
        acutPrintf(L"\nSaved %s.", document.fileName());
    return true;
}

// Whether `path` names the document's own file, also through a link or another relative name.
bool isDocumentFile(const AcApDocument& document, const std::wstring& path)
{
    // An empty path counts as the document's own file, so pressing Enter at the SAVEAS prompt
    // accepts the name shown there.
    if (path.empty() || path == document.fileName())
        return true;
    struct stat target
    {
    };
    struct stat own
    {
    };
    // stat follows links, and equal device and inode numbers mean one file whatever the spelling.
    // If either file cannot be examined, for example because the target does not exist yet, the
    // answer is false and a separate file is written. The structures are compared only after both
    // calls succeed.
    return ::stat(widePathBytes(path).c_str(), &target) == 0 &&
           ::stat(widePathBytes(document.fileName()).c_str(), &own) == 0 &&
           target.st_dev == own.st_dev && target.st_ino == own.st_ino;
}

int saveAsCommand()
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
    {
        acutPrintf(L"\nNo drawing is open.");
        return RTERROR;
    }
    std::wstring path;
    if (!askText("Save drawing as <" + wideToUtf8(document->fileName()) + ">: ", path))
        return RTCAN;
    // The document's own file goes through the ordinary save, so an unmodified drawing is not
    // rewritten here either.
    if (isDocumentFile(*document, path))
        return saveDocument(*document) ? RTNORM : RTERROR;
    return saveDocumentAs(*document, path) ? RTNORM : RTERROR;
}

int quitCommand()
{
    // Every document is asked about before anything ends. The first refusal cancels the whole
    // quit: all documents stay open, and those already saved on the way remain saved.
    for (AcApDocument* document : acDocManager->documents())
        if (!mayDiscard(*document))
            return RTCAN;
    AcEdCommandProcessor::instance().quit(0);
    return RTNORM;
}

void listEntity(AcDbObjectId id)
{
    // An object that cannot be opened for reading is skipped silently. Once it is open, every path
    // must reach close() at the end, so do not add an early return in between.
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    wchar_t handle[AcDbHandle::kStrSiz];
    entity->handle().getIntoAsciiBuffer(handle);
    acutPrintf(L"\n%s  Layer: \"%s\"  Handle = %s", entity->isA()->name(), entity->layer(), handle);
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) == Acad::eOk)
        acutPrintf(L"\n    extents from (%g, %g, %g) to (%g, %g, %g)", extents.minPoint().x,
                   extents.minPoint().y, extents.minPoint().z, extents.maxPoint().x,
                   extents.maxPoint().y, extents.maxPoint().z);
    // The list belongs to this function and is released with acutRelRb after the loop. Only the
    // application names are printed, not the data that follows each of them.
    if (resbuf* xdata = entity->xData())
    {
        for (const resbuf* item = xdata; item; item = item->rbnext)
            if (item->restype == AcDb::kDxfRegAppName)
                acutPrintf(L"\n    extended data of %s", item->resval.rstring);
        acutRelRb(xdata);
    }
    entity->close();
}

int listCommand()
{
    ads_name set;
    // With no arguments given, the selection is left to the user. Cancelling gives RTCAN, while
    // any other result without a set, such as nothing selected, ends the command normally.
    const int selected = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    if (selected != RTNORM)
        return selected == RTCAN ? RTCAN : RTNORM;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i)
    {
        ads_name entity;
        AcDbObjectId id;
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk)
            listEntity(id);
    }
    // The selection set must be freed once its entities are listed; the returns above happen only
    // when no set was obtained.
    acedSSFree(set);
    return RTNORM;
}

int appLoadCommand()
{
    std::wstring path;
    if (!askText("Enter the file name of the application to load: ", path))
        return RTCAN;
    if (!acrxLoadModule(path.c_str(), true))
        return RTERROR;
    acutPrintf(L"\n%s loaded.", path.c_str());
    return RTNORM;
}

// A keyword as the host takes it: the word or its beginning, in any case ("l", "LO", "Load").
bool isKeyword(const std::wstring& answer, std::wstring_view keyword)
{
    // The keyword is cut to the answer's length before the comparison: "loa" is compared with
    // "Loa" and matches, while "loads" is longer than "Load" and is rejected at once. An empty
    // answer never matches.
    return !answer.empty() && answer.size() <= keyword.size() &&
           acdbNamesEqual(answer, keyword.substr(0, answer.size()));
}

int arxCommand()
{
    std::wstring option;
    if (!askText("Enter an option [?/Load/Unload]: ", option, false))
        return RTCAN;
    // Reduces the answer to one letter: Enter or "?" lists the modules, and an unknown word
    // becomes an empty string that falls through to the error message at the end.
    const std::wstring upper = option.empty() || option == L"?" ? L"?"
                               : isKeyword(option, L"Load")     ? L"L"
                               : isKeyword(option, L"Unload")   ? L"U"
                                                                : L"";
    if (upper == L"?")
    {
        for (const AcApLoadedModules::Module* module : AcApLoadedModules::instance().modules())
            acutPrintf(L"\n%s", module->path.c_str());
        return RTNORM;
    }
    std::wstring path;
    // Cancelling the second question gives RTCAN; RTERROR is kept for a load that was tried and
    // failed.
    if (upper == L"L")
        return askText("Enter the file name of the application to load: ", path)
                   ? (acrxLoadModule(path.c_str(), true) ? RTNORM : RTERROR)
                   : RTCAN;
    if (upper == L"U")
        return askText("Enter the name of the application to unload: ", path)
                   ? (acrxUnloadModule(path.c_str(), true) ? RTNORM : RTERROR)
                   : RTCAN;
    acutPrintf(L"\nInvalid option keyword.");
    return RTERROR;
}

int menuLoadCommand()
{
    std::wstring path;
    if (!askText("Enter the name of the menu file to load: ", path))
        return RTCAN;
    std::string error;
    if (!AcEdMenuGroups::instance().load(path, error))
    {
        acutPrintf(L"\n%hs.", error.c_str());
        return RTERROR;
    }
    // A program that loads its menu with "cmdecho" 0 wants no word of it.
    resbuf echo{};
    // The message also appears when cmdecho cannot be read. The name comes from the last group in
    // the list, so this relies on load() appending the new one.
    if (acedGetVar(L"cmdecho", &echo) != RTNORM || echo.resval.rint != 0)
        acutPrintf(L"\nThe menu group %s is loaded.",
                   AcEdMenuGroups::instance().groups().back().name.c_str());
    return RTNORM;
}

int menuUnloadCommand()
{
    std::wstring group;
    if (!askText("Enter the name of the menu group to unload: ", group, false))
        return RTCAN;
    if (!AcEdMenuGroups::instance().unload(group))
    {
        acutPrintf(L"\nThe menu group %s is not loaded.", group.c_str());
        return RTERROR;
    }
    return RTNORM;
}

int setVarCommand()
{
    std::wstring name;
    if (!askText("Enter variable name: ", name, false))
        return RTCAN;
    const AcEdSystemVariable* variable = AcEdSystemVariable::find(name.c_str());
    if (variable == nullptr)
    {
        acutPrintf(L"\nUnknown variable name.");
        return RTERROR;
    }
    resbuf current{};
    std::wstring shown;
    // If the value cannot be read, `shown` stays empty and the command goes on. A string result is
    // copied into `shown` before its buffer is released.
    if (acedGetVar(name.c_str(), &current) == RTNORM)
    {
        shown = current.restype == RTSTR ? std::wstring(current.resval.rstring)
                                         : std::to_wstring(current.resval.rint);
        if (current.restype == RTSTR)
            acutDelString(current.resval.rstring);
    }
    // A variable without a write function is read only: its value is shown and the command
    // succeeds without asking for a new one.
    if (variable->write == nullptr)
    {
        acutPrintf(L"\n%s = %s (read only)", variable->name, shown.c_str());
        return RTNORM;
    }
    std::wstring text;
    if (!askText("Enter new value for " + wideToUtf8(variable->name) + " <" + wideToUtf8(shown) +
                     ">: ",
                 text, variable->isText))
        return RTCAN;
    // Enter alone keeps the current value.
    if (text.empty())
        return RTNORM;
    resbuf value{};
    if (variable->isText)
    {
        value.restype = RTSTR;
        // The buffer points into `text`, which must stay alive and unchanged until acedSetVar
        // returns.
        value.resval.rstring = text.data();
    }
    else
    {
        wchar_t* end = nullptr;
        const long number = std::wcstol(text.c_str(), &end, 10);
        value.restype = RTSHORT;
        value.resval.rint = static_cast<short>(number);
        // RTNONE marks a rejected number. "12" passes; "12x" stops at the x, "abc" converts
        // nothing, and "40000" exceeds the 16-bit range, so all three are refused. The narrowed
        // value stored above is then never used.
        if (end == text.c_str() || *end != L'\0' || number < -32768 || number > 32767)
            value.restype = RTNONE;
    }
    if (value.restype == RTNONE || acedSetVar(variable->name, &value) != RTNORM)
    {
        acutPrintf(L"\nThe value is not accepted.");
        return RTERROR;
    }
    return RTNORM;
}

int helpCommand()
{
    // This list is fixed text, so a command added to registerHostCommands must be added here as
    // well. Application commands are read from the command stack at each call.
    acutPrintf(L"\nHost commands: OPEN CLOSE SAVE SAVEAS QUIT LIST APPLOAD ARX MENULOAD MENUUNLOAD "
               L"SETVAR HELP");
    std::wstring registered;
    for (const AcEdCommand* command : acedRegCmds->commands())
        registered += std::wstring(L" ") + command->globalName();
    if (!registered.empty())
        acutPrintf(L"\nApplication commands:%s", registered.c_str());
    acutPrintf(L"\nLISP: (C:NAME) or (NAME) calls a defined function.");
    return RTNORM;
}
} // namespace

bool openDrawingDocument(const std::wstring& path)
{
    DxfIssues issues;
    AcDbDatabase* database = nullptr;
    const Acad::ErrorStatus status = readDxfDrawing(path.c_str(), database, issues);
    // Ownership is taken before the status is checked, so a database handed back by a failed read
    // is deleted on return.
    std::unique_ptr<AcDbDatabase> owned(database);
    if (status != Acad::eOk || owned == nullptr)
    {
        if (status == Acad::eFileNotFound)
            acutPrintf(L"\n%s: no such file.", path.c_str());
        else
            printIssues(issues, path);
        return false;
    }
    printIssues(issues, path);
    const wchar_t* fileName = nullptr;
    owned->getFilename(fileName);
    // The name is copied into its own string before the database moves to the document manager, so
    // it does not depend on the pointer from getFilename.
    const std::wstring name = fileName && *fileName ? fileName : path;
    acDocManager->addDocument(std::move(owned), name);
    return true;
}

void registerHostCommands()
{
    AcEdCommandProcessor& processor = AcEdCommandProcessor::instance();
    processor.addHostCommand(L"OPEN", openCommand);
    processor.addHostCommand(L"CLOSE", closeCommand);
    processor.addHostCommand(L"SAVE", saveCommand);
    processor.addHostCommand(L"SAVEAS", saveAsCommand);
    processor.addHostCommand(L"QUIT", quitCommand);
    processor.addHostCommand(L"LIST", listCommand);
    processor.addHostCommand(L"APPLOAD", appLoadCommand);
    processor.addHostCommand(L"ARX", arxCommand);
    processor.addHostCommand(L"MENULOAD", menuLoadCommand);
    processor.addHostCommand(L"MENUUNLOAD", menuUnloadCommand);
    processor.addHostCommand(L"SETVAR", setVarCommand);
    processor.addHostCommand(L"HELP", helpCommand);
}
