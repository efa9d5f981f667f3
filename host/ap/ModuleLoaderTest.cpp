#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdLispEvaluator.h"
#include "host/ed/acrxLoadModule.h"
#include "host/win/WideText.h"

namespace
{
std::wstring modulePath(const char* name)
{
    return utf8ToWide(std::string(TEST_MODULE_DIR) + "/" + name);
}

class ModuleLoader : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing a log.
        m_log = std::filesystem::temp_directory_path() /
                ("lumora-module-log-" + std::to_string(::getpid()));
        // Modules open the log for appending, so lines left by an earlier process with this id
        // would otherwise count as output.
        std::filesystem::remove(m_log);
        ::setenv("TEST_MODULE_LOG", m_log.c_str(), 1);
    }
    void TearDown() override
    {
        // Unloading comes first, while the drawings are still open, and the log is removed last
        // because both steps before it can still write to it.
        AcApLoadedModules::instance().unloadAll();
        for (AcApDocument* document : acDocManager->documents())
            acDocManager->closeDocument(document);
        std::filesystem::remove(m_log);
    }
    // What the modules noted, one message a line, and forgets it.
    std::string log()
    {
        // When nothing was noted the file does not exist; the read then fails and the result is an
        // empty string, which is what tests for "no message" compare with.
        std::ifstream file(m_log);
        std::stringstream text;
        text << file.rdbuf();
        file.close();
        std::filesystem::remove(m_log);
        return text.str();
    }
    AcApDocument* openDrawing()
    {
        return acDocManager->addDocument(std::make_unique<AcDbDatabase>(), L"");
    }

    std::filesystem::path m_log;
};

TEST_F(ModuleLoader, LoadSendsInitThenLoadDwgPerOpenDrawingAndUnloadReverses)
{
    openDrawing();
    openDrawing();
    std::string error;
    ASSERT_TRUE(AcApLoadedModules::instance().load(modulePath("TestModuleGood.so"), error))
        << error;
    // "attach" comes from DllMain, before any message; the two "loadDwg" lines stand for the two
    // open drawings.
    EXPECT_EQ(log(), "good attach\ngood init\ngood loadDwg\ngood loadDwg\n");
    // Loading again counts as loaded and sends nothing.
    EXPECT_TRUE(acrxLoadModule(modulePath("TestModuleGood.so").c_str(), true));
    EXPECT_EQ(log(), "");

    AcApDocument* third = openDrawing();
    EXPECT_EQ(log(), "good loadDwg\n");
    acDocManager->closeDocument(third);
    EXPECT_EQ(log(), "good unloadDwg\n");

    // Unloading is allowed because the module unlocks itself on kInitAppMsg. Two drawings are
    // still open after the third was closed, hence two "unloadDwg" lines.
    ASSERT_TRUE(AcApLoadedModules::instance().unload(L"TestModuleGood.so", error)) << error;
    EXPECT_EQ(log(), "good unloadDwg\ngood unloadDwg\ngood unload\ngood detach\n");
    EXPECT_TRUE(AcApLoadedModules::instance().modules().empty());
}

TEST_F(ModuleLoader, LispFunctionOfAModuleIsCalledThroughItsMessageAndIsACommand)
{
    AcApDocument* first = openDrawing();
    std::string error;
    ASSERT_TRUE(AcApLoadedModules::instance().load(modulePath("TestModuleGood.so"), error))
        << error;
    AcApDocument* second = openDrawing();
    // Discards the lines from loading and from opening the second drawing, leaving only the calls
    // below.
    log();
    // Both routes end in kInvkSubrMsg with function code 7, which the module notes as "hello". The
    // command is named without the "C:" prefix, and letter case differs from the definition on
    // purpose of neither route.
    EXPECT_EQ(AcEdLispEvaluator::evaluate("(C:HELLO)"), AcEdLispEvaluator::Outcome::kCalled);
    EXPECT_EQ(AcEdCommandProcessor::instance().runCommand(L"hello"), RTNORM);
    EXPECT_EQ(log(), "good hello\ngood hello\n");
    // Closing one drawing undefines the function there only.
    acDocManager->closeDocument(second);
    ASSERT_EQ(acDocManager->curDocument(), first);
    EXPECT_TRUE(AcEdLispEvaluator::isDefined(L"c:hello"));
    // Without its prefix the name is a command only, so evaluating it as LISP is an error.
    EXPECT_EQ(AcEdLispEvaluator::evaluate("(hello)"), AcEdLispEvaluator::Outcome::kError);
}

struct RefusedCase
{
    const char* why;
    const char* file;
    const char* message; // part of the error
    const char* log;     // what the module saw
};

class RefusedModule : public ModuleLoader, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedModule, IsNotListedAndSaysWhy)
{
    // With a drawing open, a "loadDwg" sent to a refused module would show in its log.
    openDrawing();
    const RefusedCase& refused = GetParam();
    std::string error;
    EXPECT_FALSE(AcApLoadedModules::instance().load(modulePath(refused.file), error));
    EXPECT_NE(error.find(refused.message), std::string::npos) << error;
    EXPECT_EQ(log(), refused.log);
    EXPECT_TRUE(AcApLoadedModules::instance().modules().empty());
}

// Each log shows how far loading got. A module that refuses its attach gets no detach, one
// rejected after attaching does, and one that fails its initialisation is also sent the unload
// message in between.
const RefusedCase kRefusedCases[] = {
    {.why = "no such file", .file = "Missing.so", .message = "no such file", .log = ""},
    {.why = "a text file is no library",
     .file = "NotALibrary.so",
     .message = "no loadable module",
     .log = ""},
    {.why = "load-time step refuses: no message is sent",
     .file = "TestModuleRefuse.so",
     .message = "refused to load",
     .log = "refuse attach\n"},
    {.why = "another interface version",
     .file = "TestModuleOldApi.so",
     .message = "another interface version (0x100000 instead of 0x110000)",
     .log = "oldapi attach\noldapi detach\n"},
    {.why = "no entry point",
     .file = "TestModuleNoEntry.so",
     .message = "it has no acrxEntryPoint",
     .log = "noentry attach\nnoentry detach\n"},
    {.why = "failed initialisation is unloaded again",
     .file = "TestModuleFailInit.so",
     .message = "initialisation failed",
     .log = "failinit attach\nfailinit init\nfailinit unload\nfailinit detach\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RefusedModule, ::testing::ValuesIn(kRefusedCases));

// A module that asks for its sibling as it starts and again as its failed start is taken back:
// the host says the sibling's refusal once per load, and a later load tries the sibling again.
TEST_F(ModuleLoader, SiblingRefusedWhileAModuleStartsIsSaidOncePerLoad)
{
    std::string printed;
    AcEdConsole::instance().setTextSink([&printed](std::string_view text) { printed += text; });
    const std::string missing = wideToUtf8(modulePath("Missing.so"));
    ::setenv("TEST_MODULE_SIBLING", missing.c_str(), 1);
    const std::string reason = "Unable to load \"" + missing + "\": no such file.";
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        printed.clear();
        std::string error;
        EXPECT_FALSE(
            AcApLoadedModules::instance().load(modulePath("TestModuleAsksSibling.so"), error));
        EXPECT_NE(error.find("initialisation failed"), std::string::npos) << error;
        const std::size_t first = printed.find(reason);
        EXPECT_NE(first, std::string::npos) << printed;
        EXPECT_EQ(printed.find(reason, first + 1), std::string::npos) << printed;
        EXPECT_EQ(log(), "askssibling attach\naskssibling init\naskssibling unload\n"
                         "askssibling detach\n");
    }
    ::setenv("TEST_MODULE_SIBLING", wideToUtf8(modulePath("TestModuleGood.so")).c_str(), 1);
    std::string error;
    EXPECT_TRUE(AcApLoadedModules::instance().load(modulePath("TestModuleAsksSibling.so"), error))
        << error;
    AcEdConsole::instance().setTextSink(nullptr);
    ASSERT_EQ(AcApLoadedModules::instance().modules().size(), 2u);
    ::unsetenv("TEST_MODULE_SIBLING");
}

TEST_F(ModuleLoader, LockedModuleIsNotUnloaded)
{
    std::string error;
    EXPECT_FALSE(AcApLoadedModules::instance().unload(L"TestModuleGood.so", error));
    EXPECT_NE(error.find("not loaded"), std::string::npos);
}
} // namespace
