/*
 * Reads each DXF file of a shared corpus with the tag, structure and text layers alone, without
 * building a database. A scan walks all sections and records once and gathers counts, header
 * values, raw layer names and issues, then decodes the names. The tests hold these results against
 * the files' names, a table of known damage and the layer names expected. Without the corpus
 * folder the corpus tests are skipped, while the last test needs no corpus.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/dxf/DxfFileBytes.h"
#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfTestTags.h"
#include "host/dxf/DxfTextDecoder.h"

namespace
{
namespace fs = std::filesystem;

fs::path corpusFolder()
{
    // Without the variable the path is empty, which corpusFiles() turns into an empty list and the
    // tests into a skip.
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    return source ? fs::path(source) / ".." / "shared" / "corpus" / "dxf" : fs::path();
}

std::vector<fs::path> corpusFiles()
{
    std::vector<fs::path> files;
    const fs::path folder = corpusFolder();
    std::error_code error;
    // The error code overload answers false for a folder that cannot be examined, where the other
    // overload could throw.
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dxf")
            files.push_back(entry.path());
    // A directory iterator gives its entries in no set order; sorting keeps the printed output the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// What a whole file gives: counts, the header's encoding values, the issues, decoded names.
struct FileScan
{
    DxfTagReader::Format format = DxfTagReader::kNotDxf;
    std::size_t records = 0;
    std::size_t tags = 0;
    bool eof = false;
    std::string acadVersion;
    std::string codePage;
    std::vector<std::string> issues;
    std::vector<std::wstring> layerNames;
    std::vector<std::string> xdataStrings;
};

// Walks the file once. The layer names are kept as raw bytes until the end, since the decoder
// needs both the version and the code page from the header.
FileScan scan(std::string_view bytes, const std::string& name)
{
    FileScan result;
    DxfTagReader tags(bytes, name);
    DxfStructureReader structure(tags);
    result.format = tags.format();
    std::vector<std::string> rawLayerNames;
    DxfSection section;
    DxfRecord record;
    while (structure.nextSection(section))
        while (structure.nextRecord(record))
        {
            ++result.records;
            result.tags += record.tags.size();
            // A header variable's value is taken from its second tag, so a record with a single
            // tag leaves the result's field empty.
            const DxfTag* value = record.tags.size() > 1 ? &record.tags[1] : nullptr;
            if (record.type == "$ACADVER" && value)
                result.acadVersion = value->trimmed();
            if (record.type == "$DWGCODEPAGE" && value)
                result.codePage = value->trimmed();
            if (record.type == "LAYER" && record.find(2))
                rawLayerNames.emplace_back(record.find(2)->value);
            // Codes 1000 and 1001 go into one list, so an application name and the strings under
            // it can be looked for in the same place.
            for (const DxfTag& tag : record.tags)
                if (tag.code == 1000 || tag.code == 1001)
                    result.xdataStrings.emplace_back(tag.value);
        }
    // Asked only after the loops, because the EOF group is met by reading to the end.
    result.eof = tags.reachedEof();
    for (const DxfIssue& issue : tags.issues().list())
        result.issues.push_back(issue.text(name));
    const DxfTextDecoder decoder(result.acadVersion, result.codePage);
    for (const std::string& raw : rawLayerNames)
        result.layerNames.push_back(decoder.decode(raw));
    return result;
}

bool hasLayer(const FileScan& s, const std::wstring& name)
{
    return std::find(s.layerNames.begin(), s.layerNames.end(), name) != s.layerNames.end();
}

// The damage the corpus's README describes, as the structure reader reports it.
struct KnownDamage
{
    const char* file;
    const char* issue;
};
// A file may have several rows, and each row's text must occur in some issue: recover01 has to
// report all three of its own.
const KnownDamage kKnownDamage[] = {
    {.file = "recover01", .issue = "ENDSEC without SECTION"},
    {.file = "recover01", .issue = "outside a section"},
    {.file = "recover01", .issue = "the file ends without an EOF group"},
    {.file = "recover02", .issue = "\"BLOCK_RECORD\" outside a TABLE"},
    {.file = "recover02", .issue = "ENDTAB without TABLE"},
};

TEST(DxfCorpus, EveryFileScansAndRebuildsFromItsSpans)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    for (const fs::path& path : files)
    {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        DxfFileBytes file;
        std::string error;
        ASSERT_TRUE(file.read(path.string(), error)) << error;
        const FileScan s = scan(file.bytes(), name);
        std::cout << name << ": " << (s.format == DxfTagReader::kBinary ? "binary" : "ascii")
                  << ", " << s.tags << " tags in " << s.records << " records, "
                  << (s.acadVersion.empty() ? "no $ACADVER" : s.acadVersion) << ", "
                  << s.issues.size() << " issues\n";
        for (const std::string& issue : s.issues)
            std::cout << "    " << issue << "\n";

        // The format expected comes from the file's name alone: a new binary file in the corpus
        // must have "binary" in its name.
        EXPECT_EQ(s.format, name.find("binary") != std::string::npos ? DxfTagReader::kBinary
                                                                     : DxfTagReader::kAscii);
        EXPECT_GT(s.records, 0u);
        bool damaged = false;
        for (const KnownDamage& damage : kKnownDamage)
            if (name.find(damage.file) != std::string::npos)
            {
                damaged = true;
                EXPECT_TRUE(std::any_of(s.issues.begin(), s.issues.end(),
                                        [&](const std::string& i)
                                        { return i.find(damage.issue) != std::string::npos; }))
                    << damage.issue;
            }
        // Files in the damage table are let off these two checks, as their missing EOF or their
        // issues are expected.
        if (!damaged)
        {
            EXPECT_TRUE(s.eof);
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(s.issues.empty()) << s.issues.front();
        }

        // Damaged files are held to this too: whatever the structure is like, the tags must cover
        // the bytes without gaps and rebuild them exactly.
        const DxfSpanCheck spans = dxfCheckSpans(file.bytes());
        EXPECT_TRUE(spans.ascending);
        EXPECT_EQ(spans.gapBytes, 0u) << "every byte up to EOF belongs to a tag";
        EXPECT_TRUE(spans.rebuilt == file.bytes()) << "the spans do not rebuild the file";
    }
}

TEST(DxfCorpus, TextDecodesInEachFilesEncoding)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    int checked = 0;
    for (const fs::path& path : files)
    {
        const std::string name = path.filename().string();
        DxfFileBytes file;
        std::string error;
        ASSERT_TRUE(file.read(path.string(), error)) << error;
        const FileScan s = scan(file.bytes(), name);
        // The count goes up only when the name matches, and its new value is at least 1, so the
        // expression is then true.
        const auto named = [&name, &checked](const char* part)
        { return name.find(part) != std::string::npos && ++checked; };
        if (named("unicode_escape_layer_name"))
        {
            EXPECT_TRUE(hasLayer(s, L"Tsch\u00FCss mit \u00FC")) << "raw UTF-8 and \\U+ alike";
        }
        if (named("chinese_layers"))
        {
            EXPECT_TRUE(hasLayer(s, L"\u6D01\u5177")) << "UTF-8 of a 2013 file";
        }
        if (named("greek_cp1252"))
        {
            EXPECT_TRUE(hasLayer(s, L"\u039B\u0391\u0393\u0395\u03A1\u00C4\u00DC\u00D6"))
                << "\\U+ escapes next to raw ANSI_1252 bytes";
        }
        if (named("binary_hyperlink"))
        {
            EXPECT_EQ(s.acadVersion, "AC1015");
            EXPECT_EQ(s.codePage, "ANSI_1252");
            const auto& x = s.xdataStrings;
            EXPECT_NE(std::find(x.begin(), x.end(), "PE_URL"), x.end());
            // rfind with position 0 can match only at the start, which makes it a test for a
            // prefix.
            EXPECT_TRUE(std::any_of(x.begin(), x.end(),
                                    [](const std::string& v)
                                    { return v.rfind("http://", 0) == 0; }))
                << "the hyperlink's address";
        }
    }
    // Each of the four name parts must match one file. A missing file gives 3 and a second match
    // gives 5, and both fail.
    EXPECT_EQ(checked, 4) << "a corpus file with decoding checks is missing";
}

TEST(DxfFileBytes, NamesTheFileItCannotRead)
{
    DxfFileBytes file;
    std::string error;
    EXPECT_FALSE(file.read("/nonexistent/drawing.dxf", error));
    EXPECT_EQ(error, "cannot open /nonexistent/drawing.dxf: No such file or directory");
    // A folder exists, so it must be refused with a message other than the one for a missing file.
    EXPECT_FALSE(file.read("/tmp", error));
    EXPECT_EQ(error, "cannot read /tmp: not a regular file");
}
} // namespace
