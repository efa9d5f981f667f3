#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfDrawing.h"
#include "host/dxf/DxfEntityClassNames.h"

// Helpers shared by the tests of the drawing reader and writer.

// Drawings written the way release 12 writes them (no handles, no owners, no subclass markers)
// and the way release 2000 does (handles, owners, a BLOCK_RECORD table).
enum class DxfFlavour
{
    kR12,
    kR2000,
};

inline const char* dxfFlavourName(DxfFlavour flavour)
{
    return flavour == DxfFlavour::kR12 ? "R12" : "R2000";
}

// An entity record: `type`, then in the release 2000 flavour a handle (from 100 up), the owner
// (model space, 1F, unless told) and the marker of the entity's groups, then `groups`
// ("8\nWalls\n10\n1\n...").
inline std::string dxfEntity(DxfFlavour flavour, std::string_view type, std::string_view groups,
                             std::string_view owner = "1F")
{
    static int next = 0x100;
    std::string out = "0\n" + std::string(type) + "\n";
    if (flavour == DxfFlavour::kR2000)
    {
        char handle[16];
        std::snprintf(handle, sizeof handle, "%X", next++);
        out += "5\n" + std::string(handle) + "\n330\n" + std::string(owner) + "\n100\nAcDbEntity\n";
    }
    return out + std::string(groups);
}

// A whole drawing around `entities` (records as dxfEntity makes them) and `blocks` (BLOCK ...
// ENDBLK records). The release 2000 flavour has a header with $HANDSEED 10000, the tables LAYER
// ("0"), BLOCK_RECORD (the two spaces, and `blockRecords`) and APPID ("ACAD"), and the two spaces'
// block definitions.
inline std::string dxfDrawing(DxfFlavour flavour, std::string_view entities,
                              std::string_view blocks = {}, std::string_view blockRecords = {})
{
    if (flavour == DxfFlavour::kR12)
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
               "0\nSECTION\n2\nBLOCKS\n" +
               std::string(blocks) + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
               std::string(entities) + "0\nENDSEC\n0\nEOF\n";
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  "
           "3\nANSI_1252\n"
           "  9\n$HANDSEED\n  5\n10000\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n"
           "  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "  0\nLAYER\n  5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
           "  2\n0\n 70\n0\n 62\n7\n  6\nContinuous\n  0\nENDTAB\n"
           "  0\nTABLE\n  2\nAPPID\n  5\n9\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "  0\nAPPID\n  5\n12\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n"
           "  2\nACAD\n 70\n0\n  0\nENDTAB\n"
           "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n2\n"
           "  0\nBLOCK_RECORD\n  "
           "5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
           "  2\n*Model_Space\n"
           "  0\nBLOCK_RECORD\n  "
           "5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
           "  2\n*Paper_Space\n" +
           std::string(blockRecords) +
           "  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nBLOCKS\n"
           "  0\nBLOCK\n  5\n20\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n"
           "  2\n*Model_Space\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*Model_Space\n"
           "  0\nENDBLK\n  5\n21\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n"
           "  0\nBLOCK\n  5\n1C\n330\n1B\n100\nAcDbEntity\n 67\n1\n  8\n0\n100\nAcDbBlockBegin\n"
           "  2\n*Paper_Space\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*Paper_Space\n"
           "  0\nENDBLK\n  5\n1D\n330\n1B\n100\nAcDbEntity\n 67\n1\n  8\n0\n100\nAcDbBlockEnd\n" +
           std::string(blocks) + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           std::string(entities) + "  0\nENDSEC\n  0\nEOF\n";
}

// A block definition named `name` holding `entities`; in the release 2000 flavour its record in
// the BLOCK_RECORD table has handle `recordHandle` (dxfBlockRecord).
inline std::string dxfBlock(DxfFlavour flavour, std::string_view name,
                            std::string_view recordHandle, std::string_view entities)
{
    const std::string n(name);
    if (flavour == DxfFlavour::kR12)
        return "0\nBLOCK\n8\n0\n2\n" + n + "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" + n + "\n" +
               std::string(entities) + "0\nENDBLK\n8\n0\n";
    return "  0\nBLOCK\n  5\n" + std::string(recordHandle) + "0\n330\n" +
           std::string(recordHandle) + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n" + n +
           "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n" + n + "\n" + std::string(entities) +
           "  0\nENDBLK\n  5\n" + std::string(recordHandle) + "1\n330\n" +
           std::string(recordHandle) + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n";
}

inline std::string dxfBlockRecord(std::string_view name, std::string_view handle)
{
    return "  0\nBLOCK_RECORD\n  5\n" + std::string(handle) +
           "\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n" +
           std::string(name) + "\n";
}

// A drawing of `text` read from memory, with what reading it reported.
struct DxfTestLoad
{
    std::unique_ptr<AcDbDatabase> db;
    DxfIssues issues;

    explicit DxfTestLoad(std::string_view text, std::string_view name = "test.dxf")
    {
        db = readDxfDrawingFromBytes(text, name, issues);
    }
    std::vector<AcDbEntity*> modelSpace() const;
};

// The entities of a block table record, in order.
inline std::vector<AcDbEntity*> dxfEntitiesOf(const AcDbDatabase& db, AcDbObjectId blockId)
{
    std::vector<AcDbEntity*> out;
    const auto* block = AcDbBlockTableRecord::cast(db.residentObject(blockId));
    if (block != nullptr)
        for (AcDbObjectId id : block->entityIds())
            if (auto* entity = AcDbEntity::cast(db.residentObject(id)))
                out.push_back(entity);
    return out;
}

inline std::vector<AcDbEntity*> DxfTestLoad::modelSpace() const
{
    return db ? dxfEntitiesOf(*db, db->modelSpaceId()) : std::vector<AcDbEntity*>();
}

// The block table record named `name`, or the null id.
inline AcDbObjectId dxfBlockNamed(AcDbDatabase& db, const wchar_t* name)
{
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db.getBlockTable(table, AcDb::kForRead) == Acad::eOk)
    {
        table->getAt(name, id);
        table->close();
    }
    return id;
}

// Entities per file type over model space, paper space and every block definition.
inline std::map<std::wstring, int> dxfTypeCounts(AcDbDatabase& db)
{
    std::map<std::wstring, int> counts;
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return counts;
    for (AcDbObjectId block : table->recordIds())
        for (const AcDbEntity* entity : dxfEntitiesOf(db, block))
            ++counts[dxfEntityType(*entity)];
    table->close();
    return counts;
}
