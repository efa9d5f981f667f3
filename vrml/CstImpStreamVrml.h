#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/resbuf.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"
#include "host/gi/AcGiTypes.h"
#include "host/rx/AcArray.h"
#include "host/rx/Adesk.h"
#include "model/CFlatContent.h"
#include "model/MaterialData.h"
#include "vrml/CVrmlIndexedSetWriter.h"
#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"
#include "vrml/CVrmlTextOutput.h"
#include "vrml/CVrmlTextWriter.h"
#include "vrml/CstImpStreamVrmlCapture.h"
#include "vrml/Viewpoint.h"

class AcDbDatabase;
class AcDbEntity;
class AcRxClass;
class CMesh;
class CPolygon;
class CFileSceneSink;
class CSceneSink;
class CMeshSource;

// The scene writer: collects the meshes of one export (one per entity of the current space) and
// writes them as one VRML 2.0 file: header, viewpoints and background as the settings ask, a root
// Transform named after the model, one Transform per layer (meshes sorted by layer name without
// regard to case), one Transform per entity with one Shape per material, wrapped in an Anchor
// when the entity has a hyperlink.
//
// Filling (capture): beginEntity starts a mesh; addMesh/addShell add faces to the newest mesh with
// the material on top of the material stack and the colour on top of the colour stack.
// Writing: write(fileName). The writer owns its meshes; they stay until it is destroyed, so write
// may be called again for another file. A large export may instead hand the writer a source that
// makes the meshes again while the file is written (setMeshSource), a batch at a time.
//
// Where the bytes go is chosen when the output is opened (setOutput): a file, standard output or
// memory, through a gzip sink when the settings ask for compression (vrml/CSceneSink.h). Files
// are written beside the target under a temporary name and renamed into place when closed without
// error: a failed export never leaves a half-written file where the user's file was (an existing
// file keeps its former content). When only the compression fails, the complete plain text is
// kept (write still reports the failure).
//
// Empty names never reach a DEF line: an entity, layer or model name that cleans to nothing is
// written as kEmptyEntityName, kEmptyLayerName or kEmptyModelName. Numbers a VRML file cannot hold
// (not finite, beyond the float range) are written as 0 and counted (unwritableValueCount); a file
// with such values ends with a comment saying how many.
//
// The writer is the front of three parts: the capture (CstImpStreamVrmlCapture: meshes, anchors,
// the material and colour stacks), the text (CVrmlTextOutput: one line writer, out(), whose depth
// follows the brackets the lines write, and the file's numbers) and the output file
// (the output's sink, the one holder of its file). Each node function writes its lines in
// file order at depth() and leaves depth() as it found it. The settings are read once per file,
// when it is opened (settings()).
//
// Registered as the run-time class "CstImpStreamVrml" (parent "AcRxObject") with a factory, so that
// other modules create it by name. Derived writers (the stair writer) replace the virtual
// operations and reuse the file, nesting and shape helpers. The settings service must be
// registered while a writer writes. One thread.
class CstImpStreamVrml : public CVrmlTextOutput
{
  public:
    // The first hyperlink of an entity: its address and description, empty when the entity's
    // hyperlink has none.
    using AnchorInfo = CstImpStreamVrmlCapture::AnchorInfo;

    static constexpr const wchar_t* kEmptyModelName = L"Model";
    static constexpr const wchar_t* kEmptyLayerName = L"Layer";
    static constexpr const wchar_t* kEmptyEntityName = L"Entity";

    // The run-time class descriptor; null until rxInit() or a successful lookup in desc().
    static AcRxClass* gpDesc;
    // The registered descriptor "CstImpStreamVrml", looked up once in the class dictionary and
    // remembered (looked up again when the remembered one left the dictionary); null when absent.
    static AcRxClass* desc();
    // The object when its class derives from desc(), else null.
    static CstImpStreamVrml* cast(const AcRxObject* object);
    // Enters the class (parent "AcRxObject", argument 1, a factory making a default writer).
    // Nothing happens when this descriptor is registered already; another object under the name
    // stops the host with "Class mismatch".
    static void rxInit();
    // Removes this descriptor from the class dictionary, if it is there, and forgets it.
    static void rxUninit();

    // Empty; bound to the host's working database of this moment (may be null).
    CstImpStreamVrml();
    // Destroys the meshes, then closes a file still open (compressing it when the settings ask);
    // while an exception unwinds, such a file is discarded instead and the former file stays.
    ~CstImpStreamVrml() override;
    CstImpStreamVrml(const CstImpStreamVrml&) = delete;
    CstImpStreamVrml& operator=(const CstImpStreamVrml&) = delete;

    AcRxClass* isA() const override;

    // Writes the whole file. False, and no file, when there are no meshes or the file cannot be
    // created; false when a write or the compression failed (see the class comment for what stays
    // on disk). Afterwards no file is open and depth() is as before.
    virtual bool write(const wchar_t* fileName);

    // Starts the mesh of an entity that lies directly in the current space of database() (an
    // entity in a block definition or another layout starts none: its faces join the newest mesh).
    // Names it from the settings entityPrefix and entityNameFlags, records its layer and its first
    // hyperlink. `mode` is not used. Null is ignored. Without a database of its own the writer
    // judges the entity against the entity's own database.
    virtual void beginEntity(AcDbEntity* entity, int mode);
    // Adds the (rows-1) x (columns-1) quadrilaterals of a grid of points stored row by row, corners
    // (r,c), (r,c+1), (r+1,c+1), (r+1,c). Fewer than two rows or columns, null vertices or no mesh
    // yet: nothing. `vertices` must hold rows x columns points. Only the first three are used.
    virtual void addMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                         const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                         const AcGiVertexData* vertexData, bool autoNormals);
    // Adds the faces of a face list: per face a count n, then n indices into `vertices`. A count
    // of 0 or less (a hole, whose indices are skipped) adds a face without corners. Damaged lists
    // never read outside the arrays: a face with an index outside 0..vertexCount-1 is left out,
    // and a count that runs past the end of the list ends the walk without that face. Only
    // vertexCount, vertices, faceListSize and faceList are used.
    virtual void addShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                          Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                          const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                          const AcGiVertexData* vertexData, const resbuf* xdata, bool autoNormals);
    // Whether the meshes may be captured in parts on several threads, each part by a writer of
    // this base class, and handed over in drawing order (capture/CstStreamVrmlParts.h). A derived
    // writer that replaces beginEntity, addMesh or addShell answers false, so that its own
    // versions see every entity.
    virtual bool capturesInParts() const { return true; }
    // Whether the meshes may be left to a source that makes them again while the file is written
    // (setMeshSource): only this class's own node functions write from one; a derived writer
    // reads the meshes it holds.
    bool writesFromMeshSource() const;
    // The meshes of the export are made by `source` while the file is written, instead of being
    // held; the writer owns it. meshCount() then counts its meshes and meshAt() answers null.
    void setMeshSource(std::unique_ptr<CMeshSource> source);
    // The source set, or null.
    const CMeshSource* meshSource() const { return m_meshSource.get(); }
    // While write() writes the entity nodes of meshes from a source, `progress(written)` is
    // called on the thread that called write(), now and then and once at the end, with how many
    // of the meshes (meshCount()) are written so far. Null: none.
    void setWriteProgress(std::function<void(std::size_t written)> progress);
    // The capture: the meshes, their hyperlinks and the two stacks.
    CstImpStreamVrmlCapture& capture() { return m_capture; }
    // A wire and a block of text of the newest mesh (its 2D content), in the colour on top of the
    // colour stack (CstImpStreamVrmlCapture).
    void addWire(Adesk::UInt32 pointCount, const AcGePoint3d* points)
    {
        m_capture.addWire(pointCount, points);
    }
    void addText(CTextBlock text) { m_capture.addText(std::move(text)); }
    // The Background node of the settings skyColor and groundColor, at depth().
    virtual void writeBackground();
    // The viewpoint of the current viewport, named "Default".
    virtual void writeDefaultViewpoint();
    // The four header lines: format line, producer, version, date (sceneTime()).
    virtual void writeHeader();
    // The comment lines after a header's first lines: product, version and date, then a blank.
    void writeProductComment();
    // The appearance field of a Shape at depth() (inside the open "Shape {"): a full Appearance
    // block (with DEF when reuseMaterial is on) or "appearance USE" for a material defined earlier
    // in this file. Nothing for a record the material table does not hold. Leaves depth()
    // unchanged.
    virtual void writeAppearance(const MaterialData& material);
    // The entity node of a mesh at depth(), with one Shape per material; nothing for null or a
    // mesh without faces. Leaves depth() unchanged.
    virtual void writeMesh(CMesh* mesh);
    // Nothing in this class.
    virtual void writeStandardViewpoints();
    // One Viewpoint node named `name` (cleaned) at depth(); `description` may be null.
    virtual void writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                                const wchar_t* description);
    // One viewpoint per view of the drawing's view table.
    virtual void writeViews();

    // The transform the geometry was given before it reached the writer (the driver's scaling and
    // coordinate system). Every viewpoint's eye, target and up axis are moved with it, so that the
    // viewpoints look at the model as the drawing's views look at the drawing. The identity until
    // set.
    void setGeometryTransform(const AcGeMatrix3d& transform) { m_geometryTransform = transform; }
    const AcGeMatrix3d& geometryTransform() const { return m_geometryTransform; }

    // Fills `viewpoint` from the current viewport; false (viewpoint unchanged) when there is none.
    bool getCurrentViewpoint(Viewpoint& viewpoint);
    // The camera at `eye` looking at `target` with `up` as the upward direction.
    static void computeViewpoint(const AcGePoint3d& eye, const AcGePoint3d& target,
                                 const AcGeVector3d& up, Viewpoint& viewpoint);

    // The model name, before cleaning; null counts as empty.
    void setModelName(const wchar_t* name);
    const std::wstring& modelName() const { return m_modelName; }
    // The database bound at construction.
    AcDbDatabase* database() const { return m_capture.database(); }

    int meshCount() const;
    // The mesh at `index`, null outside 0..meshCount()-1 and while a source makes the meshes.
    CMesh* meshAt(int index) const;
    // The newest mesh, which receives the faces; null before the first.
    CMesh* currentMesh() const { return m_capture.currentMesh(); }
    // The hyperlink recorded for `mesh`, or null.
    const AnchorInfo* anchorOf(const CMesh* mesh) const { return m_capture.anchorOf(mesh); }
    // Appends a mesh filled elsewhere; the writer owns it from then on (null is ignored). It
    // becomes the current mesh.
    void adoptMesh(CMesh* mesh) { m_capture.adoptMesh(mesh); }
    // Records (replaces) the hyperlink written for `mesh`, which should be one of the writer's.
    void setAnchor(const CMesh* mesh, const AnchorInfo& info) { m_capture.setAnchor(mesh, info); }

    // Current nesting level of the text: the line writer's.
    int depth() const { return out().depth(); }
    void setDepth(int depth) { out().setDepth(depth); }
    // Ends a grouping node whose DEF line is at level depth()-2 and "children [" at depth()-1:
    // "]" one level up, "}" two levels up; depth() ends two lower.
    void closeGroup();

    // Where the files written from now on go: the file named to write() and openFile() (the
    // default), the process's standard output (the name is then only the scene's name for
    // messages), or memory (memoryOutput()).
    enum class Output
    {
        kFile,
        kStandardOutput,
        kMemory
    };
    void setOutput(Output output) { m_output = output; }
    Output output() const { return m_output; }
    // The bytes of the files written to memory since the output was last opened there
    // (compressed when the settings asked for it).
    const std::string& memoryOutput() const { return m_memoryOutput; }
    // The bytes the last output that was closed received (compressed bytes when compressed).
    unsigned long long outputBytes() const { return m_outputBytes; }

    // Creates the file (beside it, under a temporary name; see CFileSceneSink) for reading and
    // writing, or opens the output chosen with setOutput, makes it the output and takes the
    // settings for it (settings()). False, with the system error code recorded, when it cannot be
    // created: a missing folder, a folder of that name, a file that may not be written. A file
    // already open is closed first.
    bool openFile(const wchar_t* fileName);
    // Flushes, compresses when the setting compression asks for it (best for
    // kGzipBestCompression), closes and renames the file into place (see the class comment).
    // Failures are recorded. Always empties the list of defined material names.
    void closeFile();
    // Hands the open file to the compressor; false (the code kept for closeFile) when it fails.
    bool compressFile(HANDLE file, bool best);
    // True while a file is open.
    bool isOutputOpen() const { return m_sink != nullptr; }

    // Values written as 0 because a VRML file cannot hold them, since the last write() began.
    unsigned long unwritableValueCount() const { return numbers().unwritableCount(); }
    // What the last write() put into its file: the entity nodes with faces, their shapes
    // (IndexedFaceSets), the faces and the points those list. A write that failed counts what it
    // wrote before.
    struct WrittenCounts
    {
        unsigned long entityNodes = 0;
        unsigned long shapes = 0;
        unsigned long faces = 0;
        unsigned long points = 0;
    };
    const WrittenCounts& writtenCounts() const { return m_written; }

    // The stacks that make each face's material: the material of the entity being streamed and
    // the colour (host colour index) of the geometry being handed over.
    void pushMaterial(const MaterialData& material) { m_capture.pushMaterial(material); }
    // Removes the top record; nothing when the stack is empty.
    void popMaterial() { m_capture.popMaterial(); }
    // Copies the top record into `out`; leaves `out` unchanged when the stack is empty.
    void topMaterial(MaterialData& out) const { m_capture.topMaterial(out); }
    void pushColor(int colorIndex) { m_capture.pushColor(colorIndex); }
    // Removes the top entry; nothing when the stack is empty.
    void popColor() { m_capture.popColor(); }
    // The top entry; kNoColor when the stack is empty.
    int topColor() const { return m_capture.topColor(); }
    static constexpr int kNoColor = CstImpStreamVrmlCapture::kNoColor;

    // The entity's first hyperlink. False when the entity has none or it cannot be queried;
    // true otherwise (`info` stays as given when the entity's collection turns out empty).
    bool readHyperlink(AcDbEntity* entity, AnchorInfo& info)
    {
        return CstImpStreamVrmlCapture::readHyperlink(entity, info);
    }
    // The scene name of an entity from the settings (not yet cleaned).
    static std::wstring sceneName(AcDbEntity* entity)
    {
        return CstImpStreamVrmlCapture::sceneName(entity);
    }

  protected:
    // What the node functions take from the settings service, read once per file (openFile).
    // A snapshot with no defaults of its own (those are the settings table's): zero until the
    // first file is opened, and read by nothing before.
    struct Settings
    {
        bool flipYZ{};
        bool reuseMaterial{};
        bool includeHyperlinkInfo{};
        bool saveDefaultViewpoint{};
        bool saveStandardViewpoints{};
        bool saveViewsAsViewpoints{};
        bool isBackgroundEnabled{};
        double creaseAngle{};
        std::wstring layerPrefix;
        unsigned skyColor{};
        unsigned groundColor{};
        int compression{};
    };
    const Settings& settings() const { return m_settings; }

    // The faces of `mesh` grouped by material, one list per entry of mesh.materials, in that
    // order; within a list in polygon order.
    static std::vector<std::vector<const CPolygon*>> facesByMaterial(const CMesh& mesh);
    // The geometry fields of one IndexedFaceSet with the given faces of `mesh`, at depth()
    // (CVrmlIndexedSetWriter): "coord Coordinate {" with the points the faces use (in order of
    // first use), then "coordIndex [" with each face's positions in that point list.
    void writeFaceSetGeometry(const CMesh& mesh, const std::vector<const CPolygon*>& faces);
    // The names written by writeAppearance in the current file, in order.
    const std::vector<std::wstring>& definedMaterials() const;
    // A DEF name of another node equal to a material's name takes that name from the material,
    // so that a later shape defines the appearance again instead of using the other node.
    void noteNodeName(const std::wstring& name);
    // For a derived write(): starts unwritableValueCount() and writtenCounts() afresh for the file
    // it begins.
    void resetUnwritableValueCount()
    {
        numbers().resetUnwritableCount();
        m_written = WrittenCounts();
    }
    // For a derived write(): one entity node with faces (its DEF Transform) is written.
    void countEntityNode() { ++m_written.entityNodes; }
    // For a derived write(): one shape with `faces` faces over `points` points is written.
    void countShape(unsigned long faces, unsigned long points)
    {
        ++m_written.shapes;
        m_written.faces += faces;
        m_written.points += points;
    }
    // For a derived write(): the closing comment saying how many values were written as 0
    // (nothing when none were), at level 0 after the last node.
    void writeSubstitutionNote();

  private:
    // The texts of one material's fields as writeAppearance writes them, kept for the next shape
    // with the same material and number format.
    struct AppearanceText
    {
        MaterialData material;
        int decimalPlaces = 0;
        double tolerance = 0.0;
        std::string ambientIntensity, diffuseColor, emissiveColor, shininess, specularColor,
            transparency;
        unsigned long unwritableValues = 0;
    };

    // The entity nodes in layer order: in an ordered parallel pipeline for this class
    // (vrml/CstImpStreamVrmlPipeline.cpp), one after the other for derived writers, which may
    // replace the node functions.
    struct ShapePlan;
    struct Batch;
    // The meshes in file order: per place, the mesh's index in drawing order among the source's
    // (empty for the writer's own meshes, sorted in place) and its layer's rank.
    struct LayerOrder
    {
        std::vector<std::uint32_t> meshes;
        std::vector<int> ranks;
    };
    void writeLayersInOrder(const std::vector<int>& layerRanks);
    void writeLayersInPipeline(const LayerOrder& order);
    void runReportingProgress(const std::function<void()>& run,
                              const std::atomic<std::size_t>& meshesWritten);
    bool selectBatch(const LayerOrder& order, std::size_t& next, Batch& batch) const;
    void remakeBatch(Batch& batch) const;
    void renumberRemadeBatch(Batch& batch);
    void planBatch(Batch& batch);
    void formatBatch(const Batch& batch);
    void planShapes(const CMesh& mesh, Batch& batch);
    void planShape(int materialIndex, Batch& batch);
    void writeAppearanceText(const MaterialData& material, int number, bool use);
    void writeNextPlannedAppearance();
    void writeFlatAppearance(int materialIndex);

    void takeSettings();
    std::unique_ptr<CSceneSink> openSink(const wchar_t* fileName);
    bool compressPlainFile();
    void writeRootAndLayers();
    void openLayerNode(const std::wstring& layer);
    void writeAnchoredMesh(const CMesh& mesh, const AnchorInfo& anchor);
    void writeEntityNode(const CMesh& mesh);
    void writeShape(const CMesh& mesh, int materialIndex,
                    const std::vector<const CPolygon*>& faces);
    // The shapes of an entity's wires (one IndexedLineSet per material) and its texts (one
    // Transform with a Text shape each), after its faces (CstImpStreamVrmlFlat.cpp).
    void writeFlatShapes(const CMesh& mesh);
    void writeWireShape(const CMesh& mesh, int materialIndex);
    void writeTextNode(const CTextBlock& text);
    std::vector<int> sortMeshesByLayer();
    LayerOrder sourceMeshesByLayer() const;
    const AppearanceText& appearanceText(const MaterialData& material);
    void defineMaterialName(int number);
    bool isMaterialDefined(int number) const;
    void forgetMaterialName(int number);
    void noteNodeName(std::string_view name);

    // The parts: the meshes captured, the settings of the file being written, the file itself.
    CstImpStreamVrmlCapture m_capture;
    std::unique_ptr<CMeshSource> m_meshSource; // makes the meshes in place of m_capture's; or null
    std::function<void(std::size_t)> m_writeProgress;
    Settings m_settings;
    Output m_output = Output::kFile;
    std::unique_ptr<CSceneSink> m_sink; // the open output, null when none is open
    // The plain file to compress in place when it is closed: set only when zlib cannot deflate
    // while writing.
    CFileSceneSink* m_plainFile = nullptr;
    std::string m_memoryOutput;
    unsigned long long m_outputBytes = 0;
    DWORD m_compressionError = 0;

    std::wstring m_modelName;
    AcGeMatrix3d m_geometryTransform;
    // The numbers N of the names MaterialN written in the current file, in order, and per number
    // whether it is among them; the names themselves are made only when asked for.
    std::vector<int> m_definedMaterials;
    std::vector<bool> m_isMaterialDefined;
    mutable std::vector<std::wstring> m_definedMaterialNames;

    WrittenCounts m_written;
    // Scratch of the node functions, kept from mesh to mesh.
    CVrmlIndexedSetWriter m_faceSet;
    CVrmlIndexedSetWriter m_lineSet;
    CVrmlTextWriter m_textWriter;
    std::vector<const CPolygon*> m_shapeFaces;
    std::string m_identifier; // the DEF name being written
    std::vector<AppearanceText> m_appearanceTexts;
    // A formatter of the pipeline writes the appearances planned for it, in order, instead of
    // deciding them itself; null otherwise.
    const ShapePlan* m_plannedShape = nullptr;
    // The pipeline's plan: whether a layer node is open, and the rank of its layer.
    bool m_layerOpen = false;
    int m_layerRank = 0;
    std::size_t m_nextAppearanceText = 0; // the entry the next new material replaces
};
