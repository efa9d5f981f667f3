// Scanning speed of the DXF tag layer on a large generated ASCII drawing: 200,000 3DFACE
// entities (about 50 MB), written once to a temporary file. Compare the tag reader with a bare
// line splitter over the same bytes to see what the tag layer itself costs.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/dxf/DxfFileBytes.h"
#include "host/dxf/DxfStructureReader.h"

namespace
{
constexpr int kFaceCount = 200000;

void appendNumber(std::string& out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Padded group codes and CRLF-free lines, as most writers produce.
std::string drawingText()
{
    std::string out = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    out.reserve(std::size_t{kFaceCount} * 240);
    for (int i = 0; i < kFaceCount; ++i)
    {
        char handle[24];
        std::snprintf(handle, sizeof handle, "%X", 0x100 + i);
        out += "  0\n3DFACE\n  5\n";
        out += handle;
        out += "\n  8\nFaces\n 62\n     3\n";
        for (int corner = 0; corner < 4; ++corner)
            for (int axis = 0; axis < 3; ++axis)
            {
                out += ' ';
                out += static_cast<char>('1' + axis);
                out += static_cast<char>('0' + corner);
                out += '\n';
                // Half the corners as typed (a few decimals), half as computed (up to 17 digits),
                // about the mix of the corpus's coordinates.
                const double value = i * 0.001 + corner * 12.5 - axis * 3.25;
                appendNumber(out, corner < 2 ? std::round(value * 8) / 8 : value + 1.0 / 3.0);
                out += '\n';
            }
    }
    out += "  0\nENDSEC\n  0\nEOF\n";
    return out;
}

// The generated drawing on disk and in memory, made on first use and deleted at exit.
struct Drawing
{
    std::filesystem::path path;
    DxfFileBytes file;

    Drawing()
    {
        path = std::filesystem::temp_directory_path() /
               ("lumora_dxf_scan_bench_" + std::to_string(::getpid()) + ".dxf");
        std::ofstream(path, std::ios::binary) << drawingText();
        std::string error;
        if (!file.read(path.string(), error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~Drawing()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const Drawing& drawing()
{
    static const Drawing instance;
    return instance;
}

void setBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The floor: split the bytes into lines and nothing else.
void BM_DxfBareLineSplit(benchmark::State& state)
{
    const std::string_view bytes = drawing().file.bytes();
    for (auto _ : state)
    {
        std::size_t lines = 0;
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p)))
        {
            p = static_cast<const char*>(lf) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    setBytes(state, bytes.size());
}
BENCHMARK(BM_DxfBareLineSplit)->Unit(benchmark::kMillisecond);

void BM_DxfScanTags(benchmark::State& state)
{
    const std::string_view bytes = drawing().file.bytes();
    for (auto _ : state)
    {
        DxfTagReader reader(bytes);
        DxfTag tag;
        std::size_t tags = 0;
        while (reader.next(tag))
            ++tags;
        benchmark::DoNotOptimize(tags);
    }
    setBytes(state, bytes.size());
}
BENCHMARK(BM_DxfScanTags)->Unit(benchmark::kMillisecond);

// Tags plus every number parsed by its group code's type, as the drawing reader will.
void BM_DxfScanAndParseNumbers(benchmark::State& state)
{
    const std::string_view bytes = drawing().file.bytes();
    for (auto _ : state)
    {
        DxfTagReader reader(bytes);
        DxfTag tag;
        double sum = 0;
        while (reader.next(tag))
        {
            switch (tag.type())
            {
            case DxfTag::kDouble:
                sum += tag.toDouble().value;
                break;
            case DxfTag::kInt16:
            case DxfTag::kInt32:
                sum += static_cast<double>(tag.toInteger().value);
                break;
            case DxfTag::kHandle:
                sum += static_cast<double>(tag.toHandle().value);
                break;
            default:
                break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state, bytes.size());
}
BENCHMARK(BM_DxfScanAndParseNumbers)->Unit(benchmark::kMillisecond);

// Sections and records on top, numbers parsed: the whole tag layer.
void BM_DxfRecordsAndNumbers(benchmark::State& state)
{
    const std::string_view bytes = drawing().file.bytes();
    for (auto _ : state)
    {
        DxfTagReader reader(bytes);
        DxfStructureReader structure(reader);
        DxfSection section;
        DxfRecord record;
        double sum = 0;
        while (structure.nextSection(section))
            while (structure.nextRecord(record))
                for (const DxfTag& tag : record.tags)
                    if (tag.type() == DxfTag::kDouble)
                        sum += tag.toDouble().value;
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state, bytes.size());
}
BENCHMARK(BM_DxfRecordsAndNumbers)->Unit(benchmark::kMillisecond);

// Reading the file from the page cache, then scanning it with numbers.
void BM_DxfReadFileAndScan(benchmark::State& state)
{
    const std::string path = drawing().path.string();
    std::size_t size = 0;
    for (auto _ : state)
    {
        DxfFileBytes file;
        std::string error;
        file.read(path, error);
        size = file.bytes().size();
        DxfTagReader reader(file.bytes());
        DxfTag tag;
        double sum = 0;
        while (reader.next(tag))
            if (tag.type() == DxfTag::kDouble)
                sum += tag.toDouble().value;
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state, size);
}
BENCHMARK(BM_DxfReadFileAndScan)->Unit(benchmark::kMillisecond);
} // namespace
