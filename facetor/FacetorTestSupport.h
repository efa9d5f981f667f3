/*
 * Captures the output of a CstStreamAcad as plain lists that a test can compare. A test fills a
 * TestDrawing, whose stream() opens an entity and hands it to a RecordingStream; the base class
 * then calls back into emitMarker, emitShell and emitMesh. A marker sets the depth that later
 * faces carry, so the order of the callbacks matters. Shells and grids both end up as RecordedFace
 * entries, which sameCorners and faceNormal then examine.
 */
#pragma once
// Test support: a recording stream and a small drawing built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "facetor/CstStreamAcad.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/db/acdbOpen.h"

// One face as a consumer of the callbacks sees it: corners in order, colour and nesting depth.
struct RecordedFace
{
    std::vector<AcGePoint3d> corners;
    // Read from color() during the callback that delivered the face.
    int color;
    // Taken from the last marker before the face; -1 when no marker has come yet.
    int depth;
};

// Records everything the base hands over; its stream() override records every entity it is given,
// nested ones included, and passes them on to the base.
class RecordingStream : public CstStreamAcad
{
  public:
    explicit RecordingStream(const AcDbDatabase* database = nullptr) : CstStreamAcad(database) {}

    bool stream(AcDbEntity* entity, int mode) override
    {
        // Noted before the base runs, so a container stands ahead of the entities nested in it,
        // and an entity is listed even when the base returns false.
        streamed.push_back(entity);
        modes.push_back(mode);
        return CstStreamAcad::stream(entity, mode);
    }

    std::vector<RecordedFace> faces;
    std::vector<AcGePoint3d> points;
    // Not owned. TestDrawing::stream closes the entity before it returns, so afterwards these
    // serve to compare identity.
    std::vector<const AcDbEntity*> streamed;
    std::vector<int> modes;
    int shells = 0;
    int grids = 0;
    // Pieces of the latest top-level call. It restarts at piece 1, whereas the lists and the other
    // counters keep growing for the life of the stream.
    int markers = 0;

  protected:
    void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                   Adesk::UInt32 faceListSize, const Adesk::Int32* faceList, const AcGiEdgeData*,
                   const AcGiFaceData*, const AcGiVertexData*, const resbuf*, bool flag) override
    {
        EXPECT_TRUE(flag);
        ++shells;
        points.insert(points.end(), vertices, vertices + vertexCount);
        // The list is a run of records, a corner count followed by that many 0-based vertex
        // numbers. For 3,0,1,2,4,0,2,3,4 the position goes 0, 4, 9 and stops at the size of 9,
        // giving a triangle and a quadrilateral.
        for (Adesk::UInt32 position = 0; position < faceListSize;)
        {
            const Adesk::Int32 count = faceList[position];
            EXPECT_GT(count, 0) << "no holes";
            RecordedFace face{{}, color(), m_depth};
            for (Adesk::Int32 k = 1; k <= count; ++k)
            {
                const Adesk::Int32 index = faceList[position + k];
                EXPECT_TRUE(index >= 0 && static_cast<Adesk::UInt32>(index) < vertexCount);
                face.corners.push_back(vertices[index]);
            }
            faces.push_back(face);
            position += static_cast<Adesk::UInt32>(count) + 1;
        }
    }
    void emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                  const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                  bool flag) override
    {
        EXPECT_TRUE(flag);
        EXPECT_GE(rows, 2u);
        EXPECT_GE(columns, 2u);
        ++grids;
        // The vertices lie row after row, so vertex (r, c) is at r * columns + c.
        points.insert(points.end(), vertices, vertices + rows * columns);
        const auto at = [&](Adesk::UInt32 r, Adesk::UInt32 c) { return vertices[r * columns + c]; };
        // One face per cell: a grid of 3 x 4 points gives 2 x 3 = 6. The corners go around the
        // cell instead of row by row, which would cross the outline. Comparing r + 1 with rows,
        // not r with rows - 1, keeps the unsigned arithmetic from wrapping at zero, as the
        // expectations above don't stop the function.
        for (Adesk::UInt32 r = 0; r + 1 < rows; ++r)
            for (Adesk::UInt32 c = 0; c + 1 < columns; ++c)
                faces.push_back(
                    {{at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)}, color(), m_depth});
    }
    void emitMarker(Adesk::Int32 piece, Adesk::Int32 depth) override
    {
        // Piece 1 opens a new top-level call, so the count has to be reset before it is checked.
        // Pieces 1, 2, 1 pass; 1, 3 fails because 2 was due.
        if (piece == 1)
            markers = 0;
        EXPECT_EQ(piece, ++markers) << "pieces count from 1 in each top-level call";
        m_depth = depth;
    }

  private:
    int m_depth = -1;
};

inline ::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                       double tolerance = 1e-9)
{
    // The tolerance is a distance in space, not per coordinate. A NaN coordinate makes the
    // comparison false and so counts as a mismatch.
    if (actual.distanceTo(expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Corners equal one by one, in order.
inline ::testing::AssertionResult sameCorners(const std::vector<AcGePoint3d>& actual,
                                              const std::vector<AcGePoint3d>& expected)
{
    // Checked first, because the loop below indexes both lists by the size of one.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " corners instead of " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (auto same = near(actual[i], expected[i]); !same)
            return same << " at corner " << i;
    return ::testing::AssertionSuccess();
}

// The face's normal direction (Newell's method), unnormalised.
inline AcGeVector3d faceNormal(const std::vector<AcGePoint3d>& corners)
{
    AcGeVector3d n;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const AcGePoint3d& a = corners[i];
        // The modulo closes the outline by pairing the last corner with the first. The unit square
        // (0,0), (1,0), (1,1), (0,1) sums to (0, 0, 2): twice the area, pointing to the side from
        // which it runs counter-clockwise.
        const AcGePoint3d& b = corners[(i + 1) % corners.size()];
        n += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                          (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// A drawing with layers and blocks, filled in code.
class TestDrawing
{
  public:
    AcDbObjectId addLayer(const wchar_t* name, Adesk::UInt16 color, bool off = false,
                          bool frozen = false)
    {
        AcDbLayerTable* layers = nullptr;
        EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColorIndex(color);
        layer->setIsOff(off);
        layer->setIsFrozen(frozen);
        AcDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Acad::eOk);
        // Once added, the record belongs to the database, so it is closed here and not deleted.
        layer->close();
        layers->close();
        return id;
    }
    AcDbObjectId addBlock(const wchar_t* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin)
    {
        return addBlockRecord(db, name, origin);
    }
    // Appends `entity` to the block (model space by default) and closes it.
    AcDbObjectId put(AcDbEntity* entity, AcDbObjectId blockId = AcDbObjectId())
    {
        // A null id stands for model space, whose id is known only from the database at run time
        // and so can't be a default argument.
        return appendToBlock(blockId.isNull() ? db.modelSpaceId() : blockId, entity);
    }
    // Opens the entity for read, streams it with mode 1 as the export does, and closes it.
    bool stream(CstStreamAcad& stream, AcDbObjectId id)
    {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        // The result is kept in a variable because the entity must stay open while it is streamed
        // and be closed before returning.
        const bool streamed = stream.stream(entity, 1);
        entity->close();
        return streamed;
    }

    // Holds what the methods above add, so the ids they return are of use only while this object
    // lives.
    AcDbDatabase db;
};
