// Writing a scene of one mesh with 1,000,000 quadrilaterals (a 1001 x 1001 grid of points): faces
// and bytes per second, and the writer's time over the time a plain buffered loop takes to write
// the same bytes (64 KiB writes, then fsync and close, as the writer finishes its file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kSide = 1001; // points per side: (kSide - 1)^2 faces
constexpr long kFaces = static_cast<long>(kSide - 1) * (kSide - 1);

fs::path benchFolder()
{
    static const fs::path folder = []
    {
        fs::path path =
            fs::temp_directory_path() / ("lumora-scene-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// The settings service and the material table for the whole program, on a registry of its own.
void setUpHost()
{
    static const bool ready = []
    {
        ::setenv("LUMORA_REGISTRY", (benchFolder() / "registry.reg").c_str(), 1);
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        LumoraPreferences::registerService();
        createMaterialManager();
        return true;
    }();
    (void)ready;
}

// A writer holding the grid as one mesh, made once: merging a million corners is not what is timed.
CstImpStreamVrml& gridWriter()
{
    static CstImpStreamVrml* writer = []
    {
        setUpHost();
        auto* mesh = new CMesh;
        mesh->setName(L"Grid");
        mesh->setLayer(L"0");
        MaterialData material;
        AcArray<AcGePoint3d> corners(4, 8);
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c)
            {
                corners.removeAll();
                corners.append(AcGePoint3d(c * 0.5, r * 0.5, (r * 7 + c * 3) % 11 * 0.1));
                corners.append(AcGePoint3d((c + 1) * 0.5, r * 0.5, (r * 7 + c * 3 + 3) % 11 * 0.1));
                corners.append(
                    AcGePoint3d((c + 1) * 0.5, (r + 1) * 0.5, (r * 7 + c * 3 + 10) % 11 * 0.1));
                corners.append(AcGePoint3d(c * 0.5, (r + 1) * 0.5, (r * 7 + c * 3 + 7) % 11 * 0.1));
                mesh->addPolygon(corners, material);
            }
        auto* made = new CstImpStreamVrml;
        made->adoptMesh(mesh);
        return made;
    }();
    return *writer;
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seconds for writing `bytes` in 64 KiB pieces to a new file, with fsync and close.
double plainWriteSeconds(const std::string& bytes, const fs::path& file)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    constexpr std::size_t kPiece = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece)
        if (::write(fd, bytes.data() + at, std::min(kPiece, bytes.size() - at)) < 0)
            std::abort();
    ::fsync(fd);
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneWrite(benchmark::State& state)
{
    CstImpStreamVrml& writer = gridWriter();
    const fs::path file = benchFolder() / "grid.wrl";
    double writerSeconds = 0.0;
    long written = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!writer.write(file.wstring().c_str()))
        {
            state.SkipWithError("write failed");
            break;
        }
        writerSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++written;
    }
    if (written == 0)
        return;
    const std::string bytes = readAll(file);
    std::vector<double> plain;
    for (int i = 0; i < 3; ++i)
        plain.push_back(plainWriteSeconds(bytes, benchFolder() / "plain.wrl"));
    std::sort(plain.begin(), plain.end());

    state.SetItemsProcessed(written * kFaces);
    state.SetBytesProcessed(written * static_cast<long>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["plain_loop_s"] = plain[1];
    state.counters["writer_over_plain"] = writerSeconds / static_cast<double>(written) / plain[1];
}
BENCHMARK(BM_SceneWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
