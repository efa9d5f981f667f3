/*
 * Runs FileReplacement and checkReplaceTarget against real files, links, folders and pipes. Each
 * test works in a temporary folder of its own, so counting the folder's entries shows whether a
 * work file was left behind or removed. The replacement tests take begin, write and commit one by
 * one, or together through replace, then read the target back and look at the failure that was
 * kept. The last test runs a table of names through the check, then adds two permission cases that
 * need an ordinary user.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "host/win/File.h"
#include "host/win/FileReplacement.h"

namespace
{
namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the name of the folder that was made.
        std::string pattern = (fs::temp_directory_path() / "lumora-replace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The owner's rights come back first, because entries cannot be removed from a folder
        // without write permission. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(m_folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts hidden names as well, which is what makes a leftover work file show up. A subfolder
    // counts as one entry, whatever it holds.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    fs::path m_folder;
};

TEST_F(FileReplacementTest, ReplacesWholeAndKeepsThePermissionsOfTheFileItReplaces)
{
    const std::string target = path("settings.reg");
    std::ofstream(target) << "old";
    // 0640 differs from what a new file gets under a common mask (0666 with 022 gives 0644), so
    // finding it after the commit shows that the mode came from the old file.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(target));
    EXPECT_EQ(fs::path(replacement.workPath()).parent_path(), m_folder) << "beside the target";
    // rfind with position 0 can match only at the start: it gives 0 when the name has this prefix
    // and npos otherwise.
    EXPECT_EQ(
        fs::path(replacement.workPath()).filename().string().rfind(".settings.reg.lumora-", 0), 0u);
    ASSERT_TRUE(replacement.write("new "));
    ASSERT_TRUE(replacement.write("contents"));
    EXPECT_EQ(read(target), "old") << "the target is untouched until the commit";
    ASSERT_TRUE(replacement.commit()) << replacement.message();
    EXPECT_EQ(read(target), "new contents");
    struct stat status
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u) << "no work file left";
    EXPECT_TRUE(replacement.message().empty());
}

TEST_F(FileReplacementTest, AnAbandonedOrFailedReplacementLeavesTheTargetAsItWas)
{
    const std::string target = path("scene.wrl");
    std::ofstream(target) << "former";
    {
        FileReplacement replacement;
        ASSERT_TRUE(replacement.begin(target));
        ASSERT_TRUE(replacement.write("half"));
    } // destroyed without a commit
    EXPECT_EQ(read(target), "former");
    EXPECT_EQ(entries(), 1u);

    // A folder in the target's place cannot be renamed over.
    fs::create_directory(path("folder.wrl"));
    FileReplacement replacement;
    EXPECT_FALSE(replacement.replace(path("folder.wrl"), "text"));
    EXPECT_EQ(replacement.failure().error, EISDIR);
    EXPECT_NE(replacement.message().find("cannot replace " + path("folder.wrl")), std::string::npos)
        << replacement.message();
    EXPECT_EQ(replacement.systemErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The two entries are scene.wrl and folder.wrl.
    EXPECT_EQ(entries(), 2u) << "no work file left";

    // The same object begins again after its failed replace, and the failure it reports must now
    // be the new one.
    EXPECT_FALSE(replacement.begin(path("missing/x.wrl")));
    EXPECT_EQ(replacement.failure().error, ENOENT);
    EXPECT_EQ(replacement.message().rfind("cannot create a work file beside", 0), 0u);
}

// A program ended by a signal during an export or a save removes the hidden work files it was
// writing and nothing else.
TEST_F(FileReplacementTest, WorkFilesOfUnfinishedReplacementsAreRemovedOnRequest)
{
    const std::string done = path("done.wrl");
    const std::string target = path("scene.wrl");
    std::ofstream(target) << "former";
    FileReplacement finished;
    ASSERT_TRUE(finished.replace(done, "complete"));
    FileReplacement unfinished;
    ASSERT_TRUE(unfinished.begin(target));
    ASSERT_TRUE(unfinished.write("half"));
    // Three entries: done.wrl, scene.wrl and the work file of the unfinished replacement.
    ASSERT_EQ(entries(), 3u);

    removeLiveWorkFiles();

    EXPECT_FALSE(fs::exists(unfinished.workPath()));
    EXPECT_EQ(read(target), "former");
    EXPECT_EQ(read(done), "complete");
    EXPECT_EQ(entries(), 2u);
    // The work file is already unlinked here, so abandoning must cope with its absence and still
    // leave the target alone.
    unfinished.abandon();
    EXPECT_EQ(read(target), "former");
}

TEST_F(FileReplacementTest, TheCheckNamesWhyATargetCannotBeWritten)
{
    std::ofstream(path("plain")) << "x";
    std::ofstream(path("real.wrl")) << "x";
    fs::create_symlink(path("real.wrl"), path("link.wrl"));
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("pipe.wrl").c_str(), 0600), 0);
    using Problem = ReplaceTarget::Problem;
    struct TargetCase
    {
        const char* why;
        std::string path;
        Problem problem;
        DWORD code;
        std::string file = {}; // the file to replace, when writable
    };
    // The link's expected file is canonical because the temporary folder may itself be reached
    // through a link. A new file has nothing to resolve, so its name is expected as given.
    const TargetCase cases[] = {
        {.why = "a new file",
         .path = path("new.wrl"),
         .problem = Problem::kNone,
         .code = ERROR_SUCCESS,
         .file = path("new.wrl")},
        {.why = "a link is followed",
         .path = path("link.wrl"),
         .problem = Problem::kNone,
         .code = ERROR_SUCCESS,
         .file = fs::canonical(path("real.wrl")).string()},
        {.why = "a folder",
         .path = path("folder"),
         .problem = Problem::kFolder,
         .code = ERROR_ACCESS_DENIED},
        {.why = "a pipe",
         .path = path("pipe.wrl"),
         .problem = Problem::kNotRegularFile,
         .code = ERROR_ACCESS_DENIED},
        {.why = "a missing folder",
         .path = path("no/such/x.wrl"),
         .problem = Problem::kFolderMissing,
         .code = ERROR_PATH_NOT_FOUND},
        {.why = "a path through a file",
         .path = path("plain/x.wrl"),
         .problem = Problem::kFolderIsFile,
         .code = ERROR_PATH_NOT_FOUND},
    };
    for (const TargetCase& c : cases)
    {
        const ReplaceTarget target = checkReplaceTarget(c.path);
        EXPECT_EQ(target.problem, c.problem) << c.why;
        EXPECT_EQ(target.systemErrorCode, c.code) << c.why;
        EXPECT_EQ(target.isWritable(), c.problem == Problem::kNone) << c.why;
        EXPECT_EQ(std::string(target.text()).empty(), c.problem == Problem::kNone) << c.why;
        if (target.isWritable())
        {
            EXPECT_EQ(target.file, c.file) << c.why;
        }
    }
    if (::geteuid() != 0) // permissions do not bind the superuser
    {
        fs::permissions(path("plain"), fs::perms::owner_read);
        EXPECT_EQ(checkReplaceTarget(path("plain")).problem, Problem::kReadOnlyFile);
        fs::create_directory(path("locked"));
        // Read and search rights let the check look inside the folder, so what stands in the way
        // is the missing right to create a file there.
        fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(checkReplaceTarget(path("locked/x.wrl")).problem, Problem::kFolderNotWritable);
    }
}
} // namespace
