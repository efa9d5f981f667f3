/*
 * Moves a parsed drawing, held as a plan of pending objects, into the database, and reports what
 * doesn't fit together as issues with a place in the file. The work runs in one fixed sequence
 * from load(): handle numbering, tables, records, block definitions, name indexes, entities, cycle
 * check, header values. Each pending object goes through loadObject(), which hands ownership to
 * the database or destroys the object. The stages share lookup state: block ids by definition
 * index, block ids by folded name, known layers, and the last owner and block resolved. The plan
 * is used up on the way, as tables, records and entities are removed once placed.
 */
#include "host/dxf/DxfDatabaseLoader.h"

#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"
#include "host/dxf/DxfTagWriter.h"
#include "host/win/QuotedText.h"
#include "host/win/WideText.h"

namespace
{
std::string hex(std::uint64_t value)
{
    return DxfTagWriter::hex(value);
}

// Names compare without regard to case: maps of names are keyed by the folded name.
std::wstring foldedName(std::wstring_view name)
{
    std::wstring out(name);
    for (wchar_t& c : out)
        c = acdbFoldCase(c);
    return out;
}

// Used for the wording of warnings. The last kind leaves the switch by break and not by a return,
// so that every path reaches a return statement.
const char* tableName(DxfTableKind kind)
{
    switch (kind)
    {
    case DxfTableKind::kBlockRecord:
        return "BLOCK_RECORD";
    case DxfTableKind::kLayer:
        return "LAYER";
    case DxfTableKind::kView:
        return "VIEW";
    case DxfTableKind::kViewport:
        return "VPORT";
    case DxfTableKind::kRegApp:
        break;
    }
    return "APPID";
}

// Release 12 files saved by later programs name the two spaces' blocks so.
std::wstring spaceName(const std::wstring& blockName)
{
    if (acdbNamesEqual(blockName, L"$MODEL_SPACE"))
        return L"*Model_Space";
    if (acdbNamesEqual(blockName, L"$PAPER_SPACE"))
        return L"*Paper_Space";
    return blockName;
}

// The block table records to load: those of the file's BLOCK_RECORD table and those made for
// definitions that lack one, found by handle or by name (without regard to case).
class BlockRecords
{
  public:
    BlockRecords(std::vector<DxfPendingRecord>& fileRecords, std::size_t definitions)
    {
        m_made.reserve(definitions);
        for (DxfPendingRecord& record : fileRecords)
            if (record.kind == DxfTableKind::kBlockRecord && record.pending.object)
                add(record);
    }

    // The handle is tried first, as it survives a definition and its record being spelled
    // differently. A handle of 0 means none was given and goes straight to the name. A handle that
    // matches no record also falls back to the name. Returns null when neither matches.
    DxfPendingRecord* find(std::uint64_t handle, const std::wstring& name) const
    {
        if (const auto found = m_byHandle.find(handle); handle != 0 && found != m_byHandle.end())
            return found->second;
        const auto named = m_byName.find(foldedName(name));
        return named == m_byName.end() ? nullptr : named->second;
    }

    // False when a definition claimed the record before.
    bool claim(DxfPendingRecord* record) { return m_claimed.insert(record).second; }

    // Call at most once per definition: the room reserved in the constructor covers just that
    // many, and the list and both maps keep pointers to the elements.
    DxfPendingRecord& make(const std::wstring& name, DxfPosition where)
    {
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(name.c_str());
        DxfPendingRecord& record = m_made.emplace_back();
        record.kind = DxfTableKind::kBlockRecord;
        record.pending.object = std::move(block);
        record.pending.position = where;
        add(record);
        // Claimed at once, so that a later definition of the same name finds this record already
        // taken and is reported as merged.
        claim(&record);
        return record;
    }

    const std::vector<DxfPendingRecord*>& all() const { return m_all; }

  private:
    void add(DxfPendingRecord& record)
    {
        // The cast relies on callers passing only block records that hold an object; the
        // constructor filters for both.
        const auto* block = static_cast<const AcDbBlockTableRecord*>(record.pending.object.get());
        if (record.pending.handle != 0)
            m_byHandle.emplace(record.pending.handle, &record);
        // emplace keeps the first entry for a name. A second record of the same name can be found
        // only by its handle, but it still stands in the full list and so is still loaded.
        m_byName.emplace(foldedName(block->name()), &record);
        m_all.push_back(&record);
    }

    // Reserved for one per definition, so that records made stay where they are.
    std::vector<DxfPendingRecord> m_made;
    // In order of arrival: the file's records first, then those made for definitions. loadBlocks()
    // loads them in this order.
    std::vector<DxfPendingRecord*> m_all;
    std::unordered_map<std::uint64_t, DxfPendingRecord*> m_byHandle;
    std::unordered_map<std::wstring, DxfPendingRecord*> m_byName;
    std::unordered_set<const DxfPendingRecord*> m_claimed;
};
} // namespace

DxfDatabaseLoader::DxfDatabaseLoader(DxfReadContext& context, DxfLoadPlan& plan, AcDbDatabase& db,
                                     DxfDrawingSource* source)
    : m_context(context), m_plan(plan), m_db(db), m_source(source)
{
}

// The order matters. Tables must exist before records, because records take their table as owner.
// Blocks must be loaded before entities, which are owned by them and refer to them. The defaults
// are added before indexing so that the indexes include them, and cycles can be searched only when
// loadEntities() has collected the references.
void DxfDatabaseLoader::load()
{
    setHandseed();
    loadTables();
    addMissingTables();
    loadRecords();
    loadBlocks();
    // The standard records a drawing needs and the file may lack ("*Model_Space", layer "0").
    m_db.addMissingDefaults();
    indexBlocks();
    loadEntities();
    checkBlockCycles();
    applyHeader();
    // Numbering from 1 can end below handles that some records carry. If the largest handle in the
    // file is 0x50 and the seed has reached 0x31, the seed becomes 0x51, so that new objects are
    // numbered above everything in the file.
    if (m_numbersInFileOrder && m_db.handseed().value() <= m_plan.maxHandle)
        m_db.setNextLoadedHandle(AcDbHandle(m_plan.maxHandle + 1));
    // Done after the last step that writes to the database, so the journal does not start out
    // holding the load itself.
    m_db.clearChangeJournal();
    if (m_source != nullptr)
        m_source->sortRecords();
}

// Chooses the first handle for objects that bring none. With a largest handle of 0x2F, a header
// seed of 0x40 is used as it is; a seed of 0x20 is replaced by 0x30 with a warning; a missing seed
// (0) gives 0x30 without one.
void DxfDatabaseLoader::setHandseed()
{
    const DxfHeaderValues& header = m_plan.header;
    m_numbersInFileOrder = m_plan.declaresNoHandles();
    if (m_numbersInFileOrder)
    {
        // Numbered from 1 in file order, as when the file was first read; the records this host
        // added on saving carry handles above all of those, and the numbering skips them.
        m_db.setHandseed(AcDbHandle(1));
        reserveFileHandles();
        return;
    }
    // Unsigned arithmetic: the sum wraps to 0 when the largest possible handle is in use, which
    // the test for 0 below relies on.
    std::uint64_t seed = m_plan.maxHandle + 1;
    if (header.handseed > m_plan.maxHandle)
        seed = header.handseed;
    else if (seed == 0)
    {
        // The file uses the largest handle there is, so no seed lies above its handles: objects
        // made while reading and later take free numbers from the file's seed on (or from the
        // bottom), and the database skips the handles the file's objects are to have.
        seed = header.handseed != 0 ? header.handseed : 1;
        reserveFileHandles();
    }
    else if (header.handseed != 0)
        m_context.issues().warning(header.handseedPosition,
                                   "$HANDSEED " + hex(header.handseed) +
                                       " is not above the file's largest handle " +
                                       hex(m_plan.maxHandle) + "; " + hex(seed) + " used");
    m_db.setHandseed(AcDbHandle(seed));
}

// Asks the database to create an id for each handle in the plan before any object is loaded. The
// ids themselves are not needed here; loadObject() later passes the same handles with the objects.
void DxfDatabaseLoader::reserveFileHandles()
{
    const auto reserve = [this](const DxfPendingObject& pending)
    {
        AcDbObjectId unused;
        if (pending.handle != 0)
            m_db.getAcDbObjectId(unused, true, AcDbHandle(pending.handle));
    };
    for (const DxfPendingTable& table : m_plan.tables)
        reserve(table.pending);
    for (const DxfPendingRecord& record : m_plan.records)
        reserve(record.pending);
    for (const DxfPendingEntity& entity : m_plan.entities)
        reserve(entity.pending);
}

// Takes the object out of `pending` in either case: on success the database owns it and `id` names
// it, on failure it is destroyed and an error is reported. Callers must not use the object after a
// false return. A handle of 0 lets the database choose one.
bool DxfDatabaseLoader::loadObject(DxfPendingObject& pending, AcDbObjectId owner, AcDbObjectId& id)
{
    const std::uint64_t handle = pending.handle;
    // In a file without handles a record that names one does not move the numbering of the rest.
    const AcDbHandle nextUnnamed = m_db.handseed();
    const bool keepNumbering = handle != 0 && m_numbersInFileOrder;
    // Only a raw pointer is passed, and `pending` remains the owner until the status is known.
    // That is what makes the second attempt below possible with the same object.
    Acad::ErrorStatus status =
        m_db.loadAcDbObject(id, pending.object.get(), AcDbHandle(handle), owner);
    // If the next number is 5 and a record carrying handle 0x80 pushes the seed past that, the
    // seed is put back to 5, so the following unnamed object still gets its number by file order.
    if (keepNumbering && m_db.handseed().value() > nextUnnamed.value())
        m_db.setNextLoadedHandle(nextUnnamed);
    // The first object to use a handle keeps it; the later one is loaded again with a null handle.
    // Without a handle of its own there would be nothing to change for a second attempt.
    if (status == Acad::eDuplicateKey && handle != 0)
    {
        m_context.issues().warning(pending.position,
                                   "handle " + hex(handle) + " is used twice; a new one is used");
        status = m_db.loadAcDbObject(id, pending.object.get(), AcDbHandle(), owner);
    }
    if (status != Acad::eOk)
    {
        m_context.issues().error(pending.position, "the object could not be loaded (status " +
                                                       std::to_string(static_cast<int>(status)) +
                                                       ")");
        pending.object.reset();
        return false;
    }
    pending.object.release();
    // Objects that were made here rather than read have no record in the file, and there may be no
    // source to tell.
    if (m_source != nullptr && pending.recordBegin != kDxfNoRecord)
        m_source->noteRecord(id, pending.recordBegin);
    return true;
}

// The result is null until the table has been loaded. loadTables() and addMissingTables() use this
// to tell whether a kind is still to come.
AcDbObjectId DxfDatabaseLoader::tableOf(DxfTableKind kind) const
{
    switch (kind)
    {
    case DxfTableKind::kBlockRecord:
        return m_db.blockTableId();
    case DxfTableKind::kLayer:
        return m_db.layerTableId();
    case DxfTableKind::kView:
        return m_db.viewTableId();
    case DxfTableKind::kViewport:
        return m_db.viewportTableId();
    case DxfTableKind::kRegApp:
        break;
    }
    return m_db.regAppTableId();
}

// The first table of each kind wins. Records refer to their table by kind and not by handle, which
// is why those of a second table end up in the first.
void DxfDatabaseLoader::loadTables()
{
    for (DxfPendingTable& table : m_plan.tables)
    {
        if (!tableOf(table.kind).isNull())
        {
            m_context.issues().warning(table.pending.position,
                                       std::string("a second ") + tableName(table.kind) +
                                           " table; its records join the first");
            continue;
        }
        AcDbObjectId id;
        loadObject(table.pending, AcDbObjectId::kNull, id);
    }
    // Also destroys the objects of the second tables, which were never handed over.
    m_plan.tables.clear();
}

void DxfDatabaseLoader::addMissingTables()
{
    // Owns `table` from the call on: it is deleted when the kind is already there or when loading
    // fails, and otherwise belongs to the database.
    const auto add = [this](DxfTableKind kind, AcDbObject* table)
    {
        if (!tableOf(kind).isNull())
        {
            delete table;
            return;
        }
        AcDbObjectId id;
        if (m_db.loadAcDbObject(id, table, AcDbHandle(), AcDbObjectId::kNull) != Acad::eOk)
            delete table;
    };
    add(DxfTableKind::kBlockRecord, new AcDbBlockTable);
    add(DxfTableKind::kLayer, new AcDbLayerTable);
    add(DxfTableKind::kView, new AcDbViewTable);
    add(DxfTableKind::kViewport, new AcDbViewportTable);
    add(DxfTableKind::kRegApp, new AcDbRegAppTable);
}

// Block records are left for loadBlocks(), since each must first be matched with its definition
// and given an origin.
void DxfDatabaseLoader::loadRecords()
{
    for (DxfPendingRecord& record : m_plan.records)
    {
        if (record.kind == DxfTableKind::kBlockRecord)
            continue;
        const auto* named = static_cast<const AcDbSymbolTableRecord*>(record.pending.object.get());
        // Only the warning depends on this: a layer defined twice is still passed to loadObject().
        // The names gathered here also tell checkLayer() which layers need not be created.
        if (record.kind == DxfTableKind::kLayer &&
            !m_layers.insert(foldedName(named->name())).second)
            m_context.issues().warning(record.pending.position,
                                       "layer " + quotedText(named->name()) + " is defined twice");
        AcDbObjectId id;
        loadObject(record.pending, tableOf(record.kind), id);
    }
}

// Each definition finds its record by the handle its group 330 names, else by name; a definition
// without a record (every release 12 file) gets a new one.
void DxfDatabaseLoader::loadBlocks()
{
    // Holds pointers into the plan's records, so that vector must not grow or be cleared until the
    // loading below is finished.
    BlockRecords records(m_plan.records, m_plan.blocks.size());
    std::vector<DxfPendingRecord*> recordOfBlock;
    for (std::size_t b = 0; b < m_plan.blocks.size(); ++b)
    {
        const DxfPendingBlock& block = m_plan.blocks[b];
        std::wstring name = spaceName(block.name);
        DxfPendingRecord* record = records.find(block.recordHandle, name);
        // A repeated definition shares the record of the first, and its entities land in the same
        // block.
        if (record != nullptr && !records.claim(record))
            m_context.issues().warning(block.position,
                                       "block " + quotedText(name) + " is defined twice; merged");
        if (record == nullptr)
        {
            if (name.empty())
            {
                // The number is the definition's index counted from 0: a nameless third definition
                // is called *U2.
                name = L"*U" + std::to_wstring(b);
                m_context.issues().error(block.position,
                                         "BLOCK without a name; called " + quotedText(name));
            }
            record = &records.make(name, block.position);
        }
        // For merged definitions the origin of the last one stands.
        static_cast<AcDbBlockTableRecord*>(record->pending.object.get())->setOrigin(block.origin);
        recordOfBlock.push_back(record);
    }
    std::unordered_map<const DxfPendingRecord*, AcDbObjectId> ids;
    // Loading waits until all definitions are matched, so that origins are set beforehand and a
    // record shared by two definitions is loaded once. Records that no definition claimed are
    // loaded too.
    for (DxfPendingRecord* record : records.all())
    {
        AcDbObjectId id;
        if (loadObject(record->pending, m_db.blockTableId(), id))
            ids[record] = id;
    }
    // One entry per definition, in the order of the plan, because an entity's container number
    // indexes this list. A block that failed to load keeps its place with a null id; leaving it
    // out would shift all later ones.
    m_blockIds.clear();
    for (const DxfPendingRecord* record : recordOfBlock)
    {
        const auto found = ids.find(record);
        m_blockIds.push_back(found == ids.end() ? AcDbObjectId::kNull : found->second);
    }
    // The pointers collected above are stale from here on; only the ids remain in use.
    m_plan.records.clear();
}

// Reads names back from the database rather than from the plan, so that default records are found
// as well. Where two blocks share a folded name, the first id is kept.
void DxfDatabaseLoader::indexBlocks()
{
    AcDbBlockTable* table = nullptr;
    if (m_db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    for (AcDbObjectId id : table->recordIds())
        if (const auto* record = AcDbSymbolTableRecord::cast(m_db.residentObject(id)))
            m_blocksByName.emplace(foldedName(record->name()), id);
    table->close();
    // Adds default layers to those read from the file; without this an entity on a default layer
    // would be reported as using an undefined one.
    if (AcDbLayerTable* layers = nullptr; m_db.getLayerTable(layers, AcDb::kForRead) == Acad::eOk)
    {
        for (AcDbObjectId id : layers->recordIds())
            if (const auto* record = AcDbSymbolTableRecord::cast(m_db.residentObject(id)))
                m_layers.insert(foldedName(record->name()));
        layers->close();
    }
}

// Group 330 names the owner. An entity of the ENTITIES section belongs to a space all the same:
// an owner there that is no space (a writer's anonymous block standing for model space) gives
// way to the space that group 67 names.
AcDbObjectId DxfDatabaseLoader::ownerOf(const DxfPendingEntity& entry)
{
    const int container = entry.container.index;
    if (entry.pending.owner != 0)
    {
        // Most entities in a row have the same owner: its answer is kept.
        if (entry.pending.owner != m_lastOwner.handle || container != m_lastOwner.container)
            m_lastOwner = {entry.pending.owner, container,
                           resolveOwner(entry.pending.owner, container)};
        // A null answer is remembered like any other, so a run of entities with the same bad owner
        // costs one lookup, though each still counts as a stray.
        if (!m_lastOwner.id.isNull())
            return m_lastOwner.id;
        // Strays are only counted, with the place of the first; loadEntities() turns them into a
        // single warning.
        if (m_strayOwners++ == 0)
            m_firstStrayOwner = entry.pending.position;
    }
    switch (container)
    {
    case DxfContainer::kModelSpace:
        return m_db.modelSpaceId();
    case DxfContainer::kPaperSpace:
        return m_db.paperSpaceId();
    default:
        // Containers other than the two spaces are indexes of block definitions.
        return m_blockIds[static_cast<std::size_t>(container)];
    }
}

// Inside a block definition (container 0 or above) any block is accepted as owner; in the ENTITIES
// section only a layout block is. Null means that the caller should go by the container. The
// lookup does not create an id for an unknown handle.
AcDbObjectId DxfDatabaseLoader::resolveOwner(std::uint64_t handle, int container)
{
    AcDbObjectId id;
    if (m_db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
        return AcDbObjectId::kNull;
    const auto* block = AcDbBlockTableRecord::cast(m_db.residentObject(id));
    return block != nullptr && (container >= 0 || block->isLayout()) ? id : AcDbObjectId::kNull;
}

// Works with two sets, one of spellings already seen and one of folded names. If "Walls" is
// undefined it is reported and created; a later "WALLS" is a new spelling but folds to a known
// name, so it passes silently.
void DxfDatabaseLoader::checkLayer(const AcDbEntity& entity, DxfPosition where)
{
    // Names as the entities spell them are looked up first: folding every name would cost more
    // than the rest of placing the entity.
    const std::wstring_view name = entity.layer();
    if (m_layerSpellings.count(name) != 0)
        return;
    m_layerSpellings.emplace(name);
    if (!m_layers.insert(foldedName(name)).second)
        return;
    m_context.issues().warning(where, "layer " + quotedText(name) + " is not defined; created");
    DxfPendingObject layer;
    auto record = std::make_unique<AcDbLayerTableRecord>();
    record->setName(std::wstring(name).c_str());
    layer.object = std::move(record);
    layer.position = where;
    AcDbObjectId id;
    loadObject(layer, m_db.layerTableId(), id);
}

// Call only for an entry with an insert name, as that is an index into the plan's names and also
// vouches for the cast. An unknown block leaves the reference without one; the entity is still
// loaded.
void DxfDatabaseLoader::resolveInsert(DxfPendingEntity& entry)
{
    auto* reference = static_cast<AcDbBlockReference*>(entry.pending.object.get());
    const std::wstring& name = m_plan.insertNames[static_cast<std::size_t>(entry.insertName)];
    // References of one block tend to come in runs: the last answer is kept.
    if (name != m_lastInsert.name)
    {
        const auto found = m_blocksByName.find(foldedName(name));
        m_lastInsert = {name, found == m_blocksByName.end() ? AcDbObjectId::kNull : found->second};
    }
    if (m_lastInsert.id.isNull())
    {
        m_context.issues().error(entry.pending.position,
                                 "INSERT of block " + quotedText(name) +
                                     ", which the drawing does not define; it shows nothing");
        return;
    }
    reference->setBlockTableRecord(m_lastInsert.id);
}

void DxfDatabaseLoader::loadEntities()
{
    m_db.reserveObjects(m_plan.entities.size());
    // Entries are dropped one by one, so the plan shrinks while the database grows.
    for (; !m_plan.entities.empty(); m_plan.entities.pop_front())
    {
        DxfPendingEntity& entry = m_plan.entities.front();
        if (!entry.pending.object)
            continue;
        const AcDbObjectId owner = ownerOf(entry);
        auto* entity = static_cast<AcDbEntity*>(entry.pending.object.get());
        // Must come before loadObject(), which gives up the entity. A missing layer thereby also
        // exists before the first entity that uses it.
        checkLayer(*entity, entry.pending.position);
        if (entry.insertName >= 0)
            resolveInsert(entry);
        // Read now because the entity is destroyed if loading fails. It is null for entities that
        // are no INSERT and for an INSERT of an unknown block, and neither adds an edge to the
        // graph of references.
        const AcDbObjectId block =
            entry.insertName >= 0
                ? static_cast<const AcDbBlockReference*>(entity)->blockTableRecord()
                : AcDbObjectId::kNull;
        AcDbObjectId id;
        if (loadObject(entry.pending, owner, id) && !block.isNull())
            m_references.push_back({owner, block, entry.pending.position});
    }
    if (m_strayOwners > 0)
        m_context.issues().warning(m_firstStrayOwner,
                                   std::to_string(m_strayOwners) +
                                       (m_strayOwners == 1 ? " entity names" : " entities name") +
                                       " an owner that is no block (in ENTITIES: no "
                                       "space); placed where they stand in the file");
}

// Only reports: the references that close a cycle stay in the database, so code that follows block
// references must still guard against endless nesting.
void DxfDatabaseLoader::checkBlockCycles()
{
    for (const DxfBlockCycle& cycle : findDxfBlockCycles(m_db, m_references))
        m_context.issues().error(
            cycle.position,
            "block " + quotedText(cycle.block) + " contains itself" +
                (cycle.through.empty() ? std::string() : " through " + quotedText(cycle.through)) +
                ": a cycle of block references");
}

void DxfDatabaseLoader::applyHeader()
{
    const DxfHeaderValues& header = m_plan.header;
    m_db.setAcadVersion(utf8ToWide(header.acadVersion).c_str());
    m_db.setDwgCodePage(utf8ToWide(header.codePage).c_str());
    m_db.setTilemode(header.tilemode);
    // Extents missing from the header leave the database's own values untouched.
    if (header.extMin)
        m_db.setExtmin(*header.extMin);
    if (header.extMax)
        m_db.setExtmax(*header.extMax);
    // One of the three values is enough, and the others are filled in from the world system: an
    // origin of (10, 5, 0) alone gives world axes moved to that point.
    if (header.ucsOrigin || header.ucsXAxis || header.ucsYAxis)
        if (m_db.setUcs(header.ucsOrigin.value_or(AcGePoint3d::kOrigin),
                        header.ucsXAxis.value_or(AcGeVector3d::kXAxis),
                        header.ucsYAxis.value_or(AcGeVector3d::kYAxis)) != Acad::eOk)
            m_context.issues().warning(header.ucsPosition,
                                       "$UCSXDIR and $UCSYDIR are zero or parallel; the world "
                                       "coordinate system is used");
}
