/*
 * Implements the properties entities share: layer, colour, visibility and hyperlinks. The setters
 * that store a value ask assertWriteEnabled first, and a refused call leaves the old value in
 * place. The layer is held as a name, not an id, so layerId searches the layer table on each call,
 * while setLayer with an id reduces the record to its name.
 */
#include "host/db/AcDbEntity.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/acdbSharedText.h"

// The shared "0" is looked up once, on first use; later entities just copy the pointer.
const std::wstring* AcDbEntity::defaultLayer()
{
    static const std::wstring* const zero = &acdbSharedText(L"0");
    return zero;
}

AcDbObjectId AcDbEntity::layerId() const
{
    AcDbDatabase* db = database();
    const AcDbLayerTable* layers =
        db ? AcDbLayerTable::cast(db->residentObject(db->layerTableId())) : nullptr;
    AcDbObjectId id;
    if (layers != nullptr)
        layers->getAt(m_layer->c_str(), id);
    return id;
}

Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* name)
{
    if (name == nullptr || *name == L'\0')
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_layer = &acdbSharedText(name);
    return Acad::eOk;
}

// Only the name is taken over, so a layer of another database is accepted and layerId then looks
// for that name in the entity's own database.
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId)
{
    AcDbDatabase* db = layerId.database();
    const auto* record = db ? AcDbLayerTableRecord::cast(db->residentObject(layerId)) : nullptr;
    if (record == nullptr)
        return layerId.isNull() ? Acad::eNullObjectId : Acad::eNotThatKindOfClass;
    return setLayer(record->name().c_str());
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index)
{
    // Tested before the write check, so 257 gives eInvalidInput even on an entity that is not open
    // for write; 256 passes.
    if (index > AcDb::kColorByLayer)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_colorIndex = index;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setTrueColor(std::optional<std::uint32_t> rgb)
{
    // 0xFFFFFF is the highest value accepted; an empty optional skips the test and removes the
    // true colour.
    if (rgb && *rgb > 0xFFFFFFu)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_trueColor = rgb;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_visibility = visibility;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const
{
    return Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbEntity::setHyperlinks(std::vector<AcDbHyperlink> links)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Replaces the whole list; an empty vector clears it.
    m_hyperlinks = std::move(links);
    return Acad::eOk;
}
