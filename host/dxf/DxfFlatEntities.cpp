/*
 * Turns the tags of ELLIPSE, SPLINE, HATCH and MTEXT records into database entities. Each reader
 * creates its entity, walks the record's tags once in file order, fills the entity's data and
 * hands the entity to the caller. Lists grow from the groups actually met, so announced counts
 * reserve no memory. Boundary paths of a hatch reuse the same group codes with different meanings,
 * so a small state machine sees each hatch tag first, and the hatch reader handles only what it
 * refuses. Angles given in degrees by group 50 or 51 are stored or used as radians.
 */
#include "host/dxf/DxfFlatEntities.h"

#include <cmath>
#include <numbers>

#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbMText.h"
#include "host/db/AcDbSpline.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// More entries than this in one list of a record is damage, not a drawing.
constexpr std::size_t kMaxListEntries = 10'000'000;

// A coordinate of a list of points whose x (group `xCode`) starts a new point.
void takeListCoordinate(const DxfTag& tag, int xCode, DxfReadContext& context,
                        std::vector<AcGePoint3d>& points)
{
    // The x, y and z codes of one point lie 10 apart: with xCode 11, group 21 gives axis 1 and
    // group 31 gives axis 2.
    const int axis = (tag.code - xCode) / 10;
    if (axis == 0)
    {
        if (points.size() < kMaxListEntries)
            points.emplace_back(context.real(tag), 0.0, 0.0);
        return;
    }
    // A y or z that comes before the first x has no point to belong to and is dropped.
    if (!points.empty())
        points.back()[static_cast<unsigned>(axis)] = context.real(tag);
}

void appendReal(std::vector<double>& values, double value)
{
    if (values.size() < kMaxListEntries)
        values.push_back(value);
}

// Reads the boundary paths of a hatch, tag by tag.
class HatchPathReader
{
  public:
    // Keeps references to both arguments, so they must outlive the reader; paths are appended to
    // the loops of `data` as they are met.
    HatchPathReader(DxfReadContext& context, AcDbHatchData& data) : m_context(context), m_d(data) {}

    // Whether the tag belonged to the boundary paths.
    bool take(const DxfTag& tag)
    {
        if (m_state == State::kBefore)
        {
            // Everything ahead of the path count is refused, which leaves the hatch's own groups
            // to the caller. The 91 itself is claimed even when it announces no paths.
            if (tag.code != 91)
                return false;
            m_pathsLeft = m_context.integerIn(tag, 0, 1'000'000);
            m_state = m_pathsLeft > 0 ? State::kPathStart : State::kAfter;
            return true;
        }
        if (m_state == State::kAfter)
            return false;
        if (m_state == State::kPathStart)
        {
            // Each path has to open with 92. Another group here ends the list, however many paths
            // 91 announced.
            if (tag.code != 92)
                return endPaths();
            AcDbHatchData::Loop& loop = m_d.loops.emplace_back();
            loop.flags = static_cast<unsigned>(m_context.integer(tag));
            // Bit 2 of the flags picks the layout of the path: 7 (1 + 2 + 4) is a polyline, 5 (1 +
            // 4) is a chain of edges.
            loop.isPolyline = (loop.flags & 2) != 0;
            m_state = State::kPathBody;
            // -1 means that the path's edge count has not been read, as distinct from 0, when no
            // counted edge is left to start.
            m_itemsLeft = -1;
            return true;
        }
        return takePathTag(tag);
    }

  private:
    // Tags move the state from kBefore through kPathStart, kPathBody and, if a 97 closes the path,
    // kSources. From there it returns to kPathStart for the next path or ends in kAfter, which is
    // never left.
    enum class State
    {
        kBefore,
        kPathStart,
        kPathBody,
        kSources,
        kAfter
    };

    // The false result tells the caller that the tag which ended the list was not part of it.
    bool endPaths()
    {
        m_state = State::kAfter;
        return false;
    }

    // Counts the current path as done. With 91 = 2, the first call leaves 1 and waits for another
    // 92; the second leaves 0 and ends in kAfter.
    void endPath()
    {
        --m_pathsLeft;
        m_state = m_pathsLeft > 0 ? State::kPathStart : State::kAfter;
    }

    // Runs only after a 92 has appended a loop, so the last loop exists and is the one being
    // filled.
    bool takePathTag(const DxfTag& tag)
    {
        AcDbHatchData::Loop& loop = m_d.loops.back();
        if (m_state == State::kSources)
        {
            // The handles of the source objects are claimed but not kept. The first other group
            // closes the path and goes through take() again in the new state, where a 92 opens the
            // next path if one is still due. That second pass cannot come back here, so the
            // recursion stops at one level.
            if (tag.code == 330)
                return true;
            endPath();
            return take(tag);
        }
        // A spline edge counts its fit points with the same group that counts a path's sources.
        if (tag.code == 97 && !loop.isPolyline && !loop.edges.empty() &&
            loop.edges.back().type == AcDbHatchData::Edge::kSpline && !m_fitCountSeen)
        {
            // Only the first 97 after a spline edge is its fit count. For a last edge that is a
            // spline, the next 97 finds this flag set and m_itemsLeft at 0, and so starts the
            // sources.
            m_fitCountSeen = true;
            return true;
        }
        if (tag.code == 97 && (loop.isPolyline || m_itemsLeft == 0))
        {
            // The source objects that close the path.
            m_state = State::kSources;
            return true;
        }
        // A path may have no source list; the 92 of the next path then closes it and is offered to
        // take() again.
        if (tag.code == 92)
        {
            endPath();
            return take(tag);
        }
        return loop.isPolyline ? takePolylineTag(tag, loop) : takeEdgeTag(tag, loop);
    }

    bool takePolylineTag(const DxfTag& tag, AcDbHatchData::Loop& loop)
    {
        switch (tag.code)
        {
        // Claimed but not used: the vertices are gathered from the 10 groups themselves, so a
        // wrong 93 cannot add or lose any.
        case 72:
        case 73:
        case 93:
            return true;
        // Group 10 starts a vertex with y and bulge 0, and the 20 and 42 that follow fill in the
        // latest one. A vertex without a 42 thus keeps bulge 0, a straight segment.
        case 10:
            if (loop.vertices.size() < kMaxListEntries)
                loop.vertices.push_back({AcGePoint2d(m_context.real(tag), 0.0), 0.0});
            return true;
        case 20:
            if (!loop.vertices.empty())
                loop.vertices.back().point.y = m_context.real(tag);
            return true;
        case 42:
            if (!loop.vertices.empty())
                loop.vertices.back().bulge = m_context.real(tag);
            return true;
        default:
            return true;
        }
    }

    bool takeEdgeTag(const DxfTag& tag, AcDbHatchData::Loop& loop)
    {
        // Taken as the edge count only once per path and before its first edge.
        if (tag.code == 93 && loop.edges.empty() && m_itemsLeft < 0)
        {
            m_itemsLeft = m_context.integerIn(tag, 0, 1'000'000);
            return true;
        }
        if (tag.code == 72)
        {
            AcDbHatchData::Edge& edge = loop.edges.emplace_back();
            const std::int64_t type = m_context.integer(tag);
            // A type outside 1 to 4 is read as a line, so that the cast never yields a value the
            // enum does not name.
            edge.type = type >= 1 && type <= 4 ? static_cast<AcDbHatchData::Edge::Type>(type)
                                               : AcDbHatchData::Edge::kLine;
            // Counts edges as they start, not as they end: with 93 = 2 it goes 2, 1, 0, and 0
            // means the last edge is being read. Edges beyond the count are still added, and the
            // counter stays at 0.
            if (m_itemsLeft > 0)
                --m_itemsLeft;
            m_fitCountSeen = false;
            return true;
        }
        // Groups ahead of the first 72 have no edge to go to; leaving here also keeps back() off
        // an empty list.
        if (loop.edges.empty())
            return true;
        AcDbHatchData::Edge& edge = loop.edges.back();
        const double value = m_context.real(tag);
        // Splines branch off first because they give 10, 11 and 40 another meaning: list entries
        // that repeat, where the other edge types hold single values.
        if (edge.type == AcDbHatchData::Edge::kSpline)
            return takeSplineEdgeTag(tag.code, value, edge);
        switch (tag.code)
        {
        case 10:
            edge.start.x = value;
            break;
        case 20:
            edge.start.y = value;
            break;
        // Groups 11 and 21 are the end point of a line, but the major axis for the other types
        // handled here.
        case 11:
            (edge.type == AcDbHatchData::Edge::kLine ? edge.end : edge.majorAxis).x = value;
            break;
        case 21:
            (edge.type == AcDbHatchData::Edge::kLine ? edge.end : edge.majorAxis).y = value;
            break;
        case 40:
            edge.radius = value;
            break;
        case 50:
            edge.startAngle = value * kRadiansPerDegree;
            break;
        case 51:
            edge.endAngle = value * kRadiansPerDegree;
            break;
        case 73:
            edge.counterClockwise = value != 0.0;
            break;
        default:
            break;
        }
        return true;
    }

    // Groups 10 and 11 each append a point with y 0, and the 20 or 21 after it sets the y of the
    // latest one.
    bool takeSplineEdgeTag(int code, double value, AcDbHatchData::Edge& edge)
    {
        switch (code)
        {
        case 94:
            edge.degree = static_cast<int>(value);
            break;
        case 40:
            appendReal(edge.knots, value);
            break;
        case 42:
            appendReal(edge.weights, value);
            break;
        case 10:
            if (edge.controlPoints.size() < kMaxListEntries)
                edge.controlPoints.emplace_back(value, 0.0);
            break;
        case 20:
            if (!edge.controlPoints.empty())
                edge.controlPoints.back().y = value;
            break;
        case 11:
            if (edge.fitPoints.size() < kMaxListEntries)
                edge.fitPoints.emplace_back(value, 0.0);
            break;
        case 21:
            if (!edge.fitPoints.empty())
                edge.fitPoints.back().y = value;
            break;
        default:
            break;
        }
        return true;
    }

    DxfReadContext& m_context;
    AcDbHatchData& m_d;
    State m_state = State::kBefore;
    // Paths announced by 91 and not yet closed, the current one included.
    std::int64_t m_pathsLeft = 0;
    std::int64_t m_itemsLeft = -1;
    bool m_fitCountSeen = false;
};
} // namespace

std::unique_ptr<AcDbEntity> readDxfEllipse(const DxfRecord& record, DxfReadContext& context)
{
    auto ellipse = std::make_unique<AcDbEllipse>();
    AcDbEllipseData& d = *ellipse->dataForWrite();
    AcGePoint3d points[2];
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, points, 2, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        if (tag.code == 40)
            d.radiusRatio = context.real(tag);
        else if (tag.code == 41)
            d.startParam = context.real(tag);
        else if (tag.code == 42)
            d.endParam = context.real(tag);
    }
    // Copied after the loop, so the centre and the axis may come in any order. The axis is a
    // vector from the centre and is stored as read, without adding the centre.
    d.center = points[0];
    d.majorAxis = AcGeVector3d(points[1].x, points[1].y, points[1].z);
    return ellipse;
}

std::unique_ptr<AcDbEntity> readDxfSpline(const DxfRecord& record, DxfReadContext& context)
{
    auto spline = std::make_unique<AcDbSpline>();
    AcDbSplineData& d = *spline->dataForWrite();
    for (const DxfTag& tag : record.tags)
    {
        // Points, knots and weights are appended in file order, which has to be kept because their
        // positions in the lists relate them to each other.
        switch (tag.code)
        {
        case 10:
        case 20:
        case 30:
            takeListCoordinate(tag, 10, context, d.controlPoints);
            break;
        case 11:
        case 21:
        case 31:
            takeListCoordinate(tag, 11, context, d.fitPoints);
            break;
        case 40:
            appendReal(d.knots, context.real(tag));
            break;
        case 41:
            appendReal(d.weights, context.real(tag));
            break;
        case 70:
            d.closed = (context.integer(tag) & 1) != 0;
            break;
        case 71:
            d.degree = static_cast<int>(context.integerIn(tag, 1, 25));
            break;
        default:
            break;
        }
    }
    return spline;
}

std::unique_ptr<AcDbEntity> readDxfHatch(const DxfRecord& record, DxfReadContext& context)
{
    auto hatch = std::make_unique<AcDbHatch>();
    AcDbHatchData& d = *hatch->dataForWrite();
    HatchPathReader paths(context, d);
    bool pathsSeen = false;
    for (const DxfTag& tag : record.tags)
    {
        // The path reader must see each tag first: once 91 has come, codes such as 2, 30 or 70 no
        // longer describe the hatch itself.
        if (paths.take(tag))
        {
            pathsSeen = true;
            continue;
        }
        if (pathsSeen)
            continue; // pattern lines and seed points
        if (takeDxfNormal(tag, context, d.normal))
            continue;
        if (tag.code == 30)
            d.elevation = context.real(tag);
        else if (tag.code == 2)
            d.patternName = context.text(tag);
        else if (tag.code == 70)
            d.solidFill = context.integer(tag) == 1;
    }
    return hatch;
}

std::unique_ptr<AcDbEntity> readDxfMText(const DxfRecord& record, DxfReadContext& context)
{
    auto text = std::make_unique<AcDbMText>();
    AcDbMTextData& d = *text->dataForWrite();
    AcGePoint3d points[2];
    unsigned seen = 0;
    double rotation = 0.0;
    // Text of group 1, held back until the loop ends so that it follows the chunks of group 3
    // wherever it stands: chunks "ab" and "cd" with a final "ef" give "abcdef".
    std::wstring last;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, points, 2, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        switch (tag.code)
        {
        case 1:
            last = context.text(tag);
            break;
        case 3:
            d.contents += context.text(tag);
            break;
        case 40:
            d.height = context.real(tag);
            break;
        case 41:
            d.width = context.real(tag);
            break;
        case 44:
            d.lineSpacingFactor = context.real(tag);
            break;
        case 50:
            rotation = context.real(tag) * kRadiansPerDegree;
            break;
        case 71:
            d.attachment = static_cast<int>(context.integerIn(tag, 1, 9));
            break;
        default:
            break;
        }
    }
    d.contents += last;
    d.location = points[0];
    const AcGeVector3d direction(points[1].x, points[1].y, points[1].z);
    // Bit 2 of `seen` is 1 << 1, set by any coordinate of point 11. A direction of non-zero length
    // wins over the rotation, whichever came first; a zero one cannot be normalized. Otherwise the
    // rotation gives a vector in the text's own plane, which is turned into world coordinates: 90
    // degrees with the default extrusion gives about (0, 1, 0). This waits for the end of the loop
    // because the extrusion may follow the rotation.
    if ((seen & 2u) != 0 && direction.length() > 0.0)
        d.direction = direction.normal();
    else
        d.direction =
            dxfObjectToWorld(d.normal) * AcGeVector3d(std::cos(rotation), std::sin(rotation), 0.0);
    return text;
}
