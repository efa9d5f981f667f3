// The drawing view with a drawing of a million faces: building its scene from the database, copying
// the scene into GPU buffers, and drawing one frame. Run under a display or a virtual one with
// software OpenGL: xvfb-run -a build/release/bench/gui_view_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <memory>
#include <string>

#include "facetor/FacetorModule.h"
#include "gui/DrawingRenderer.h"
#include "gui/DrawingScene.h"
#include "gui/DrawingSceneBuilder.h"
#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfDrawing.h"
#include "host/dxf/DxfIssues.h"

namespace
{
// A polygon mesh of (side + 1) x (side + 1) vertices: side x side faces, a rolling terrain.
std::string meshDrawing(int side)
{
    // In DXF, flag 16 makes the polyline a polygon mesh, and 71 and 72 count vertices, not faces:
    // 1000 faces a side need 1001 in both.
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nTerrain\n66\n1\n70\n16\n71\n" +
                       std::to_string(side + 1) + "\n72\n" + std::to_string(side + 1) + "\n";
    // With coordinates up to 1000 a vertex record takes at most 47 bytes, so 60 each spares the
    // string from growing in the loop.
    text.reserve(std::size_t(side + 1) * std::size_t(side + 1) * 60);
    for (int row = 0; row <= side; ++row)
        for (int column = 0; column <= side; ++column)
        {
            // Whole heights from 0 to 16 that repeat on every run: row 2, column 3 gives 53 % 17 =
            // 2.
            const int height = (row * 7 + column * 13) % 17;
            text += "0\nVERTEX\n8\nTerrain\n10\n" + std::to_string(column) + "\n20\n" +
                    std::to_string(row) + "\n30\n" + std::to_string(height) + "\n70\n64\n";
        }
    text += "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    return text;
}

constexpr int kSide = 1000; // 1,000,000 faces, 2,000,000 triangles

// Generated and read once, on the first call. The benchmarks call it before their timed loops, so
// that neither step is measured.
AcDbDatabase& millionFaceDrawing()
{
    static std::unique_ptr<AcDbDatabase> db = []
    {
        facetorInitialize();
        DxfIssues issues;
        return readDxfDrawingFromBytes(meshDrawing(kSide), "terrain.dxf", issues);
    }();
    return *db;
}

const DrawingScene& millionFaceScene()
{
    // The database is complete before this scene is, so at exit the scene is destroyed first.
    static const DrawingScene scene = buildDrawingScene(millionFaceDrawing());
    return scene;
}

// One OpenGL context on an offscreen surface for the whole run; the application comes first.
struct OffscreenGl
{
    OffscreenGl()
    {
        // QGuiApplication keeps references to argc and argv, so they must outlive it and cannot be
        // plain locals.
        static int argc = 1;
        static char name[] = "gui_view_bench";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        // The context stays current after this, which the OpenGL calls of the later benchmarks
        // rely on.
        ready = context->create() && context->makeCurrent(surface.get());
    }
    // Members are destroyed in reverse order: the context, then its surface, and the application
    // last.
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    bool ready = false;
};

// Made on first use, so building the scene alone needs no display.
OffscreenGl& gl()
{
    static OffscreenGl instance;
    return instance;
}

void BM_BuildScene(benchmark::State& state)
{
    AcDbDatabase& db = millionFaceDrawing();
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        const DrawingScene scene = buildDrawingScene(db);
        // Three consecutive vertices make one triangle.
        triangles = scene.triangles.size() / 3;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UploadBuffers(benchmark::State& state)
{
    // Tested before the scene is asked for, so a run without OpenGL skips at once instead of
    // building a million faces.
    if (!gl().ready)
    {
        state.SkipWithError("no OpenGL context (run under a display or xvfb-run)");
        return;
    }
    const DrawingScene& scene = millionFaceScene();
    DrawingRenderer renderer;
    QString error;
    if (!renderer.initialize(error))
    {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state)
    {
        renderer.upload(scene);
        // OpenGL may only queue the copies; waiting for them brings their cost into the measured
        // time.
        gl().context->functions()->glFinish();
    }
    renderer.release();
    // The rate counts the face vertices only.
    state.SetBytesProcessed(
        std::int64_t(state.iterations()) *
        std::int64_t(scene.triangles.size() * sizeof(DrawingScene::FaceVertex)));
}
BENCHMARK(BM_UploadBuffers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DrawFrame(benchmark::State& state)
{
    if (!gl().ready)
    {
        state.SkipWithError("no OpenGL context (run under a display or xvfb-run)");
        return;
    }
    const DrawingScene& scene = millionFaceScene();
    const QSize size(1280, 800);
    QOpenGLFramebufferObjectFormat format;
    // A framebuffer object has no depth buffer by default, and without one hidden faces would be
    // drawn over nearer ones.
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject frame(size, format);
    frame.bind();
    DrawingRenderer renderer;
    QString error;
    if (!renderer.initialize(error))
    {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Uploaded once, outside the loop, so that only drawing is timed.
    renderer.upload(scene);
    // 0: a still frame; 1: with the terrain selected, its highlight is drawn over it (twice the
    // triangles); 2: a frame while the camera moves (the thinned copy).
    if (state.range(0) == 1)
        renderer.setSelection({0}, scene);
    ViewCamera camera;
    camera.setStandard(ViewCamera::Standard::kIsometric);
    const auto low = scene.boxMin();
    const auto high = scene.boxMax();
    camera.zoomExtents({low[0], low[1], low[2]}, {high[0], high[1], high[2]}, size);
    for (auto _ : state)
    {
        // A small turn for each frame, so that no two successive frames have the same view.
        camera.orbit(0.01f, 0.0f);
        renderer.draw(camera, size, state.range(0) == 2);
        gl().context->functions()->glFinish();
    }
    renderer.release();
    frame.release();
    // The rate divides the frames by the measured time: 120 frames in 2 seconds give 60.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
