#include "facetor/FacetPlanar.h"

#include <vector>

#include "facetor/CFacetShell.h"
#include "facetor/CFacetSink.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbTrace.h"

namespace
{
// The direction thickness extrudes along: an unusable normal falls back to the world Z axis, as
// the drawing format's default extrusion.
AcGeVector3d extrusion(const AcGeVector3d& normal, double thickness)
{
    const AcGeVector3d direction = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    return direction * thickness;
}

// The quadrilateral's corners stored in the file's order zig-zag: the outline visits 0, 1, 3, 2.
void facetQuadrilateral(const AcGePoint3d (&points)[4], double thickness,
                        const AcGeVector3d& normal, CFacetSink& sink)
{
    const AcGePoint3d corners[] = {points[0], points[1], points[3], points[2]};
    const std::vector<AcGePoint3d> outline = CFacetShell::distinctOutline(corners);
    if (outline.size() < 3)
        return;
    CFacetShell shell;
    const AcGeVector3d offset = extrusion(normal, thickness);
    if (thickness == 0.0 || offset.isZeroLength())
    {
        shell.addPolygon(outline);
        sink.addShell(shell, {});
        return;
    }
    const Adesk::Int32 count = static_cast<Adesk::Int32>(outline.size());
    for (const AcGePoint3d& corner : outline)
        shell.addPoint(corner);
    for (const AcGePoint3d& corner : outline)
        shell.addPoint(corner + offset);
    std::vector<Adesk::Int32> bottom, top;
    for (Adesk::Int32 i = 0; i < count; ++i)
    {
        bottom.push_back(count - 1 - i);
        top.push_back(count + i);
    }
    shell.addFace(bottom);
    shell.addFace(top);
    for (Adesk::Int32 i = 0; i < count; ++i)
    {
        const Adesk::Int32 next = (i + 1) % count;
        const Adesk::Int32 side[] = {i, next, count + next, count + i};
        shell.addFace(side);
    }
    sink.addShell(shell, {});
}
} // namespace

void facetFace(const AcDbFace& face, CFacetSink& sink)
{
    // Faces come by the million: one shell per thread is reused, unless a receiver streams
    // another face while it is being handed over.
    thread_local CFacetShell reused;
    thread_local bool inUse = false;
    CFacetShell own;
    CFacetShell& shell = inUse ? own : reused;
    struct Borrowed
    {
        bool& inUse;
        const bool mine;
        ~Borrowed()
        {
            if (mine)
                inUse = false;
        }
    } borrowed{inUse, &shell == &reused};
    inUse = true;
    shell.clear();
    if (shell.addPolygon(face.data().vertices))
        sink.addShell(shell, {});
}

void facetSolid(const AcDbSolid& solid, CFacetSink& sink)
{
    const AcDbSolidData& d = solid.data();
    facetQuadrilateral(d.points, d.thickness, d.normal, sink);
}

void facetTrace(const AcDbTrace& trace, CFacetSink& sink)
{
    const AcDbTraceData& d = trace.data();
    facetQuadrilateral(d.points, d.thickness, d.normal, sink);
}
