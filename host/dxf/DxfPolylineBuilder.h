#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbPolyFaceMesh;
class AcDbPolygonMesh;

// Builds one entity from a POLYLINE record and the VERTEX records after it (up to its SEQEND).
// Group 70 of the POLYLINE decides the kind: 64 a polyface mesh (71 vertex count, 72 face count;
// its VERTEX records with flag 64 are points, the others faces whose corners 71 to 74 number the
// points from 1, negative before an invisible edge), 16 a polygon mesh of 71 x 72 points (1 closed
// in M, 32 in N; smoothed by 75 with 73 x 74 fitted points), 8 a 3D polyline, else a 2D polyline
// in object coordinates (elevation 30 or 38, thickness 39, extrusion 210, bulges 42).
//
// Counts the file declares are compared with the records found and reported when they differ;
// nothing is allocated by them.
class DxfPolylineBuilder
{
  public:
    explicit DxfPolylineBuilder(DxfReadContext& context);
    ~DxfPolylineBuilder();

    // Starts an entity from the POLYLINE record.
    void begin(const DxfRecord& polyline);
    // Adds one VERTEX record.
    void addVertex(const DxfRecord& vertex);
    // Starts a share of the entity `whole` builds, for a run of its VERTEX records read apart from
    // the rest: an entity of the same kind and settings, without vertices; `whole` has none yet.
    void beginPieceOf(const DxfPolylineBuilder& whole);
    // Moves the vertices and faces of the shares, in their order, to the end of this entity's.
    void appendPieces(const std::vector<DxfPolylineBuilder*>& pieces);
    // The entity made (null when none was begun); the builder is then free for the next.
    std::unique_ptr<AcDbEntity> finish();
    bool active() const { return m_entity != nullptr; }
    // The entity being built, for the groups every entity shares; null when none was begun.
    AcDbEntity* entity() const { return m_entity.get(); }

  private:
    void addFaceVertex(const DxfRecord& vertex, unsigned flags);
    void addPolygonMeshVertex(const AcGePoint3d& point, unsigned flags);
    void checkPolyFace();
    void checkPolygonMesh();

    DxfReadContext& m_context;
    std::unique_ptr<AcDbEntity> m_entity;
    AcDbPolyFaceMesh* m_polyFace = nullptr;
    AcDbPolygonMesh* m_polygonMesh = nullptr;
    AcDb3dPolyline* m_polyline3d = nullptr;
    AcDb2dPolyline* m_polyline2d = nullptr;
    double m_defaultWidths[2] = {0.0, 0.0}; // of a 2D polyline's vertices that give none
    DxfPosition m_position;
    std::int64_t m_declaredPoints = 0; // 71
    std::int64_t m_declaredFaces = 0;  // 72
    bool m_facesDeclared = false;
};
