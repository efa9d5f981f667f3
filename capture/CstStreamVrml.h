#pragma once
#include <memory>

#include "facetor/CstStreamAcad.h"

class AcDbDatabase;
class AcDbEntity;
class AcRxClass;
class CstImpStreamVrml;

// The capture stream: lets the tessellating base turn each entity into shells and grids and hands
// them to its scene writer, each piece with the colour it came in and the material data of the
// innermost entity being streamed.
//
// Order of calls for one export: construct, setModelName, pushXform, stream once per entity,
// write, destroy. After every stream() call the writer's material and colour stacks are as before.
//
// Registered as the run-time class "CstStreamVrml" (parent "CstStreamAcad"), without a factory.
class CstStreamVrml : public CstStreamAcad
{
  public:
    // The run-time class descriptor; null until rxInit() or a successful lookup in desc().
    static AcRxClass* gpDesc;
    // The registered descriptor "CstStreamVrml", or null.
    static AcRxClass* desc();
    // The object when its class derives from desc(), else null.
    static CstStreamVrml* cast(const AcRxObject* object);
    // Enters the class (parent "CstStreamAcad", argument 0, no factory). Nothing happens when this
    // descriptor is registered already; another object under the name stops the host with
    // "Class mismatch".
    static void rxInit();
    // Removes this descriptor from the class dictionary, if it is there, and forgets it.
    static void rxUninit();

    // A stream on `database` with a new default writer.
    explicit CstStreamVrml(AcDbDatabase* database);
    // Destroys the writer, then the base.
    ~CstStreamVrml() override;

    AcRxClass* isA() const override;

    // Reads the entity's material data (defaults where there is none or it is damaged), pushes it,
    // lets the writer begin the entity, lets the base tessellate it, pops the material again
    // (also when the base throws). Returns the base's result; false for a null entity.
    bool stream(AcDbEntity* entity, int mode) override;

    // Destroys the writer held so far and takes ownership of `writer` (null leaves none: streaming
    // then only tessellates, and write() returns false).
    void setWriter(CstImpStreamVrml* writer);
    CstImpStreamVrml* writer() const { return m_writer.get(); }
    // A stream for another part of the same export: the same database, transforms and 2D content,
    // with a new default writer.
    std::unique_ptr<CstStreamVrml> newPartStream() const;
    // Forwarded to the writer.
    void setModelName(const wchar_t* name);
    // The writer's virtual write (a derived writer's version runs), after handing the writer the
    // transform the geometry was given (xform()) for its viewpoints; false without a writer.
    bool write(const wchar_t* fileName);

  protected:
    // Each piece goes to the writer with the base's color() pushed around it; the writer is always
    // told to compute normals, whatever the base passed.
    void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                   Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                   const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                   const AcGiVertexData* vertexData, const resbuf* xdata, bool flag) override;
    void emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                  const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                  const AcGiVertexData* vertexData, bool flag) override;
    // Wires and texts go to the writer in the same way, with the base's color().
    void emitPolyline(Adesk::UInt32 pointCount, const AcGePoint3d* points) override;
    void emitText(const CFacetText& text) override;
    // Ignored.
    void emitMarker(Adesk::Int32 piece, Adesk::Int32 depth) override;

  private:
    AcDbDatabase* m_database;
    std::unique_ptr<CstImpStreamVrml> m_writer;
};
