/*
 * Triangulates one face by feeding its corners to a GLU tessellator and collecting what the
 * callbacks report. Each corner travels through GLU as its position in `points`, cast to a
 * pointer, and comes back through onVertex into a Run on the stack of tessellate(). The GLU object
 * is made once and reused, so the callbacks and winding rule set in the constructor hold for every
 * face.
 */
#include "formats/FaceTessellator.h"

#include <GL/glu.h>

namespace
{
// What the callbacks fill while one face is tessellated.
struct Run
{
    std::vector<std::uint32_t> corners;
    bool failed = false;
};

void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {} // asks for separate triangles only
void GLAPIENTRY onEnd(void*) {}

void GLAPIENTRY onVertex(void* vertex, void* run)
{
    // The pointer is not dereferenced: it is the corner number tessellate() passed in, so corner 0
    // arrives as null.
    const auto corner = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(vertex));
    static_cast<Run*>(run)->corners.push_back(corner);
}

void GLAPIENTRY onCombine(GLdouble[3], void* [4], GLfloat[4], void** out, void* run)
{
    *out = nullptr;
    // GLU asks for a new vertex where edges cross or vertices merge. No corner number exists for
    // it, so the face is given up.
    static_cast<Run*>(run)->failed = true;
}

void GLAPIENTRY onError(GLenum, void* run)
{
    static_cast<Run*>(run)->failed = true;
}

using Callback = void(GLAPIENTRY*)();
} // namespace

FaceTessellator::FaceTessellator() : m_tess(gluNewTess())
{
    if (m_tess == nullptr)
        return;
    gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&onBegin));
    gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
    gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
    gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&onEnd));
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
    gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

FaceTessellator::~FaceTessellator()
{
    if (m_tess != nullptr)
        gluDeleteTess(m_tess);
}

bool FaceTessellator::tessellate(const std::vector<AcGePoint3d>& points, const double normal[3],
                                 std::vector<std::uint32_t>& triangles)
{
    if (m_tess == nullptr || points.size() < 3)
        return false;
    Run run;
    // Sized in full beforehand, since GLU needs each corner's coordinates to stay put until the
    // polygon ends.
    std::vector<GLdouble> coordinates(points.size() * 3);
    gluTessNormal(m_tess, normal[0], normal[1], normal[2]);
    gluTessBeginPolygon(m_tess, &run);
    gluTessBeginContour(m_tess);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        GLdouble* xyz = &coordinates[i * 3];
        xyz[0] = points[i].x;
        xyz[1] = points[i].y;
        xyz[2] = points[i].z;
        gluTessVertex(m_tess, xyz, reinterpret_cast<void*>(static_cast<std::uintptr_t>(i)));
    }
    gluTessEndContour(m_tess);
    gluTessEndPolygon(m_tess);
    // Six corners must give 4 triangles, that is 12 entries; any other count is refused before
    // `triangles` is touched.
    if (run.failed || run.corners.size() != (points.size() - 2) * 3)
        return false;
    triangles.insert(triangles.end(), run.corners.begin(), run.corners.end());
    return true;
}
