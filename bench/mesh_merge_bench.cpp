// Vertex merging of CMesh::addPolygon: a tessellated surface whose corners are each met by up to
// six triangles, so most lookups find a stored vertex. The plain first-match scan is measured
// beside it at the sizes where it finishes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/CMesh.h"
#include "model/MaterialManager.h"

namespace
{
// Triangles of an n x n grid on a wavy surface at drawing coordinates.
std::vector<AcArray<AcGePoint3d>> gridTriangles(int n)
{
    auto point = [n](int i, int j)
    {
        const double x = 1000.0 + 25.0 * i / n, y = -300.0 + 25.0 * j / n;
        return AcGePoint3d(x, y, std::sin(x) * std::cos(y));
    };
    std::vector<AcArray<AcGePoint3d>> faces;
    faces.reserve(static_cast<std::size_t>(2 * (n - 1) * (n - 1)));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
        {
            AcArray<AcGePoint3d> a, b;
            a.append(point(i, j));
            a.append(point(i + 1, j));
            a.append(point(i + 1, j + 1));
            b.append(point(i, j));
            b.append(point(i + 1, j + 1));
            b.append(point(i, j + 1));
            faces.push_back(a);
            faces.push_back(b);
        }
    return faces;
}

int gridSide(std::int64_t vertices)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
}

void report(benchmark::State& state, std::size_t faces)
{
    state.counters["faces/s"] = benchmark::Counter(static_cast<double>(faces * state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(3 * faces * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MeshAddPolygon(benchmark::State& state)
{
    createMaterialManager();
    const auto faces = gridTriangles(gridSide(state.range(0)));
    const MaterialData material;
    for (auto _ : state)
    {
        CMesh mesh;
        for (const auto& f : faces)
            mesh.addPolygon(f, material);
        benchmark::DoNotOptimize(mesh.vertices.length());
    }
    report(state, faces.size());
}
BENCHMARK(BM_MeshAddPolygon)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

// The scan the hash replaces: every corner compared with every stored vertex.
void BM_LinearScanMerge(benchmark::State& state)
{
    const auto faces = gridTriangles(gridSide(state.range(0)));
    for (auto _ : state)
    {
        AcArray<AcGePoint3d> vertices;
        for (const auto& f : faces)
            for (const auto& p : f)
            {
                int found = -1;
                for (int i = 0; i < vertices.length() && found < 0; ++i)
                    if (vertices[i].isEqualTo(p))
                        found = i;
                if (found < 0)
                    vertices.append(p);
            }
        benchmark::DoNotOptimize(vertices.length());
    }
    report(state, faces.size());
}
BENCHMARK(BM_LinearScanMerge)
    ->RangeMultiplier(10)
    ->Range(1000, 10000)
    ->Unit(benchmark::kMillisecond);
} // namespace
