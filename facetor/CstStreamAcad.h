#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "facetor/CFacetSink.h"
#include "facetor/CFacetText.h"
#include "facetor/CProblemList.h"
#include "facetor/FacetEntity.h"
#include "host/db/AcDbObjectId.h"
#include "host/db/resbuf.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/gi/AcGiTypes.h"
#include "host/rx/AcRxObject.h"
#include "host/rx/Adesk.h"

class AcDbDatabase;
class AcDbBlockReference;
class AcDbEntity;
class AcRxClass;

// The tessellating stream: turns drawing entities into shells (vertices and a face list) and grids
// (rows x columns of vertices) and hands them to the virtual callbacks of a subclass.
//
// Usage: construct on a database, push the matrices that place the output, call stream() once per
// entity. Everything an entity yields reaches emitShell/emitMesh before stream() returns, in world
// coordinates with every pushed matrix (and, inside block references, the block transforms)
// applied. color() tells, inside a callback, the colour of the geometry being handed over.
//
// Entities without a surface (text, points, dimensions, wires without thickness, modeller solids
// and surfaces) yield nothing; lastStreamFaceCount() and classTally() let the caller see which.
// A drawing's 2D content is handed over only on request (setFlatContent): curves as wires
// (emitPolyline), wide polylines and solid hatches as shells, text as text (emitText).
// Faces with a non-finite coordinate are never handed over; they are counted instead.
//
// Registered as the run-time class "CstStreamAcad" (parent "AcRxObject"), without a factory.
// Not copyable; one thread.
class CstStreamAcad : public AcRxObject
{
  public:
    // Faces, entities and problems of one entity class over all top-level stream() calls.
    struct ClassTally
    {
        unsigned long entities = 0;
        unsigned long entitiesWithoutFaces = 0;
        unsigned long faces = 0;
        unsigned long skippedFaces = 0;
    };

    // Which 2D content stream() hands over besides surfaces; all off by default.
    struct FlatContent
    {
        bool wires = false; // LINE, ARC, CIRCLE, ELLIPSE, SPLINE, polylines without thickness
        bool fills = false; // wide polyline segments, HATCH with a solid fill
        bool text = false;  // TEXT, MTEXT, ATTRIB
    };
    // Entities (nested ones each counted) whose 2D content of a kind was left out because the
    // kind was off, over all stream() calls.
    struct WithheldContent
    {
        unsigned long wires = 0;
        unsigned long fills = 0;
        unsigned long text = 0;
    };

    // The descriptor "CstStreamAcad"; registered on first use when the library has not been
    // initialised (so that a program that merely links the library finds it).
    static AcRxClass* desc();
    static CstStreamAcad* cast(const AcRxObject* object);
    AcRxClass* isA() const override;
    // Enters the class in the class dictionary; false when another class holds the name.
    static bool rxInit();
    // Removes the class from the class dictionary (when it is this library's descriptor).
    static void rxUninit();

    // A stream bound to `database`. Layers and blocks are looked up in each entity's own database;
    // `database` serves the layers of entities that are in none. Null is allowed.
    explicit CstStreamAcad(const AcDbDatabase* database);
    ~CstStreamAcad() override;
    CstStreamAcad(const CstStreamAcad&) = delete;
    CstStreamAcad& operator=(const CstStreamAcad&) = delete;

    const AcDbDatabase* database() const { return m_database; }

    void setFlatContent(const FlatContent& content) { m_flat = content; }
    const FlatContent& flatContent() const { return m_flat; }
    const WithheldContent& withheldContent() const { return m_withheld; }

    // Every later geometry is transformed by all pushed matrices, the one pushed last acting first:
    // S pushed before M gives S·M·p. Matrices are never popped.
    void pushXform(const AcGeMatrix3d& matrix);
    // The product of the pushed matrices (the identity before any push).
    const AcGeMatrix3d& xform() const { return m_xform; }
    // Takes over the product of `other`'s pushed matrices, as it is, and its 2D content choice:
    // another stream of the same export places every point exactly as `other` does.
    void setUpLike(const CstStreamAcad& other);

    // Tessellates `entity` (open for read at least) and calls the callbacks before returning. A
    // block reference streams each entity of its block through this same virtual function, so an
    // override sees the nested entities too (they are owned by the block, not by a space). `mode`
    // is passed on unchanged to those nested calls and not otherwise used. An invisible entity
    // yields nothing, and so does, inside a block, an entity on a layer that is off or frozen.
    // Returns false for a null entity and when part of the entity could not be handed over
    // (faces with non-finite coordinates, damaged mesh data, a block that contains itself or is
    // nested more than 64 deep, an array of more than 100,000 copies, more than 1,000,000
    // entities inside the blocks of one entity); each is reported through reportProblem(). An
    // entity without a surface returns true with no faces.
    virtual bool stream(AcDbEntity* entity, int mode);

    // Faces handed over by the last top-level stream() call, nested entities included (a grid of
    // r x c vertices counts (r - 1)(c - 1)), and faces it skipped for non-finite coordinates.
    unsigned long lastStreamFaceCount() const { return m_lastFaces; }
    unsigned long lastStreamSkippedFaceCount() const { return m_lastSkipped; }
    // Per run-time class name (such as "AcDbLine") of the entities given to top-level stream()
    // calls, in name order.
    const std::map<std::wstring, ClassTally>& classTally() const { return m_tally; }
    // The problems reported so far, in order: the first CProblemList::kMaxKept of them. The
    // others are counted by kind.
    const std::vector<std::wstring>& problems() const { return m_problems.kept(); }
    unsigned long problemCount() const { return m_problems.count(); }
    const std::map<std::wstring, unsigned long>& omittedProblems() const
    {
        return m_problems.omittedByKind();
    }

    // Adds what `other` counted and reported (class tally, withheld content, problems) to this
    // stream's, as if this stream had streamed other's entities after its own: a drawing streamed
    // in parts, each by a stream of its own, adds the parts up in drawing order.
    void addCountsOf(const CstStreamAcad& other);

    // Inside a callback: the host colour index (1 to 255) of the geometry being handed over, with
    // BYLAYER and BYBLOCK resolved, valid for acedGetRGB. 7 outside a callback.
    int color() const { return m_color; }

  protected:
    // One shell: `vertexCount` points and a face list of `faceListSize` integers holding, per face,
    // its corner count followed by that many indices into `vertices`. This stream writes only
    // positive counts (no holes) and passes null edge, face and vertex data and null `xdata`;
    // `flag` is true. The arrays live until the call returns.
    virtual void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                           Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                           const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                           const AcGiVertexData* vertexData, const resbuf* xdata, bool flag);
    // One grid of `rows` x `columns` points stored row by row (point (r, c) at
    // vertices[r * columns + c]); both at least 2. Null edge, face and vertex data; `flag` is true.
    virtual void emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                          const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                          const AcGiVertexData* vertexData, bool flag);
    // One wire of `pointCount` points (at least two, none repeating its predecessor), drawn from
    // each to the next; a closed curve repeats its first point at the end. Only with
    // FlatContent::wires.
    virtual void emitPolyline(Adesk::UInt32 pointCount, const AcGePoint3d* points);
    // One block of text, placed (direction and up of unit length; the height scaled with the
    // placement). Only with FlatContent::text.
    virtual void emitText(const CFacetText& text);
    // Called before every shell, grid, wire and text: `piece` counts the pieces of the current
    // top-level stream() call from 1, `depth` is the block nesting depth of the entity (0 for the
    // entity given to the top-level call). The defaults of all three callbacks do nothing.
    virtual void emitMarker(Adesk::Int32 piece, Adesk::Int32 depth);

    // A problem met while streaming, naming the entity by handle; the default records it in
    // problems(). An override may print it as well (and should call this one).
    virtual void reportProblem(const std::wstring& message);

  private:
    class Sink;
    // One block reference being streamed: where its block's contents go, and what BYBLOCK colours
    // and entities on layer "0" inside it take.
    struct BlockLevel
    {
        AcGeMatrix3d blockToWorld;
        int color = 7;
        std::wstring layer;
        AcDbObjectId block;
    };

    // What an entity's layer gives it: the colour of BYLAYER, and whether the layer hides it.
    struct LayerLook
    {
        int color = 7;
        bool hidden = false;
    };

    bool streamEntity(AcDbEntity* entity, int mode);
    // The visible attributes of a block reference, each through the virtual stream().
    bool streamAttributes(const AcDbBlockReference& reference, int mode);
    // The faces of an entity that is no block reference, through a sink of its own: apart from
    // streamEntity, so that the sink takes no room on the stack of a walk through nested blocks.
    [[gnu::noinline]] bool streamFacets(AcDbEntity* entity, FacetFunction facet, int color,
                                        int layerColor);
    struct BlockWalk;
    // The walk of nested blocks recurses through stream(): each level's own state is kept in a
    // BlockWalk on the heap and the work between the recursive calls is done in functions that
    // have returned before the next level starts, so that a level costs the stack little.
    bool streamBlockReference(AcDbBlockReference* reference, int color, std::wstring_view layer,
                              int mode);
    [[gnu::noinline]] bool beginBlockWalk(const AcDbBlockReference& reference, int color,
                                          std::wstring_view layerName, BlockWalk& walk);
    [[gnu::noinline]] void enterBlockCopy(const BlockWalk& walk, std::uint64_t row,
                                          std::uint64_t column);
    // Streams the entities of the block level entered last, then leaves that level.
    bool streamBlockCopy(const std::vector<AcDbObjectId>& entityIds, int mode);
    [[gnu::noinline]] void reportUnreadableEntity(AcDbObjectId id);
    bool budgetLeft(const AcDbEntity* reference);
    int resolveColor(Adesk::UInt16 colorIndex, int layerColor) const;
    // Valid while the entity and the current block level live.
    std::wstring_view effectiveLayer(const AcDbEntity* entity) const;
    LayerLook lookUpLayer(const AcDbEntity* entity, std::wstring_view layerName) const;
    static LayerLook readLayer(AcDbDatabase* db, const std::wstring& layerName);
    void tally(const AcDbEntity* entity);

    const AcDbDatabase* m_database;
    FlatContent m_flat;
    WithheldContent m_withheld;
    AcGeMatrix3d m_xform;
    bool m_xformMirrors = false; // m_xform.det() < 0, kept from the last push
    std::vector<BlockLevel> m_levels;
    bool m_streaming = false;
    int m_color = 7;
    Adesk::Int32 m_pieces = 0;
    unsigned long m_nestedVisits = 0;
    bool m_budgetReported = false;
    unsigned long m_lastFaces = 0;
    unsigned long m_lastSkipped = 0;
    // Layers looked up in one database, kept while nothing in it changes (its change count and
    // serial number stay): a drawing of a million entities on twenty layers reads twenty records.
    struct LayerCache
    {
        const AcDbDatabase* database = nullptr;
        std::int64_t serial = 0;
        std::uint64_t changes = 0;
        std::map<std::wstring, LayerLook, std::less<>> looks;
        const std::pair<const std::wstring, LayerLook>* last = nullptr; // the latest answer
    };
    mutable LayerCache m_layerCache;
    // Buffers the sink reuses from shell to shell, so that handing over a face allocates nothing;
    // a shell handed over while another is (from inside a callback) uses buffers of its own.
    struct ShellScratch
    {
        std::vector<AcGePoint3d> placed;
        std::vector<char> finite;
        std::vector<Adesk::Int32> renumbered;
        std::vector<AcGePoint3d> points;
        std::vector<Adesk::Int32> faceList;
        bool inUse = false;
    };
    ShellScratch m_shellScratch;
    std::map<std::wstring, ClassTally> m_tally;
    // The tally entry of the class counted last, and that class: entities come in long runs of
    // one kind.
    const AcRxClass* m_lastTallyClass = nullptr;
    std::pair<const std::wstring, ClassTally>* m_lastTally = nullptr;
    CProblemList m_problems;
};
