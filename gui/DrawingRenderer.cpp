/*
 * Draws a scene with two shader programs, one for lit faces and one for unlit wires, which read
 * vertex buffers filled ahead of the frames. A successful initialize() has to come first, then
 * upload(), then setSelection(), because an upload empties the selection. Selected entities are
 * kept as vertex ranges into those same buffers, so a change of selection copies nothing to the
 * GPU. A still frame draws the faces, the selected faces again in the highlight colour, and then
 * the wires in the same two passes.
 */
#include "gui/DrawingRenderer.h"

#include <algorithm>
#include <cstddef>

namespace
{
// GLSL 1.20 runs on every desktop context, Mesa's software renderer included.
constexpr const char* kFaceVertexShader = R"(#version 120
uniform mat4 viewProjection;
uniform vec3 toViewer;
uniform vec4 highlight;
attribute vec3 position;
attribute vec3 normal;
attribute vec4 color;
varying vec4 shade;
void main()
{
    // A headlight: faces turned to the viewer are brightest, whichever side they show.
    float light = 0.35 + 0.65 * abs(dot(normalize(normal), toViewer));
    vec4 base = mix(color, highlight, highlight.a);
    shade = vec4(base.rgb * light, 1.0);
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Wires have no normal and so no lighting. The transform is the same expression as for faces, so
// that a wire on a face lands at the same place.
constexpr const char* kWireVertexShader = R"(#version 120
uniform mat4 viewProjection;
uniform vec4 highlight;
attribute vec3 position;
attribute vec4 color;
varying vec4 shade;
void main()
{
    shade = vec4(mix(color, highlight, highlight.a).rgb, 1.0);
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Linked into both programs, so each vertex shader has to write the varying `shade`.
constexpr const char* kFragmentShader = R"(#version 120
varying vec4 shade;
void main()
{
    gl_FragColor = shade;
}
)";

// The selection keeps a hint of its own colours under the highlight.
const QVector4D kHighlight(0.25f, 0.7f, 1.0f, 0.7f);
// Alpha is the mixing weight in the shaders: 0 leaves the vertex colour as it is, while 0.7 turns
// a red of 1.0 into 0.3 * 1.0 + 0.7 * 0.25 = 0.475.
const QVector4D kNoHighlight(0, 0, 0, 0);

// Returns null with the program's log in `error` when a step fails; on success `error` is left
// untouched.
std::unique_ptr<QOpenGLShaderProgram> buildProgram(const char* vertexShader,
                                                   const QStringList& attributes, QString& error)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader))
    {
        error = program->log();
        return nullptr;
    }
    // An attribute's place in the list becomes its location, and drawFaces() and drawWires() use
    // those numbers directly. The binding must precede link(), since it only takes effect there.
    for (int i = 0; i < attributes.size(); ++i)
        program->bindAttributeLocation(attributes[i], i);
    if (!program->link())
    {
        error = program->log();
        return nullptr;
    }
    return program;
}

// Adjacent ranges joined, so that selecting everything is one draw call.
void appendRange(std::vector<std::pair<int, int>>& ranges, std::uint32_t first, std::uint32_t count)
{
    if (count == 0)
        return;
    // Only the last range is looked at, so callers must append in ascending order: {0, 6} followed
    // by first 6, count 12 becomes {0, 18}.
    if (!ranges.empty() && ranges.back().first + ranges.back().second == int(first))
        ranges.back().second += int(count);
    else
        ranges.emplace_back(int(first), int(count));
}

template <typename Vertex> void fill(QOpenGLBuffer& buffer, const std::vector<Vertex>& vertices)
{
    if (!buffer.isCreated())
        buffer.create();
    buffer.bind();
    buffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    // allocate() replaces the old contents, so a later upload reuses the same buffer object.
    buffer.allocate(vertices.data(), int(vertices.size() * sizeof(Vertex)));
    buffer.release();
}
} // namespace

DrawingRenderer::~DrawingRenderer() = default;

bool DrawingRenderer::initialize(QString& error)
{
    initializeOpenGLFunctions();
    m_faceProgram = buildProgram(kFaceVertexShader, {"position", "normal", "color"}, error);
    // Skipped when the face program failed, so that `error` keeps the first reason.
    if (m_faceProgram)
        m_wireProgram = buildProgram(kWireVertexShader, {"position", "color"}, error);
    m_initialized = m_faceProgram && m_wireProgram;
    return m_initialized;
}

void DrawingRenderer::upload(const DrawingScene& scene)
{
    if (!m_initialized)
        return;
    fill(m_faceBuffer, scene.triangles);
    // Every k-th triangle: the drawing's shape, with gaps, while the camera moves.
    const std::size_t triangles = scene.triangles.size() / 3;
    m_coarseVertices = 0;
    if (triangles > std::size_t(kNavigationTriangles))
    {
        // Rounded up so that the copy stays within the limit: 600000 triangles give step 3 and
        // 200000 kept, 250001 give step 2 and 125001 kept.
        const std::size_t step = (triangles + kNavigationTriangles - 1) / kNavigationTriangles;
        std::vector<DrawingScene::FaceVertex> coarse;
        coarse.reserve((triangles / step + 1) * 3);
        for (std::size_t t = 0; t < triangles; t += step)
            coarse.insert(coarse.end(), scene.triangles.begin() + std::ptrdiff_t(t * 3),
                          scene.triangles.begin() + std::ptrdiff_t(t * 3 + 3));
        fill(m_coarseBuffer, coarse);
        m_coarseVertices = int(coarse.size());
    }
    fill(m_wireBuffer, scene.segments);
    m_faceVertices = int(scene.triangles.size());
    m_wireVertices = int(scene.segments.size());
    const auto low = scene.boxMin();
    const auto high = scene.boxMax();
    m_boxMin = QVector3D(low[0], low[1], low[2]);
    m_boxMax = QVector3D(high[0], high[1], high[2]);
    // The old ranges refer to the buffers just replaced; the caller has to set the selection
    // again.
    m_selectedFaces.clear();
    m_selectedWires.clear();
}

void DrawingRenderer::setSelection(const std::vector<int>& entities, const DrawingScene& scene)
{
    std::vector<int> sorted = entities;
    // Entities are stored in the order of their vertices, so ascending indexes let appendRange()
    // join neighbours.
    std::sort(sorted.begin(), sorted.end());
    m_selectedFaces.clear();
    m_selectedWires.clear();
    for (int index : sorted)
    {
        // Indexes outside the scene, -1 included, are passed over.
        if (index < 0 || std::size_t(index) >= scene.entities.size())
            continue;
        const DrawingScene::Entity& entity = scene.entities[std::size_t(index)];
        appendRange(m_selectedFaces, entity.firstFace, entity.faceVertexCount);
        appendRange(m_selectedWires, entity.firstWire, entity.wireVertexCount);
    }
}

// The distance from the target to the box's centre plus half the box's diagonal reaches its
// farthest corner from any view direction. The extra 1 keeps the radius positive for a box without
// size.
float DrawingRenderer::depthRadius(const ViewCamera& camera) const
{
    const QVector3D centre = (m_boxMin + m_boxMax) / 2;
    return (camera.target - centre).length() + (m_boxMax - m_boxMin).length() / 2 + 1.0f;
}

void DrawingRenderer::drawFaces(QOpenGLBuffer& buffer, const Ranges& ranges, bool highlight)
{
    buffer.bind();
    using V = DrawingScene::FaceVertex;
    m_faceProgram->setUniformValue("highlight", highlight ? kHighlight : kNoHighlight);
    m_faceProgram->enableAttributeArray(0);
    m_faceProgram->enableAttributeArray(1);
    m_faceProgram->enableAttributeArray(2);
    m_faceProgram->setAttributeBuffer(0, GL_FLOAT, offsetof(V, position), 3, sizeof(V));
    m_faceProgram->setAttributeBuffer(1, GL_FLOAT, offsetof(V, normal), 3, sizeof(V));
    // The four colour bytes are scaled from 0..255 to 0..1. On a little-endian machine 0xAABBGGRR
    // lies in memory as red, green, blue, alpha, the order the shader reads.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, rgba)));
    for (const auto& [first, count] : ranges)
        glDrawArrays(GL_TRIANGLES, first, count);
    buffer.release();
}

void DrawingRenderer::drawWires(const Ranges& ranges, bool highlight)
{
    m_wireBuffer.bind();
    using V = DrawingScene::WireVertex;
    m_wireProgram->setUniformValue("highlight", highlight ? kHighlight : kNoHighlight);
    m_wireProgram->enableAttributeArray(0);
    m_wireProgram->enableAttributeArray(1);
    m_wireProgram->setAttributeBuffer(0, GL_FLOAT, offsetof(V, position), 3, sizeof(V));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, rgba)));
    for (const auto& [first, count] : ranges)
        glDrawArrays(GL_LINES, first, count);
    m_wireBuffer.release();
}

void DrawingRenderer::draw(const ViewCamera& camera, QSize viewport, bool navigating)
{
    glViewport(0, 0, viewport.width(), viewport.height());
    glClearColor(0.13f, 0.15f, 0.18f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // After a failed initialize() or a release() the view still gets its background.
    if (!m_initialized)
        return;
    glEnable(GL_DEPTH_TEST);
    // The highlight pass draws the same vertices at the same depth as the first pass; with GL_LESS
    // it would be rejected.
    glDepthFunc(GL_LEQUAL);
    const QMatrix4x4 transform = camera.viewProjection(viewport, depthRadius(camera));

    m_faceProgram->bind();
    m_faceProgram->setUniformValue("viewProjection", transform);
    m_faceProgram->setUniformValue("toViewer", camera.toViewer);
    // Faces step back a little so that the wires and edges on them stay visible.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    // The selected ranges count vertices of the full buffer and do not fit the thinned one, so
    // selected faces lose their highlight while navigating; the wires keep theirs.
    if (navigating && m_coarseVertices > 0)
        drawFaces(m_coarseBuffer, {{0, m_coarseVertices}}, false);
    else
    {
        if (m_faceVertices > 0)
            drawFaces(m_faceBuffer, {{0, m_faceVertices}}, false);
        drawFaces(m_faceBuffer, m_selectedFaces, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_faceProgram->release();

    m_wireProgram->bind();
    m_wireProgram->setUniformValue("viewProjection", transform);
    if (m_wireVertices > 0)
        drawWires({{0, m_wireVertices}}, false);
    drawWires(m_selectedWires, true);
    m_wireProgram->release();
    glDisable(GL_DEPTH_TEST);
}

void DrawingRenderer::release()
{
    m_faceBuffer.destroy();
    m_wireBuffer.destroy();
    m_coarseBuffer.destroy();
    m_coarseVertices = 0;
    m_faceProgram.reset();
    m_wireProgram.reset();
    // Stops draw() and upload() from using the freed programs until initialize() succeeds again.
    m_initialized = false;
}
