#pragma once
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>
#include <memory>
#include <utility>
#include <vector>

#include "gui/DrawingScene.h"
#include "gui/ViewCamera.h"

// Draws a DrawingScene with OpenGL: faces lit by a light at the viewer, wires in their colours,
// and the selected entities drawn over in the highlight colour. The scene is copied to GPU
// buffers once by upload(); a frame only sets the camera and issues a few draw calls, so a
// drawing of a million faces redraws as fast as the GPU can fill it.
//
// Every function needs the OpenGL context current in which initialize() was called.
class DrawingRenderer : protected QOpenGLFunctions
{
  public:
    DrawingRenderer() = default;
    ~DrawingRenderer();
    DrawingRenderer(const DrawingRenderer&) = delete;
    DrawingRenderer& operator=(const DrawingRenderer&) = delete;

    // Compiles the shaders; false, with the reason in `error`, when the context cannot.
    bool initialize(QString& error);
    // Copies the scene's pieces into the GPU buffers; the scene itself is not kept.
    void upload(const DrawingScene& scene);
    // Indexes into the uploaded scene's entities to highlight.
    void setSelection(const std::vector<int>& entities, const DrawingScene& scene);
    // Draws one frame on the bound frame buffer of `viewport` pixels. While `navigating` (the
    // camera moving under the mouse), a scene of more than kNavigationTriangles triangles is drawn
    // from an evenly thinned copy of at most that many, so that it follows the mouse even on a
    // software renderer; the full scene returns with the next still frame.
    void draw(const ViewCamera& camera, QSize viewport, bool navigating = false);
    static constexpr int kNavigationTriangles = 250000;
    // Frees the GPU buffers (before the context goes).
    void release();

    // The radius around the camera's target that the depth range must cover.
    float depthRadius(const ViewCamera& camera) const;

  private:
    using Ranges = std::vector<std::pair<int, int>>; // first vertex, vertex count

    void drawFaces(QOpenGLBuffer& buffer, const Ranges& ranges, bool highlight);
    void drawWires(const Ranges& ranges, bool highlight);

    std::unique_ptr<QOpenGLShaderProgram> m_faceProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_wireProgram;
    QOpenGLBuffer m_faceBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_wireBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_coarseBuffer{QOpenGLBuffer::VertexBuffer};
    int m_coarseVertices = 0;
    int m_faceVertices = 0;
    int m_wireVertices = 0;
    QVector3D m_boxMin, m_boxMax;
    Ranges m_selectedFaces;
    Ranges m_selectedWires;
    bool m_initialized = false;
};
