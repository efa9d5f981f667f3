// The module as the host loads it: LumoraUi.so from the build's module folder (or a copy in a
// folder that lacks one of its files), driven through its entry point and the host's command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/ExportRequest.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"
#include "host/dxf/DxfDrawing.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdCommandStack.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdLispEvaluator.h"
#include "host/ed/AcEdMenuGroups.h"
#include "host/ed/AcEdScriptInput.h"
#include "host/ed/acedGetVar.h"
#include "host/rx/AcRxDictionary.h"
#include "host/ui/MessageBoxW.h"
#include "host/win/DllMain.h"
#include "host/win/DynamicLibrary.h"
#include "host/win/RegistryFileTestScope.h"
#include "host/win/WideText.h"
#include "model/MaterialData.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kModuleFolder = LUMORA_MODULE_DIR;

// A file that cannot be opened gives an empty string rather than an error, which lets the help
// test poll for a file that does not exist yet.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives -1 for a variable that cannot be read. The tests compare with 0 and 1 only, so a failed
// read cannot pass for a real value.
short variable(const wchar_t* name)
{
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM ? value.resval.rint : -1;
}

// A failed ASSERT_EQ leaves only this helper: the calling test goes on, though it is marked as
// failed.
void setVariable(const wchar_t* name, short number)
{
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = number;
    ASSERT_EQ(acedSetVar(name, &value), RTNORM);
}

// The names come in the order of the command stack, so comparing the whole vector also checks the
// order of registration.
std::vector<std::wstring> commandsOfGroup(const wchar_t* group)
{
    std::vector<std::wstring> names;
    for (const AcEdCommand* command : acedRegCmds->commands())
        if (std::wstring(command->groupName()) == group)
            names.emplace_back(command->globalName());
    return names;
}

// A folder of its own for each test, with the files it asks for copied from the module folder.
class ModuleFolder
{
  public:
    explicit ModuleFolder(const std::vector<const char*>& files)
    {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "lumora-module-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        for (const char* file : files)
            fs::copy(kModuleFolder / file, m_path / file, fs::copy_options::recursive);
    }
    ~ModuleFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

// The host's objects are singletons that outlive a test, so TearDown undoes what a test left in
// them: input, modules, drawings, menu group and box handler.
class ModuleTest : public ::testing::Test
{
  protected:
    void SetUp() override { registerHostCommands(); }
    void TearDown() override
    {
        // The command line holds a bare pointer to m_input, and the box handler cleared below may
        // hold the fixture itself. Neither may stay in place, because the fixture is destroyed
        // right after TearDown.
        AcEdCommandLine::instance().setInput(nullptr);
        AcApLoadedModules::instance().unloadAll();
        for (AcApDocument* document : acDocManager->documents())
            acDocManager->closeDocument(document);
        AcEdMenuGroups::instance().unload(L"LUMORA");
        setMessageBoxHandler(nullptr);
    }
    AcApLoadedModules::Module* loadModule()
    {
        std::string error;
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value. Callers check the result for null themselves.
        EXPECT_TRUE(
            AcApLoadedModules::instance().load((kModuleFolder / "LumoraUi.so").wstring(), error))
            << error;
        // Loading the module also lists Facetor.so, so the entry is picked by its file name and
        // not by its position.
        for (AcApLoadedModules::Module* module : AcApLoadedModules::instance().modules())
            if (fs::path(module->path).filename() == "LumoraUi.so")
                return module;
        return nullptr;
    }
    template <typename Function>
    Function moduleFunction(AcApLoadedModules::Module* module, const char* mangled)
    {
        // The functions are exported under their mangled C++ names. A change of a function's name
        // or parameters changes that name and gives null here, but a changed return type is not
        // part of it and would go unnoticed, so Function must be kept in step by hand.
        return reinterpret_cast<Function>(GetProcAddress(module->library, mangled));
    }
    void feed(const std::string& script)
    {
        // The command line gets only a raw pointer, so the fixture has to own the input. A new
        // call replaces whatever answers were left from the one before.
        m_input = std::make_unique<AcEdScriptInput>(AcEdScriptInput::fromText(script));
        AcEdCommandLine::instance().setInput(m_input.get());
    }

    // As a member it is still in place when TearDown unloads the module, which saves its settings
    // at that point.
    RegistryFileTestScope registry;

  private:
    std::unique_ptr<AcEdScriptInput> m_input;
};

TEST_F(ModuleTest, LoadAndUnloadFollowTheLifecycle)
{
    // The drawings exist before the module is loaded, so the test covers documents that were
    // already open as well as the load itself.
    for (int i = 0; i < 3; ++i)
        acDocManager->addDocument(std::make_unique<AcDbDatabase>(), L"");
    setVariable(L"cmdecho", 1);
    // The two variables start with different values, so writing one constant back to both would
    // fail. The 0 also differs from the 1 that MenuLoader.cpp falls back to when it cannot read a
    // variable.
    setVariable(L"cmddia", 0);
    AcApLoadedModules::Module* module = loadModule();
    ASSERT_NE(module, nullptr);

    EXPECT_EQ(commandsOfGroup(L"Morvel_VRML"),
              (std::vector<std::wstring>{L"lumora", L"vrmloptions", L"vrmlabout", L"vrmlhelp",
                                         L"vrmlprops"}));
    for (const wchar_t* name :
         {L"CstImpStreamVrml", L"DorvanStreamVrml", L"CstStreamVrml", L"CstStreamAcad"})
        EXPECT_TRUE(acrxClassDictionary()->has(name)) << wideToUtf8(name);
    // Facetor.so was loaded by the module and is listed before it.
    ASSERT_EQ(AcApLoadedModules::instance().modules().size(), 2u);
    EXPECT_EQ(fs::path(AcApLoadedModules::instance().modules()[0]->path).filename(), "Facetor.so");

    // C:vrml_init defined in each drawing and queued once for each: the menu is loaded once.
    for (AcApDocument* document : acDocManager->documents())
        EXPECT_NE(document->lispFunctions().find(L"C:VRML_INIT"), nullptr);
    // The handler below takes the place of the host's menu command: it counts its calls, checks
    // both variables while the command runs, and loads the menu file for real.
    int menuLoads = 0;
    AcEdCommandProcessor::instance().addHostCommand(
        L"MENULOAD",
        [&]
        {
            ++menuLoads;
            EXPECT_EQ(variable(L"cmdecho"), 0);
            EXPECT_EQ(variable(L"cmddia"), 0);
            std::string path;
            // The path that loadLumoraMenu passes after the command name arrives here as the
            // answer to a prompt.
            AcEdCommandLine::instance().ask("file: ", path, AcEdCommandLine::Mode::kLine);
            std::string error;
            EXPECT_TRUE(AcEdMenuGroups::instance().load(utf8ToWide(path), error)) << error;
            return RTNORM;
        });
    // The first queued call finds no menu group and issues the command. Because the handler really
    // loads the group, the later calls return at the acedIsMenuGroupLoaded check and the count
    // stays at 1.
    AcEdCommandProcessor::instance().runQueuedExpressions();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(variable(L"cmdecho"), 1);
    EXPECT_EQ(variable(L"cmddia"), 0);
    ASSERT_NE(AcEdMenuGroups::instance().find(L"LUMORA"), nullptr);
    EXPECT_EQ(AcEdMenuGroups::instance().find(L"LUMORA")->items.size(), 5u);
    // Registers the host's commands again, because the counting handler refers to a local variable
    // of this test and must not run after it ends.
    registerHostCommands();

    // Messages 0 and 16 do nothing.
    EXPECT_EQ(module->entryPoint(AcRx::kNullMsg, module), AcRx::kRetOK);
    EXPECT_EQ(module->entryPoint(static_cast<AcRx::AppMsgCode>(16), module), AcRx::kRetOK);
    EXPECT_EQ(commandsOfGroup(L"Morvel_VRML").size(), 5u);

    // Closing a drawing undefines the function there only.
    AcApDocument* second = acDocManager->documents()[1];
    acDocManager->closeDocument(second);
    // The name was looked up in upper case before and is in lower case here, so the lookup has to
    // ignore case.
    for (AcApDocument* document : acDocManager->documents())
        EXPECT_NE(document->lispFunctions().find(L"C:vrml_init"), nullptr);

    std::string error;
    ASSERT_TRUE(AcApLoadedModules::instance().unload(module->path, error)) << error;
    EXPECT_TRUE(commandsOfGroup(L"Morvel_VRML").empty());
    for (const wchar_t* name : {L"CstImpStreamVrml", L"DorvanStreamVrml", L"CstStreamVrml"})
        EXPECT_FALSE(acrxClassDictionary()->has(name)) << wideToUtf8(name);
    // The sibling library stays loaded; the settings were saved.
    EXPECT_TRUE(acrxClassDictionary()->has(L"CstStreamAcad"));
    EXPECT_NE(readFile(registry.path()).find("Lumora"), std::string::npos);
}

TEST_F(ModuleTest, WithoutItsResourceModuleTheModuleDoesNotLoad)
{
    // LumoraUiRes.so is the file left out. Facetor.so is copied, so its absence cannot be the
    // cause of the refusal.
    const ModuleFolder folder({"LumoraUi.so", "Facetor.so"});
    std::string error;
    EXPECT_FALSE(
        AcApLoadedModules::instance().load((folder.path() / "LumoraUi.so").wstring(), error));
    EXPECT_NE(error.find("refused to load"), std::string::npos) << error;
    EXPECT_TRUE(commandsOfGroup(L"Morvel_VRML").empty()) << "no message was sent";
}

TEST_F(ModuleTest, WithoutFacetorInitialisationFailsAfterTheCommands)
{
    const ModuleFolder folder({"LumoraUi.so", "LumoraUiRes.so"});
    // The library the module links stays reachable by its name; only the module's request to
    // load it from its own folder fails.
    const HMODULE linked = LoadLibraryW((kModuleFolder / "Facetor.so").wstring().c_str());
    // Going round AcApLoadedModules shows the test the return code of each message, but leaves it
    // to do the host's part in the right order: DllMain attach, init message, unload message,
    // DllMain detach, free.
    const HMODULE library = LoadLibraryW((folder.path() / "LumoraUi.so").wstring().c_str());
    ASSERT_NE(library, nullptr);
    const auto dllMain = reinterpret_cast<DllMainFunction>(GetProcAddress(library, "DllMain"));
    const auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
        GetProcAddress(library, "acrxEntryPoint"));
    ASSERT_TRUE(dllMain && entry);
    ASSERT_EQ(dllMain(library, DLL_PROCESS_ATTACH, nullptr), TRUE);
    int appId = 0;
    EXPECT_EQ(entry(AcRx::kInitAppMsg, &appId), AcRx::kRetError);
    // The commands are registered before the step that fails, and the failure does not take them
    // back. The unload message must therefore follow even a failed init, or the group would keep
    // pointers to functions in a freed library.
    EXPECT_EQ(commandsOfGroup(L"Morvel_VRML").size(), 5u);
    EXPECT_FALSE(acrxClassDictionary()->has(L"CstStreamVrml"));
    EXPECT_EQ(entry(AcRx::kUnloadAppMsg, &appId), AcRx::kRetOK);
    EXPECT_TRUE(commandsOfGroup(L"Morvel_VRML").empty());
    dllMain(library, DLL_PROCESS_DETACH, nullptr);
    FreeLibrary(library);
    FreeLibrary(linked);
}

// The drawing of tests/export in a folder of its own, open as the current document.
class CommandTest : public ModuleTest
{
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use module and hooks
    // without checking them again.
    void SetUp() override
    {
        ModuleTest::SetUp();
        module = loadModule();
        ASSERT_NE(module, nullptr);
        // The mangled name spells commandHooks, 12 letters long, with v for an empty parameter
        // list.
        hooks = moduleFunction<CommandHooks& (*)()>(module, "_Z12commandHooksv");
        ASSERT_NE(hooks, nullptr);
        fs::copy(fs::path(LUMORA_SOURCE_DIR) / "tests/export/house.dxf",
                 folder.path() / "house.dxf");
        ASSERT_TRUE(openDrawingDocument((folder.path() / "house.dxf").wstring()));
        // Runs what was queued while the module and the drawing were loaded, before a test feeds
        // its own answers.
        AcEdCommandProcessor::instance().runQueuedExpressions();
        // Boxes are recorded as "caption: text" instead of being shown, and IDOK is returned at
        // once so that no test waits for a user.
        setMessageBoxHandler(
            [this](const wchar_t* text, const wchar_t* caption, UINT)
            {
                boxes.push_back(wideToUtf8(caption) + ": " + wideToUtf8(text));
                return IDOK;
            });
    }
    // The answers have to be in place before the command starts, as it reads them while it runs.
    void run(const std::string& command, const std::string& answers)
    {
        feed(answers);
        AcEdCommandProcessor::instance().runCommand(utf8ToWide(command));
    }

    // The empty list copies no module files: the folder holds the drawing and what a test adds.
    ModuleFolder folder{{}};
    AcApLoadedModules::Module* module = nullptr;
    // Points into the loaded library, so it is valid only until TearDown unloads the module.
    CommandHooks& (*hooks)() = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(CommandTest, ExportProposesTheDrawingsNameAndRemembersTheFolder)
{
    // The first empty line accepts the proposed file name, ALL selects the entities and the last
    // empty line ends the selection.
    run("lumora", "\nALL\n\n");
    EXPECT_TRUE(fs::exists(folder.path() / "house.wrl"));
    EXPECT_TRUE(boxes.empty());

    // The folder is remembered even when the selection is then cancelled; nothing is exported.
    fs::create_directory(folder.path() / "out");
    run("lumora", (folder.path() / "out/a.wrl").string() + "\n*Cancel*\n");
    EXPECT_FALSE(fs::exists(folder.path() / "out/a.wrl"));
    // An empty selection ends quietly.
    run("lumora", "\nLA NOSUCH\n\n");
    EXPECT_FALSE(fs::exists(folder.path() / "out/house.wrl"));
    EXPECT_TRUE(boxes.empty());
    // The next proposal is in the remembered folder.
    run("lumora", "\nALL\n\n");
    // Only the folder is remembered. After out/a.wrl was typed, the proposal is out/house.wrl,
    // with the file name taken from the drawing again.
    EXPECT_TRUE(fs::exists(folder.path() / "out/house.wrl"));
}

TEST_F(CommandTest, FailedExportShowsExactlyOneBox)
{
    // A plain file stands where the target path needs a folder, so opening file/x.wrl fails
    // whatever rights the user has.
    std::ofstream(folder.path() / "file") << "x";
    run("lumora", (folder.path() / "file/x.wrl").string() + "\nALL\n\n");
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the rest of its text open.
    EXPECT_EQ(boxes[0].rfind("VRML Export: The VRML file could not be written", 0), 0u) << boxes[0];
}

TEST_F(CommandTest, AnExportRequestAsksNothingAndReportsWhatItWrote)
{
    // In the mangled name 16 is the length of runExportRequest, and RK13ExportRequest is a
    // reference to a const ExportRequest.
    const auto runRequest = moduleFunction<ExportReport (*)(const ExportRequest&)>(
        module, "_Z16runExportRequestRK13ExportRequest");
    ASSERT_NE(runRequest, nullptr);
    AcArray<AcDbObjectId> entities;
    for (const AcDbObjectId& id :
         currentSpaceEntities(*acdbHostApplicationServices()->workingDatabase()))
        entities.append(id);
    // Without this check an empty drawing would look like the case of nothing selected further
    // down, and the failures would point at the export.
    ASSERT_FALSE(entities.isEmpty());
    // No answers are fed: a request that asked for anything would find the input ended.
    const fs::path target = folder.path() / "request.wrl";
    const ExportReport written = runRequest({.target = target.wstring(), .selection = entities});
    EXPECT_TRUE(written.exported);
    EXPECT_EQ(written.file, target.wstring());
    EXPECT_TRUE(fs::exists(target));
    EXPECT_GT(written.conversion.meshes, 0u);
    EXPECT_GT(written.conversion.faces, 0u);
    EXPECT_EQ(written.conversion.writeErrorCode, 0u);

    // Nothing selected: nothing written, nothing said.
    const ExportReport empty =
        runRequest({.target = (folder.path() / "none.wrl").wstring(), .selection = {}});
    EXPECT_FALSE(empty.exported);
    EXPECT_TRUE(empty.file.empty());
    EXPECT_FALSE(fs::exists(folder.path() / "none.wrl"));

    // A failed write is reported to the caller, not shown in a box.
    std::ofstream(folder.path() / "file") << "x";
    const ExportReport failed =
        runRequest({.target = (folder.path() / "file/x.wrl").wstring(), .selection = entities});
    EXPECT_FALSE(failed.exported);
    EXPECT_TRUE(failed.file.empty());
    EXPECT_NE(failed.conversion.writeErrorCode, 0u);
    // The list is not cleared between the requests, so this covers all three of them.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandTest, MaterialConfirmedRoundTripsAndACancelLeavesTheFileAsItWas)
{
    // Starts as true so that the EXPECT_FALSE after the first run also proves that the hook was
    // called.
    bool offeredData = true;
    hooks().editMaterial = [&](MaterialData& material, bool entityHasData)
    {
        offeredData = entityHasData;
        material.setAmbientIntensity(0.75);
        // Returning true confirms the dialog, so the change is kept; the second hook returns false
        // to cancel it.
        return true;
    };
    run("vrmlprops", "20\n");
    EXPECT_FALSE(offeredData);
    run("SAVE", "");
    const fs::path drawing = folder.path() / "house.dxf";
    EXPECT_TRUE(fs::exists(folder.path() / "house.dxf.bak"));
    // Kept as bytes, to be compared with the file after the cancelled edit.
    const std::string saved = readFile(drawing);
    EXPECT_NE(saved.find("VRML_Application"), std::string::npos);
    // The exit code is the number of errors found by ezdxf, so 0 means a drawing that another
    // reader accepts. The test needs python3 with ezdxf installed; a failed import also ends with
    // a code other than 0.
    const std::string audit =
        "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
        "sys.exit(len(d.audit().errors))\" " +
        drawing.string();
    EXPECT_EQ(std::system(audit.c_str()), 0) << "ezdxf audit of the saved drawing";

    // Reopened, the entity offers its data; a cancelled dialog changes nothing.
    acDocManager->closeDocument(acDocManager->curDocument());
    ASSERT_TRUE(openDrawingDocument(drawing.wstring()));
    // Starts at 0, so a later 0.75 can only have come from the reopened file through the hook.
    double shownAmbient = 0;
    hooks().editMaterial = [&](MaterialData& material, bool entityHasData)
    {
        offeredData = entityHasData;
        shownAmbient = material.ambientIntensity();
        return false;
    };
    run("vrmlprops", "20\n");
    EXPECT_TRUE(offeredData);
    EXPECT_DOUBLE_EQ(shownAmbient, 0.75);
    EXPECT_FALSE(acDocManager->curDocument()->isModified());
    run("SAVE", "");
    // Whether SAVE skips an unchanged drawing or writes it again, the bytes have to be the same.
    EXPECT_EQ(readFile(drawing), saved);
}

TEST_F(CommandTest, SaveAsWritesANewFileAndLeavesTheOriginal)
{
    hooks().editMaterial = [&](MaterialData& material, bool)
    {
        material.setAmbientIntensity(0.75);
        return true;
    };
    run("vrmlprops", "20\n");
    const fs::path original = folder.path() / "house.dxf";
    // The edit above is still only in memory, so this is the file as it was before any save.
    const std::string before = readFile(original);
    std::string printed;
    AcEdConsole::instance().setTextSink([&](std::string_view text) { printed += text; });
    // Takes the sink away even when an ASSERT leaves the test early. It is declared after printed
    // and so destroyed before it, which means the sink cannot write to a string that is gone.
    struct SinkReset
    {
        ~SinkReset() { AcEdConsole::instance().setTextSink(nullptr); }
    } sinkReset;

    // A folder that does not exist: a message, RTERROR, the drawing still unsaved.
    feed((folder.path() / "nosuch/copy.dxf").string() + "\n");
    EXPECT_EQ(AcEdCommandProcessor::instance().runCommand(L"SAVEAS"), RTERROR);
    EXPECT_NE(printed.find("nosuch/copy.dxf: the folder does not exist"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("The drawing was not saved."), std::string::npos) << printed;
    EXPECT_TRUE(acDocManager->curDocument()->isModified());

    // A relative name, from the drawing's folder.
    const fs::path here = fs::current_path();
    // The working directory belongs to the whole process, so it is changed for this one command
    // and put back before the result is checked.
    fs::current_path(folder.path());
    feed("copy.dxf\n");
    const int saved = AcEdCommandProcessor::instance().runCommand(L"SAVEAS");
    fs::current_path(here);
    EXPECT_EQ(saved, RTNORM) << printed;
    const fs::path copy = folder.path() / "copy.dxf";
    EXPECT_EQ(readFile(original), before) << "the drawing's former file is untouched";
    EXPECT_FALSE(fs::exists(original.string() + ".bak"));
    EXPECT_FALSE(fs::exists(copy.string() + ".bak")) << "nothing was there to keep";
    // Only copy.dxf was typed, yet the document must carry the full path; a relative name would
    // stop being right once the working directory is restored.
    EXPECT_EQ(fs::path(acDocManager->curDocument()->fileName()), copy);
    EXPECT_FALSE(acDocManager->curDocument()->isModified());

    // A second save goes to the new file, through another name of it.
    hooks().editMaterial = [&](MaterialData& material, bool)
    {
        material.setAmbientIntensity(0.5);
        return true;
    };
    run("vrmlprops", "20\n");
    // The content from the first save, with ambient 0.75, which the second save has to move to the
    // backup.
    const std::string first = readFile(copy);
    fs::create_symlink(copy, folder.path() / "link.dxf");
    feed((folder.path() / "link.dxf").string() + "\n");
    EXPECT_EQ(AcEdCommandProcessor::instance().runCommand(L"SAVEAS"), RTNORM);
    // The backup lies beside copy.dxf and not beside link.dxf, so the save must follow the link to
    // the real file.
    EXPECT_EQ(readFile(copy.string() + ".bak"), first);
    EXPECT_EQ(readFile(original), before);

    // The new file reads with the change.
    acDocManager->closeDocument(acDocManager->curDocument());
    ASSERT_TRUE(openDrawingDocument(copy.wstring()));
    double shownAmbient = 0;
    hooks().editMaterial = [&](MaterialData& material, bool)
    {
        shownAmbient = material.ambientIntensity();
        return false;
    };
    run("vrmlprops", "20\n");
    // 0.5 comes from the second save; 0.75 here would mean that the save through the link never
    // reached copy.dxf.
    EXPECT_DOUBLE_EQ(shownAmbient, 0.5);
}

TEST_F(CommandTest, ExceptionInABodyRollsBackAndShowsTheBox)
{
    // The false asks for an existing object only, so no id is created for a handle the drawing
    // lacks.
    const AcDbObjectId other = []
    {
        AcDbObjectId id;
        acdbCurDwg()->getAcDbObjectId(id, false, AcDbHandle(L"21"));
        return id;
    }();
    // The return type has to be written out: the body has no return statement, so it would be
    // deduced as void and not fit a hook whose result is a bool.
    hooks().editMaterial = [&](MaterialData&, bool) -> bool
    {
        // Half of a change made, then a failure.
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, other, AcDb::kForWrite), Acad::eOk);
        // The object is erased and closed before the throw, so the change is complete in itself
        // and only a rollback of the whole command can bring it back.
        object->erase();
        object->close();
        throw std::runtime_error("dialog failed");
    };
    run("vrmlprops", "20\n");
    ASSERT_EQ(boxes, (std::vector<std::string>{"Error: Unhandled exception catched."}));
    EXPECT_FALSE(acdbCurDwg()->residentObject(other)->isErased());
    EXPECT_FALSE(acDocManager->curDocument()->isModified());
    // The resource handles pushed for the command must be popped on the way out of the exception
    // too, or later string lookups would start from the wrong module.
    EXPECT_EQ(acDocManager->resourceDepth(), 0u);
}

TEST_F(CommandTest, HelpOpensTheShippedPageEachTimeAndReturnsNormally)
{
    // The script stands in for the program that opens links. It appends each argument as a line of
    // its own, so two calls leave two lines.
    const fs::path recorder = folder.path() / "opener.sh";
    const fs::path record = folder.path() / "opened";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << record.string() << "\n";
    fs::permissions(recorder, fs::perms::owner_all);
    ::setenv("LUMORA_LINK_OPENER", recorder.c_str(), 1);
    // Run twice, so a page that opened only the first time would leave one line and fail the
    // comparison.
    run("vrmlhelp", "");
    run("vrmlhelp", "");
    ::unsetenv("LUMORA_LINK_OPENER");
    const std::string page =
        "file://" + (kModuleFolder / "help/index.html").lexically_normal().string();
    // The opener runs on its own: wait for both.
    for (int i = 0; i < 200 && readFile(record).size() < 2 * (page.size() + 1); ++i)
        ::usleep(10000);
    // The loop above waits at most 200 times 10 ms, about 2 seconds, for two lines of page.size()
    // + 1 bytes each. If they do not arrive, the comparison fails here instead of the test
    // hanging.
    EXPECT_EQ(readFile(record), page + "\n" + page + "\n");
}
} // namespace
