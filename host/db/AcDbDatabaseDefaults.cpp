// What every drawing has: the five symbol tables and their standard records.
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"

namespace
{
// Adds a record named `name` to the table unless one exists; `configure` sets up the new record.
template <typename Table, typename Record, typename Configure>
Acad::ErrorStatus addRecordIfMissing(AcDbObjectId tableId, const wchar_t* name, Configure configure)
{
    Table* table = nullptr;
    // Opened for read first, so a table that already has the record is never upgraded to write and
    // this call changes nothing in it.
    Acad::ErrorStatus status = acdbOpenObject(table, tableId, AcDb::kForRead);
    if (status != Acad::eOk)
        return status;
    if (table->has(name))
        return table->close();
    if ((status = table->upgradeOpen()) != Acad::eOk)
    {
        // The read open is still held when the upgrade fails, so it is given back here before the
        // error is returned.
        table->close();
        return status;
    }
    auto* record = new Record;
    record->setName(name);
    configure(*record);
    // The record is named and configured before the table takes it. On success the table's side
    // owns it and only this open is closed; on failure it still belongs to this function, which
    // deletes it. The table is closed either way, and the status returned is that of add.
    status = table->add(record);
    if (status == Acad::eOk)
        record->close();
    else
        delete record;
    table->close();
    return status;
}

// Taking the base record type lets this one function serve block, layer and application records
// alike.
void nothingMore(AcDbSymbolTableRecord&) {}

// A drawing that saved no viewport has no view to open on: a height of 0 says so, and the host
// shows the drawing's extents instead.
void withoutSavedView(AcDbViewportTableRecord& viewport)
{
    viewport.setHeight(0.0);
    viewport.setWidth(0.0);
}
} // namespace

AcDbObjectId AcDbDatabase::addDefaultTable(AcDbObjectId& slot, AcDbSymbolTable* table)
{
    // The caller has already allocated `table`, so it must be freed here when the drawing has its
    // own. Callers need no check of their own before calling.
    if (!slot.isNull())
    {
        delete table;
        return slot;
    }
    AcDbObjectId id;
    if (addAcDbObject(id, table) == Acad::eOk)
        table->close();
    else
        delete table;
    return slot;
}

Acad::ErrorStatus AcDbDatabase::addMissingDefaults()
{
    // Tables come before records, because each record below is added through the table id held in
    // these members.
    addDefaultTable(m_blockTableId, new AcDbBlockTable);
    addDefaultTable(m_layerTableId, new AcDbLayerTable);
    addDefaultTable(m_viewTableId, new AcDbViewTable);
    addDefaultTable(m_viewportTableId, new AcDbViewportTable);
    addDefaultTable(m_regAppTableId, new AcDbRegAppTable);

    Acad::ErrorStatus result = Acad::eOk;
    // Keeps the first failure and lets the rest run: if layer "0" and "ACAD" both fail, the result
    // is the layer's status, yet "*Active" was still tried in between.
    const auto keep = [&result](Acad::ErrorStatus status)
    {
        if (result == Acad::eOk)
            result = status;
    };
    keep(addRecordIfMissing<AcDbBlockTable, AcDbBlockTableRecord>(m_blockTableId, L"*Model_Space",
                                                                  nothingMore));
    keep(addRecordIfMissing<AcDbBlockTable, AcDbBlockTableRecord>(m_blockTableId, L"*Paper_Space",
                                                                  nothingMore));
    keep(addRecordIfMissing<AcDbLayerTable, AcDbLayerTableRecord>(m_layerTableId, L"0",
                                                                  nothingMore));
    keep(addRecordIfMissing<AcDbViewportTable, AcDbViewportTableRecord>(
        m_viewportTableId, L"*Active", withoutSavedView));
    keep(addRecordIfMissing<AcDbRegAppTable, AcDbRegAppTableRecord>(m_regAppTableId, L"ACAD",
                                                                    nothingMore));
    return result;
}
