/*
 * Checks the command line layer by layer: how a line splits into answers, how the command stack
 * finds names, and how selections and whole commands run from a script. The Editor fixture feeds
 * script text to the shared command line, catches the console output in memory and reports a
 * selection as indexes into its lines. EditorWithLayers adds entities on a frozen layer, on a
 * layer that is off and in paper space. Console, command line, document manager and command
 * processor are shared by the whole process, so each test must take its own streams, inputs and
 * sinks out again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/ap/AcApDocManager.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbTransactionManager.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdCommandStack.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdScriptInput.h"
#include "host/ed/acedCommand.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acedSSGet.h"
#include "host/ed/acutPrintf.h"

namespace
{
struct SplitCase
{
    const char* why;
    std::string line;
    std::vector<std::string> answers;
};

// A blank ends an answer rather than standing between two. That is why "LIST " gives one answer,
// while the second blank of "a  b" ends an answer with nothing in it and so makes three.
const SplitCase kSplitCases[] = {
    {.why = "a blank ends an answer", .line = "LA Walls", .answers = {"LA", "Walls"}},
    {.why = "two blanks give an empty answer between", .line = "a  b", .answers = {"a", "", "b"}},
    {.why = "an empty line is one Enter", .line = "", .answers = {""}},
    {.why = "a last blank only ends its answer", .line = "LIST ", .answers = {"LIST"}},
    {.why = "quotes keep blanks", .line = "\"my file.wrl\" x", .answers = {"my file.wrl", "x"}},
    {.why = "a LISP form is one answer",
     .line = "(C:vrml_init) L",
     .answers = {"(C:vrml_init)", "L"}},
};

TEST(CommandLineSplit, FollowsTheScriptRule)
{
    for (const SplitCase& split : kSplitCases)
        EXPECT_EQ(AcEdCommandLine::splitAnswers(split.line), split.answers) << split.why;
}

int g_ran = 0;
void countRun()
{
    ++g_ran;
}

TEST(CommandStack, GroupsDuplicatesPrefixesAndRemoval)
{
    // A stack of the test's own, so the commands registered in the process play no part.
    AcEdCommandStack stack;
    EXPECT_EQ(stack.addCommand(L"G1", L"doit", L"doit", ACRX_CMD_MODAL, countRun), Acad::eOk);
    // The global name alone decides: "DOIT" equals "doit" without regard to case, and the
    // differing local name "other" does not help.
    EXPECT_EQ(stack.addCommand(L"G1", L"DOIT", L"other", ACRX_CMD_MODAL, countRun),
              Acad::eDuplicateKey);
    // A blank ends an answer on the command line, so such a name could not be typed.
    EXPECT_EQ(stack.addCommand(L"G1", L"with blank", L"x", ACRX_CMD_MODAL, countRun),
              Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand(L"G1", L"none", L"none", ACRX_CMD_MODAL, nullptr),
              Acad::eInvalidInput);
    // Another group may use the name; the later group hides the earlier.
    AcEdCommand* later = nullptr;
    EXPECT_EQ(stack.addCommand(L"G2", L"doit", L"doit", ACRX_CMD_MODAL, countRun, nullptr, -1,
                               nullptr, &later),
              Acad::eOk);
    // The prefixes '_' and '.' are skipped in either order, and case does not count.
    for (const wchar_t* name : {L"doit", L"DoIt", L"_doit", L"._DOIT", L"_.doit"})
        EXPECT_EQ(stack.lookupGlobalCmd(name), later) << name;
    // A name has to be given in full; its beginning finds nothing.
    EXPECT_EQ(stack.lookupGlobalCmd(L"do"), nullptr);
    // Group names ignore case too. With G2 gone the hidden command of G1 is found again, and a
    // second removal has nothing left to remove.
    EXPECT_EQ(stack.removeGroup(L"g2"), Acad::eOk);
    ASSERT_NE(stack.lookupGlobalCmd(L"doit"), nullptr);
    EXPECT_STREQ(stack.lookupGlobalCmd(L"doit")->groupName(), L"G1");
    EXPECT_EQ(stack.removeGroup(L"G2"), Acad::eKeyNotFound);
}

// A drawing with three lines, the command line fed from a script, the console captured.
class Editor : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The memory stream sets m_buffer and m_size only when it is flushed or closed, so neither
        // may be read before that.
        m_stream = open_memstream(&m_buffer, &m_size);
        AcEdConsole::instance().setStream(m_stream, false);
        document = acDocManager->addDocument(std::make_unique<AcDbDatabase>(), L"");
        AcDbDatabase& db = *document->database();
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        const double corners[3][4] = {{0, 0, 1, 1}, {5, 5, 6, 6}, {0, 0, 10, 10}};
        for (const auto& c : corners)
        {
            auto* line = new AcDbLine;
            line->dataForWrite()->startPoint = AcGePoint3d(c[0], c[1], 0);
            line->dataForWrite()->endPoint = AcGePoint3d(c[2], c[3], 0);
            AcDbObjectId id;
            ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
            // The block table record has taken the line over by now, so it is closed and not
            // deleted.
            line->close();
            lines.push_back(id);
        }
        space->close();
    }
    // The order matters: the command line lets go of the script before m_input is destroyed, and
    // the console lets go of the stream before it is closed. The buffer is freed last, since
    // fclose may still write to it.
    void TearDown() override
    {
        AcEdCommandLine::instance().setInput(nullptr);
        acDocManager->closeDocument(document);
        AcEdConsole::instance().setStream(nullptr, false);
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    void feed(const std::string& script)
    {
        // The member keeps the script alive while the command line reads from it. What was left of
        // an earlier script is dropped.
        m_input = std::make_unique<AcEdScriptInput>(AcEdScriptInput::fromText(script));
        AcEdCommandLine::instance().setInput(m_input.get());
    }
    std::string output()
    {
        // The open line is ended first and then the stream flushed, which brings m_buffer and
        // m_size up to date. The result holds all the output since SetUp, not just that of the
        // last step.
        AcEdConsole::instance().endLine();
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }
    // The selection the script makes, as indexes into `lines`; -1 when acedSSGet failed.
    std::vector<int> select(const std::string& script, int* status = nullptr)
    {
        feed(script);
        ads_name ss;
        const int result = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
        if (status)
            *status = result;
        // No set was made in this case, so there is none to free.
        if (result != RTNORM)
            return {-1};
        std::vector<int> picked;
        Adesk::Int32 length = 0;
        acedSSLength(ss, &length);
        for (Adesk::Int32 i = 0; i < length; ++i)
        {
            ads_name entity;
            AcDbObjectId id;
            EXPECT_EQ(acedSSName(ss, i, entity), RTNORM);
            EXPECT_EQ(acdbGetObjectId(id, entity), Acad::eOk);
            // An entity that is not in `lines` gives lines.size(), an index that no test expects.
            picked.push_back(
                static_cast<int>(std::find(lines.begin(), lines.end(), id) - lines.begin()));
        }
        EXPECT_EQ(acedSSFree(ss), RTNORM);
        return picked;
    }

    AcApDocument* document = nullptr;
    std::vector<AcDbObjectId> lines;

  private:
    std::unique_ptr<AcEdScriptInput> m_input;
    std::FILE* m_stream = nullptr;
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
};

TEST_F(Editor, SelectionAnswersOfTheHost)
{
    const auto handleOf = [&](int index)
    {
        // Handles are written in hexadecimal digits, so each wide character fits a char.
        wchar_t text[20];
        lines[index].handle().getIntoAsciiBuffer(text);
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<char>(*c);
        return narrow;
    };
    // A handle that spells a keyword is taken as the keyword.
    ASSERT_EQ(handleOf(1), "C");
    const std::string thirdHandle = handleOf(2);
    // The first line answers the prompt, and the empty line after it is the Enter that ends the
    // selection.
    EXPECT_EQ(select("ALL\n\n"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(select("L\n\n"), (std::vector<int>{2}));
    EXPECT_EQ(select(thirdHandle + "\n\n"), (std::vector<int>{2}));
    EXPECT_EQ(select("W -1,-1 7,7\n\n"), (std::vector<int>{0, 1}));
    EXPECT_EQ(select("C 4,4 5.5,5.5\n\n"), (std::vector<int>{1, 2}));
    // R changes from adding to removing, so L takes the last line out of the three.
    EXPECT_EQ(select("ALL R L\n\n"), (std::vector<int>{0, 1}));
    EXPECT_EQ(select("LA 0\n\n"), (std::vector<int>{0, 1, 2}));
    // No layer matches the pattern, so the selection stays empty and acedSSGet does not return
    // RTNORM.
    EXPECT_EQ(select("LA WALL*\n\n"), (std::vector<int>{-1}));
    int status = 0;
    select("ALL\n", &status); // the script ends at the next prompt
    EXPECT_EQ(status, RTCAN);
    // Neither the freed sets nor the cancelled selection may leave a set behind.
    EXPECT_EQ(acedSSLiveCount(), 0);
    const std::string text = output();
    EXPECT_NE(text.find("Select objects: ALL\n3 found\n"), std::string::npos) << text;
}

// Adds a layer named `name`, frozen or off as told.
void addLayer(AcDbDatabase& db, const wchar_t* name, bool frozen, bool off)
{
    // A failing ASSERT leaves only this helper, not the test that called it. It needs a void
    // function, which is why addLine, returning an id, uses EXPECT.
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsFrozen(frozen);
    layer->setIsOff(off);
    ASSERT_EQ(table->add(layer), Acad::eOk);
    layer->close();
    table->close();
}

// A line from (x, 0) to (x + 1, 1) on `layer` in the block table record `spaceId`.
AcDbObjectId addLine(AcDbObjectId spaceId, double x, const wchar_t* layer)
{
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine;
    line->dataForWrite()->startPoint = AcGePoint3d(x, 0, 0);
    line->dataForWrite()->endPoint = AcGePoint3d(x + 1, 1, 0);
    line->setLayer(layer);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    space->close();
    return id;
}

std::string handleText(AcDbObjectId id)
{
    const std::wstring text = id.handle().text();
    return std::string(text.begin(), text.end());
}

// Lines 3 (frozen layer, x 20) and 4 (layer off, x 30) join model space, line 5 (x 40) paper space.
class EditorWithLayers : public Editor
{
  protected:
    void SetUp() override
    {
        Editor::SetUp();
        AcDbDatabase& db = *document->database();
        // The layers come first, since the lines added below name them. The order of the push_back
        // calls fixes the indexes 3 to 5 that the tests use.
        addLayer(db, L"Archive", true, false);
        addLayer(db, L"Hidden", false, true);
        // The layer was added as "Archive"; layer names ignore case.
        lines.push_back(addLine(db.modelSpaceId(), 20, L"archive"));
        lines.push_back(addLine(db.modelSpaceId(), 30, L"Hidden"));
        lines.push_back(addLine(db.paperSpaceId(), 40, L"0"));
    }
    // The value 0 makes paper space current, 1 model space.
    void setTilemode(short value)
    {
        resbuf tilemode{};
        tilemode.restype = RTSHORT;
        tilemode.resval.rint = value;
        ASSERT_EQ(acedSetVar(L"tilemode", &tilemode), RTNORM);
    }
};

// Regression: ALL, windows and the last entity took the entities of frozen layers, which the
// host neither shows nor selects.
TEST_F(EditorWithLayers, FrozenLayersAreLeftOutAndLayersThatAreOffAreNot)
{
    EXPECT_EQ(select("ALL\n\n"), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(select("C 19,-1 35,2\n\n"), (std::vector<int>{4}));
    EXPECT_EQ(select("W -1,-1 50,50\n\n"), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(select("L\n\n"), (std::vector<int>{4}));
    // The pattern matches the frozen layer alone, which leaves nothing to select.
    EXPECT_EQ(select("LA A*\n\n"), (std::vector<int>{-1}));
    EXPECT_EQ(select("LA hidden\n\n"), (std::vector<int>{4}));
    EXPECT_EQ(select(handleText(lines[3]) + "\n\n"), (std::vector<int>{3}))
        << "a handle names an entity whatever its layer";
}

TEST_F(EditorWithLayers, SelectionFollowsTheCurrentSpace)
{
    EXPECT_EQ(select(handleText(lines[5]) + "\n\n"), (std::vector<int>{-1}))
        << "paper space is not current";
    setTilemode(0);
    EXPECT_EQ(select("ALL\n\n"), (std::vector<int>{5}));
    EXPECT_EQ(select("W 39,-1 42,2\n\n"), (std::vector<int>{5}));
    EXPECT_EQ(select(handleText(lines[5]) + "\n\n"), (std::vector<int>{5}));
    EXPECT_EQ(select(handleText(lines[0]) + "\n\n"), (std::vector<int>{-1}));
    setTilemode(1);
    EXPECT_EQ(select("ALL\n\n"), (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(Editor, UnknownCommandAndMalformedLispGoOn)
{
    // Every line of this script is refused, yet the processor reads on to the end. The result 0
    // says that the input ended between commands.
    feed("NOSUCH\n(foo\n(nosuch)\n(C:x 1)\n");
    EXPECT_EQ(AcEdCommandProcessor::instance().run(), 0);
    const std::string text = output();
    EXPECT_NE(text.find("Unknown command \"NOSUCH\".  Type HELP for the commands."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("; error: malformed list"), std::string::npos) << text;
    EXPECT_NE(text.find("; error: no function definition: NOSUCH"), std::string::npos) << text;
}

int g_asked = 0;
TEST_F(Editor, ProgramAnswersAndAScriptEndingInsideACommand)
{
    AcEdCommandProcessor& processor = AcEdCommandProcessor::instance();
    // A prompt without an answer makes the command return RTCAN, so g_asked counts complete runs
    // only. The lambda captures nothing, because the shared processor keeps it beyond this test.
    processor.addHostCommand(L"ASKTWO",
                             []
                             {
                                 std::string answer;
                                 for (int i = 0; i < 2; ++i)
                                     if (AcEdCommandLine::instance().ask("Value: ", answer) !=
                                         AcEdCommandLine::Result::kAnswer)
                                         return RTCAN;
                                 ++g_asked;
                                 return RTNORM;
                             });
    g_asked = 0;
    // The arguments are pairs of type and value, ended by 0. "1" and "2" answer the two prompts;
    // "unused" is left over when the command is done and must not wait for the next one.
    EXPECT_EQ(acedCommand(RTSTR, L"_.asktwo", RTSTR, L"1", RTSTR, L"2", RTSTR, L"unused", 0),
              RTNORM);
    EXPECT_EQ(g_asked, 1);
    EXPECT_FALSE(AcEdCommandLine::instance().hasPending());
    EXPECT_EQ(acedCommand(RTSTR, L"nosuch", 0), RTERROR);

    // The script answers the first prompt and then ends. The command is cancelled at the second,
    // so g_asked stays 1 and run returns 1 instead of 0.
    feed("ASKTWO 1\n");
    EXPECT_EQ(processor.run(), 1);
    EXPECT_EQ(g_asked, 1);
    EXPECT_NE(output().find("the input ended in the middle of a command"), std::string::npos);
}
} // namespace

namespace
{
TEST(CommandLineText, AWindowCanTakeItInsteadOfTheStream)
{
    std::string shown;
    // The sink writes to a local string, so it has to be taken out before the test returns.
    AcEdConsole::instance().setTextSink([&](std::string_view text) { shown += text; });
    acutPrintf(L"\nfirst");
    acutPrintf(L"\nsecond");
    AcEdConsole::instance().endLine();
    AcEdConsole::instance().setTextSink(nullptr);
    // The line break that opens the first message gives no empty line, as no line was open yet.
    // endLine adds the last break.
    EXPECT_EQ(shown, "first\nsecond\n");
}
} // namespace
