#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfBlockCycles.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfReadContext.h"

class AcDbBlockTableRecord;
class AcDbEntity;

// Moves a read plan into an empty database (made without defaults), in the order the database
// needs: the handle seed above every handle of the file, the tables, their records, the block
// table records with the origins of their definitions, what every drawing has and the file lacks,
// then the entities, each in the block table record its group 330 names or else where it stands
// in the file. What is missing is made and reported: a layer an entity names and the file does
// not define, a block record a definition lacks. Handles used twice, references to undefined
// blocks and blocks that contain themselves are reported. The database's change journal is empty
// afterwards: nothing loaded counts as changed.
//
// Records of objects that came from the file are noted in `source` (may be null) for the writer.
class DxfDatabaseLoader
{
  public:
    DxfDatabaseLoader(DxfReadContext& context, DxfLoadPlan& plan, AcDbDatabase& db,
                      DxfDrawingSource* source);

    void load();

  private:
    // Names compare without regard to case: the key is the folded name.
    using NameMap = std::unordered_map<std::wstring, AcDbObjectId>;

    void setHandseed();
    // Makes the database's entries for the handles of the file's objects ahead of loading them,
    // so that no object made before takes one.
    void reserveFileHandles();
    void loadTables();
    void addMissingTables();
    void loadRecords();
    void loadBlocks();
    void indexBlocks();
    void loadEntities();
    AcDbObjectId ownerOf(const DxfPendingEntity& entry);
    AcDbObjectId resolveOwner(std::uint64_t handle, int container);
    void checkLayer(const AcDbEntity& entity, DxfPosition where);
    void resolveInsert(DxfPendingEntity& entry);
    void checkBlockCycles();
    void applyHeader();
    bool loadObject(DxfPendingObject& pending, AcDbObjectId owner, AcDbObjectId& id);
    AcDbObjectId tableOf(DxfTableKind kind) const;

    DxfReadContext& m_context;
    DxfLoadPlan& m_plan;
    AcDbDatabase& m_db;
    DxfDrawingSource* m_source;
    // The file has no handles: unnamed objects are numbered from 1 in file order (setHandseed).
    bool m_numbersInFileOrder = false;

    std::vector<AcDbObjectId> m_blockIds; // per block definition of the plan
    NameMap m_blocksByName;
    std::unordered_set<std::wstring> m_layers; // folded
    struct SpellingHash
    {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view name) const
        {
            return std::hash<std::wstring_view>()(name);
        }
    };
    std::unordered_set<std::wstring, SpellingHash, std::equal_to<>> m_layerSpellings;
    struct InsertAnswer
    {
        std::wstring name;
        AcDbObjectId id;
    } m_lastInsert;
    struct OwnerAnswer
    {
        std::uint64_t handle = 0;
        int container = 0;
        AcDbObjectId id;
    } m_lastOwner;
    // Block references by the block record that holds them, for the cycle check.
    std::vector<DxfBlockReferenceEdge> m_references;
    std::size_t m_strayOwners = 0;
    DxfPosition m_firstStrayOwner;
};
