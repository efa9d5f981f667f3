// Loading large generated drawings into a database, against a bare scan of their tags:
//   - 200,000 3DFACEs over 20 layers;
//   - 1,000,000 faces in 64 polyface meshes (125 x 125 quadrilaterals each);
//   - a block of 100 3DFACEs inserted 10,000 times.
// Each drawing is written once to a temporary file (ASCII, release 2000, with handles and
// owners). Reported per run: the time, and for loading the heap's peak above what was in use
// before (counted by this program's operator new) against the file's size plus the bytes of the
// geometry records the database holds ("ratio": peak / (file + geometry)).
#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>

#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfDrawing.h"
#include "host/dxf/DxfFileBytes.h"
#include "host/dxf/DxfTagReader.h"
#include "host/ge/AcGePoint3d.h"

namespace
{
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};
} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t now = g_inUse += malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now))
        ;
    return p;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_inUse -= malloc_usable_size(p);
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{
// Writes records in the manner of release 2000 files: padded codes, handles from 0x100.
class Writer
{
  public:
    std::string out;

    void group(int code, std::string_view value)
    {
        char digits[8];
        const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
        for (std::ptrdiff_t pad = 3 - (end - digits); pad > 0; --pad)
            out += ' ';
        // Character by character: g++ 12 takes appending these short ranges for an overlap.
        for (const char* c = digits; c != end; ++c)
            out += *c;
        out += '\n';
        for (char c : value)
            out += c;
        out += '\n';
    }
    void number(int code, double value)
    {
        char digits[32];
        group(code, std::string_view(digits, std::to_chars(digits, digits + 32, value).ptr));
    }
    void integer(int code, long value)
    {
        char digits[24];
        group(code, std::string_view(digits, std::to_chars(digits, digits + 24, value).ptr));
    }
    void handle(int code, unsigned long value)
    {
        char digits[24];
        group(code, std::string_view(digits, std::to_chars(digits, digits + 24, value, 16).ptr));
    }
    // An entity's head: type, handle, owner, layer.
    void entity(std::string_view type, unsigned long owner, std::string_view layer)
    {
        group(0, type);
        handle(5, m_next++);
        handle(330, owner);
        group(100, "AcDbEntity");
        group(8, layer);
    }
    void point(int code, const AcGePoint3d& p)
    {
        number(code, p.x);
        number(code + 10, p.y);
        number(code + 20, p.z);
    }
    void face(unsigned long owner, std::string_view layer, double x, double y)
    {
        entity("3DFACE", owner, layer);
        point(10, {x, y, 0.0});
        point(11, {x + 1.0 / 3.0, y, 0.125});
        point(12, {x + 1.0 / 3.0, y + 1.0 / 7.0, 0.25});
        point(13, {x, y + 1.0 / 7.0, 0.125});
    }

    // Header, the LAYER table with `layers` layers, BLOCK_RECORD table with the model space (1F)
    // and `blockName` (1E) when given, and the BLOCKS section up to its end.
    void begin(int layers, std::string_view blockName)
    {
        group(0, "SECTION");
        group(2, "HEADER");
        group(9, "$ACADVER");
        group(1, "AC1015");
        group(9, "$HANDSEED");
        handle(5, 0x7FFFFFFF);
        group(0, "ENDSEC");
        group(0, "SECTION");
        group(2, "TABLES");
        group(0, "TABLE");
        group(2, "LAYER");
        handle(5, 2);
        for (int i = 0; i < layers; ++i)
        {
            group(0, "LAYER");
            handle(5, 0x30 + static_cast<unsigned long>(i));
            handle(330, 2);
            group(2, layerName(i));
            integer(62, 1 + i % 255);
        }
        group(0, "ENDTAB");
        group(0, "TABLE");
        group(2, "BLOCK_RECORD");
        handle(5, 1);
        blockRecord(0x1F, "*Model_Space");
        if (!blockName.empty())
            blockRecord(0x1E, blockName);
        group(0, "ENDTAB");
        group(0, "ENDSEC");
        group(0, "SECTION");
        group(2, "BLOCKS");
    }
    void blockRecord(unsigned long handleValue, std::string_view name)
    {
        group(0, "BLOCK_RECORD");
        handle(5, handleValue);
        handle(330, 1);
        group(2, name);
    }
    void entitiesSection()
    {
        group(0, "ENDSEC");
        group(0, "SECTION");
        group(2, "ENTITIES");
    }
    void end()
    {
        group(0, "ENDSEC");
        group(0, "EOF");
    }
    static std::string layerName(int i) { return "Layer" + std::to_string(i); }

  private:
    unsigned long m_next = 0x100;
};

std::string facesDrawing()
{
    Writer w;
    w.out.reserve(std::size_t{200000} * 300);
    w.begin(20, {});
    w.entitiesSection();
    for (int i = 0; i < 200000; ++i)
        w.face(0x1F, Writer::layerName(i % 20), (i % 1000) * 0.5, (i / 1000) * 0.5);
    w.end();
    return w.out;
}

std::string polyfaceDrawing()
{
    constexpr int kSide = 126; // vertices per side: 125 x 125 faces
    Writer w;
    w.out.reserve(std::size_t{64} * (kSide * kSide * 110 + 125 * 125 * 120));
    w.begin(1, {});
    w.entitiesSection();
    for (int mesh = 0; mesh < 64; ++mesh)
    {
        w.entity("POLYLINE", 0x1F, "Layer0");
        w.integer(66, 1);
        w.integer(70, 64);
        w.integer(71, kSide * kSide);
        w.integer(72, (kSide - 1) * (kSide - 1));
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
            {
                w.entity("VERTEX", 0x1F, "Layer0");
                w.point(10, {mesh * 200.0 + c * 1.5, r * 1.25, (r * c % 7) * 0.125});
                w.integer(70, 192);
            }
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c)
            {
                w.entity("VERTEX", 0x1F, "Layer0");
                w.point(10, {0.0, 0.0, 0.0});
                w.integer(70, 128);
                const long first = r * kSide + c + 1;
                w.integer(71, first);
                w.integer(72, first + 1);
                w.integer(73, first + kSide + 1);
                w.integer(74, first + kSide);
            }
        w.entity("SEQEND", 0x1F, "Layer0");
    }
    w.end();
    return w.out;
}

std::string insertsDrawing()
{
    Writer w;
    w.begin(1, "Tile");
    w.entity("BLOCK", 0x1E, "0");
    w.group(2, "Tile");
    w.point(10, {0.0, 0.0, 0.0});
    for (int i = 0; i < 100; ++i)
        w.face(0x1E, "Layer0", i % 10, i / 10);
    w.entity("ENDBLK", 0x1E, "0");
    w.entitiesSection();
    for (int i = 0; i < 10000; ++i)
    {
        w.entity("INSERT", 0x1F, "Layer0");
        w.group(2, "Tile");
        w.point(10, {(i % 100) * 12.0, (i / 100) * 12.0, 0.0});
        w.number(50, i % 360);
    }
    w.end();
    return w.out;
}

// One generated drawing on disk, made on first use and deleted at exit.
struct Drawing
{
    std::filesystem::path path;
    DxfFileBytes file;
    std::size_t geometryBytes;

    Drawing(const char* name, const std::string& text, std::size_t geometry)
        : geometryBytes(geometry)
    {
        path = std::filesystem::temp_directory_path() /
               ("lumora_dxf_load_" + std::string(name) + "_" + std::to_string(::getpid()) + ".dxf");
        std::ofstream(path, std::ios::binary) << text;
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

constexpr std::size_t kPoint = sizeof(AcGePoint3d);

const Drawing& drawing(int which)
{
    // Geometry the database keeps: a face's four corners; a polyface's points and its faces'
    // four indices and colour; the block's faces once and each reference's placement.
    static const Drawing faces("faces", facesDrawing(), 200000 * 4 * kPoint);
    static const Drawing polyfaces("polyfaces", polyfaceDrawing(),
                                   64 * (126 * 126 * kPoint + 125 * 125 * 20));
    static const Drawing inserts("inserts", insertsDrawing(), 100 * 4 * kPoint + 10000 * 80);
    return which == 0 ? faces : which == 1 ? polyfaces : inserts;
}

void label(benchmark::State& state)
{
    static const char* const kNames[] = {"200k 3DFACE, 20 layers", "1M faces in 64 polyfaces",
                                         "100-face block x 10,000"};
    state.SetLabel(kNames[state.range(0)]);
}

// The floor: the tag reader over the bytes in memory, values left as text.
void BM_DxfBareTagScan(benchmark::State& state)
{
    const Drawing& d = drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        DxfTagReader reader(d.file.bytes());
        DxfTag tag;
        std::size_t tags = 0;
        while (reader.next(tag))
            ++tags;
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.file.bytes().size()));
    label(state);
}
BENCHMARK(BM_DxfBareTagScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Reading the file and scanning it with every number parsed: what any reader does at least.
void BM_DxfReadFileAndScanNumbers(benchmark::State& state)
{
    const Drawing& d = drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        DxfFileBytes file;
        std::string error;
        file.read(d.path.string(), error);
        DxfTagReader reader(file.bytes());
        DxfTag tag;
        double sum = 0;
        while (reader.next(tag))
            if (tag.type() == DxfTag::kDouble || tag.type() == DxfTag::kInt16)
                sum += tag.toDouble().value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.file.bytes().size()));
    label(state);
}
BENCHMARK(BM_DxfReadFileAndScanNumbers)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The whole load: file, tags, objects, database, and deleting it again.
void BM_DxfLoadDrawing(benchmark::State& state)
{
    const Drawing& d = drawing(static_cast<int>(state.range(0)));
    double peakRatio = 0;
    std::size_t peakBytes = 0;
    for (auto _ : state)
    {
        const std::size_t before = g_inUse.load();
        g_peak = before;
        DxfIssues issues;
        AcDbDatabase* db = nullptr;
        if (readDxfDrawing(d.path.wstring().c_str(), db, issues) != Acad::eOk || !issues.empty())
            state.SkipWithError(issues.report().c_str());
        peakBytes = g_peak.load() - before;
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
        peakRatio = static_cast<double>(peakBytes) /
                    static_cast<double>(d.file.bytes().size() + d.geometryBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.file.bytes().size()));
    state.counters["file_MB"] = static_cast<double>(d.file.bytes().size()) / 1e6;
    state.counters["geometry_MB"] = static_cast<double>(d.geometryBytes) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / 1e6;
    state.counters["ratio"] = peakRatio;
    label(state);
}
BENCHMARK(BM_DxfLoadDrawing)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace
