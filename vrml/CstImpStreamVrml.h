#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/db/resbuf.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"
#include "host/gi/AcGiTypes.h"
#include "host/rx/AcArray.h"
#include "host/rx/Adesk.h"
#include "vrml/CVrmlTextOutput.h"
#include "model/MaterialData.h"
#include "vrml/TextBuffer.h"
#include "vrml/Viewpoint.h"

class AcDbDatabase;
class AcDbEntity;
class AcRxClass;
class CMesh;
class CPolygon;

// The scene writer: collects the meshes of one export (one per entity of the current space) and
// writes them as one VRML 2.0 file: header, viewpoints and background as the settings ask, a root
// Transform named after the model, one Transform per layer (meshes sorted by layer name without
// regard to case), one Transform per entity with one Shape per material, wrapped in an Anchor
// when the entity has a hyperlink.
//
// Filling (capture): beginEntity starts a mesh; addMesh/addShell add faces to the newest mesh with
// the material on top of the material stack and the colour on top of the colour stack.
// Writing: write(fileName). The writer owns its meshes; they stay until it is destroyed, so write
// may be called again for another file.
//
// Files are written beside the target under a temporary name and renamed into place when closed
// without error: a failed export never leaves a half-written file where the user's file was (an
// existing file keeps its former content). When only the compression fails, the complete plain
// text is kept (write still reports the failure).
//
// Empty names never reach a DEF line: an entity, layer or model name that cleans to nothing is
// written as kEmptyEntityName, kEmptyLayerName or kEmptyModelName. Numbers a VRML file cannot hold
// (not finite, beyond the float range) are written as 0 and counted (unwritableValueCount); a file
// with such values ends with a comment saying how many.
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
    struct AnchorInfo
    {
        std::wstring url;
        std::wstring description;
    };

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
    // Destroys the meshes, then closes a file still open (compressing it when the settings ask).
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
    // The Background node of the settings skyColor and groundColor, at depth().
    virtual void writeBackground();
    // The viewpoint of the current viewport, named "Default".
    virtual void writeDefaultViewpoint();
    // The four header lines: format line, producer, version, date (sceneTime()).
    virtual void writeHeader();
    // The appearance field of a Shape, one level below depth(): a full Appearance block (with DEF
    // when reuseMaterial is on) or "appearance USE" for a material defined earlier in this file.
    // Nothing for a record the material table does not hold. Leaves depth() unchanged.
    virtual void writeAppearance(const MaterialData& material);
    // The entity node of a mesh at depth(), with one Shape per material; nothing for null or a
    // mesh without faces. Leaves depth() unchanged.
    virtual void writeMesh(CMesh* mesh);
    // Nothing in this class.
    virtual void writeStandardViewpoints();
    // Buffers the text's UTF-8 for the open file (nothing without one). Failures of the deferred
    // writes are recorded as writeText records them, by the flush that meets them. Final: the
    // writer's own node text goes into the same buffer without passing through it.
    void writeText(const wchar_t* text) final;
    // One Viewpoint node named `name` (cleaned) at depth(); `description` may be null.
    virtual void writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name, const wchar_t* description);
    // One viewpoint per view of the drawing's view table.
    virtual void writeViews();

    // Fills `viewpoint` from the current viewport; false (viewpoint unchanged) when there is none.
    bool getCurrentViewpoint(Viewpoint& viewpoint);
    // The camera at `eye` looking at `target` with `up` as the upward direction.
    static void computeViewpoint(const AcGePoint3d& eye, const AcGePoint3d& target, const AcGeVector3d& up,
                                 Viewpoint& viewpoint);

    // The model name, before cleaning; null counts as empty.
    void setModelName(const wchar_t* name);
    const std::wstring& modelName() const { return m_modelName; }
    // The database bound at construction.
    AcDbDatabase* database() const { return m_database; }

    int meshCount() const { return m_meshes.length(); }
    // The mesh at `index`, null outside 0..meshCount()-1.
    CMesh* meshAt(int index) const;
    // The newest mesh, which receives the faces; null before the first.
    CMesh* currentMesh() const;
    // The hyperlink recorded for `mesh`, or null.
    const AnchorInfo* anchorOf(const CMesh* mesh) const;
    // Appends a mesh filled elsewhere; the writer owns it from then on (null is ignored). It
    // becomes the current mesh.
    void adoptMesh(CMesh* mesh);
    // Records (replaces) the hyperlink written for `mesh`, which should be one of the writer's.
    void setAnchor(const CMesh* mesh, const AnchorInfo& info) { m_anchors[mesh] = info; }

    // Current nesting level of the text.
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    // Ends a grouping node whose DEF line is at level depth()-2 and "children [" at depth()-1:
    // "]" one level up, "}" two levels up; depth() ends two lower.
    void closeGroup();

    // Creates the file (beside it, under a temporary name) for reading and writing and makes it the
    // output. False, with the system error code recorded, when it cannot be created: a missing
    // folder, a folder of that name, a file that may not be written. A file already open is closed
    // first.
    bool openFile(const wchar_t* fileName);
    // Flushes, compresses when the setting compression asks for it (best for
    // kGzipBestCompression), closes and renames the file into place (see the class comment).
    // Failures are recorded. Always empties the list of defined material names.
    void closeFile();
    // Hands the open file to the compressor; false (the code kept for closeFile) when it fails.
    bool compressFile(HANDLE file, bool best);
    // True while a file is open.
    bool isOutputOpen() const { return isFileOpen(); }

    // Values written as 0 because a VRML file cannot hold them, since the last write() began.
    unsigned long unwritableValueCount() const { return m_unwritableValues; }

    // The stacks that make each face's material: the material of the entity being streamed and
    // the colour (host colour index) of the geometry being handed over.
    void pushMaterial(const MaterialData& material);
    // Removes the top record; nothing when the stack is empty.
    void popMaterial();
    // Copies the top record into `out`; leaves `out` unchanged when the stack is empty.
    void topMaterial(MaterialData& out) const;
    void pushColor(int colorIndex);
    // Removes the top entry; nothing when the stack is empty.
    void popColor();
    // The top entry; kNoColor when the stack is empty.
    int topColor() const;
    static constexpr int kNoColor = 256;

    // The entity's first hyperlink. False when the entity has none or it cannot be queried;
    // true otherwise (`info` stays as given when the entity's collection turns out empty).
    bool readHyperlink(AcDbEntity* entity, AnchorInfo& info);
    // The scene name of an entity from the settings (not yet cleaned).
    static std::wstring sceneName(AcDbEntity* entity);

protected:
    // The faces of `mesh` grouped by material, one list per entry of mesh.materials, in that
    // order; within a list in polygon order.
    static std::vector<std::vector<const CPolygon*>> facesByMaterial(const CMesh& mesh);
    // The geometry fields of one IndexedFaceSet with the given faces of `mesh`, the first line at
    // `level`: "coord Coordinate {" with the points the faces use (in order of first use), then
    // "coordIndex [" with each face's positions in that point list. Linear in the corners.
    void writeFaceSetGeometry(const CMesh& mesh, const std::vector<const CPolygon*>& faces, int level);
    // The names written by writeAppearance in the current file, in order.
    const std::vector<std::wstring>& definedMaterials() const;
    // A DEF name of another node equal to a material's name takes that name from the material,
    // so that a later shape defines the appearance again instead of using the other node.
    void noteNodeName(const std::wstring& name);
    // The text of a value for a VRML field: 0 (and counted) when a file cannot hold it.
    std::wstring numberText(double value);
    // A number for a field whose range is 0 to 1: clamped into it.
    std::wstring unitNumberText(double value);
    // For a derived write(): starts unwritableValueCount() afresh for the file it begins.
    void resetUnwritableValueCount() { m_unwritableValues = 0; }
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

    void writeRootAndLayers();
    void openLayerNode(const std::wstring& layer, int level);
    void writeShape(const CMesh& mesh, int materialIndex, const std::vector<const CPolygon*>& faces, int level);
    std::vector<int> sortMeshesByLayer();
    MaterialData faceMaterial() const;
    void addFace(const AcArray<AcGePoint3d>& corners, const MaterialData& material);
    const AppearanceText& appearanceText(const MaterialData& material);
    void defineMaterialName(int number);
    bool isMaterialDefined(int number) const;
    void forgetMaterialName(int number);
    void noteNodeName(std::string_view name);
    void appendNumberText(std::string& text, double value);
    void appendUnitNumberText(std::string& text, double value);
    char* writePointText(char* out, const AcGePoint3d& point, bool flipYZ, int decimalPlaces);
    // The text of a writable coordinate, from the texts kept of recent ones when it is there.
    // `out` has room for kMaxFixedLength bytes.
    char* writeCoordinate(char* out, double value, int decimalPlaces);
    void flushOutput();
    void discardFile();
    bool plainTextIntact() const;

    // The writer's own node text, ASCII or UTF-8 already, straight into the output buffer at the
    // indentation of the settings last taken: the bytes line() would write for it. Nothing
    // without an open file. Inline, so that the copies of the literals have their sizes known.
    void put(int level, std::string_view text)
    {
        if (char* out = beginLine(level, text.size()))
            endLine(copyText(out, text));
    }
    void put(int level, std::string_view first, std::string_view second, std::string_view third)
    {
        if (char* out = beginLine(level, first.size() + second.size() + third.size()))
            endLine(copyText(copyText(copyText(out, first), second), third));
    }
    static char* copyText(char* out, std::string_view text)
    {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    // A line written in place: the indentation of `level` and room for `bytes` more after it;
    // null without an open file. endLine() takes the end of what was written.
    char* beginLine(int level, std::size_t bytes)
    {
        if (!isFileOpen())
            return nullptr;
        const std::size_t indent = level > 0 ? static_cast<std::size_t>(level) * m_indentWidth : 0;
        // The indentation goes in eight bytes at a time (the few bytes beyond it are overwritten
        // by the line): a call of the library's fill for each line would cost more.
        char* out = m_pending.room(indent + bytes + 8);
        const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(m_indentCharacter);
        for (std::size_t i = 0; i < indent; i += 8)
            std::memcpy(out + i, &pattern, 8);
        return out + indent;
    }
    void endLine(const char* end)
    {
        m_pending.commit(end);
        if (m_pending.size() >= kFlushThreshold)
            flushOutput();
    }
    // Reads indentType and indentSize for put(); each writing operation that uses put() takes
    // them when it begins.
    void takeIndentSettings();

    static constexpr std::size_t kFlushThreshold = 64 * 1024; // bytes handed to the system at once

    std::unordered_map<const CMesh*, AnchorInfo> m_anchors;
    AcArray<CMesh*> m_meshes{0, 8};
    AcArray<MaterialData> m_materialStack{0, 8};
    AcArray<int> m_colorStack{0, 8};
    AcDbDatabase* m_database = nullptr;
    int m_depth = 0;
    std::wstring m_modelName;
    // The numbers N of the names MaterialN written in the current file, in order, and per number
    // whether it is among them; the names themselves are made only when asked for.
    std::vector<int> m_definedMaterials;
    std::vector<bool> m_isMaterialDefined;
    mutable std::vector<std::wstring> m_definedMaterialNames;

    // The open output: its handle, the names of the target and of the file being written, the
    // bytes not yet written, and what happened to this file.
    HANDLE m_outputHandle = INVALID_HANDLE_VALUE;
    std::wstring m_fileName;
    std::wstring m_targetPath;
    std::wstring m_workPath;
    TextBuffer m_pending;
    unsigned long long m_bytesWritten = 0;
    bool m_writeFailed = false;
    DWORD m_compressionError = 0;

    unsigned long m_unwritableValues = 0;
    char m_indentCharacter = ' ';
    std::size_t m_indentWidth = 0;   // characters per level; 0 for none
    std::vector<int> m_pointPosition; // per mesh vertex: its place in the current shape's points
    std::vector<int> m_shapePoints;   // the mesh vertices of the current shape, in order
    std::vector<const CPolygon*> m_shapeFaces;
    std::string m_identifier;         // the DEF name being written
    std::vector<AppearanceText> m_appearanceTexts;
    struct CoordinateText
    {
        std::uint64_t bits = 0;
        int decimalPlaces = 0;
        unsigned char length = 0; // 0: empty
        char text[24];
    };
    static constexpr std::size_t kCoordinateTexts = 512; // a power of two
    std::vector<CoordinateText> m_coordinateTexts = std::vector<CoordinateText>(kCoordinateTexts);
    AcArray<AcGePoint3d> m_corners{0, 8}; // the face being captured
    std::size_t m_nextAppearanceText = 0; // the entry the next new material replaces
};
