/*
 * Holds the properties entities share: layer, colour, visibility and hyperlinks. The layer is kept
 * as a pointer to shared text, not as an id, so layerId() searches the layer table on each call,
 * and setting a layer by id goes through its name. Setters that check their argument do so before
 * asking for write access, so a refused value leaves the entity untouched.
 */
#include "host/db/AcDbEntity.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/acdbSharedText.h"

const std::wstring* AcDbEntity::defaultLayer()
{
    // Looked up once, then reused as the starting layer of each new entity.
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

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId)
{
    AcDbDatabase* db = layerId.database();
    const auto* record = db ? AcDbLayerTableRecord::cast(db->residentObject(layerId)) : nullptr;
    // A null id and an id that leads to no layer record both end here; isNull() tells them apart
    // for the caller.
    if (record == nullptr)
        return layerId.isNull() ? Acad::eNullObjectId : Acad::eNotThatKindOfClass;
    return setLayer(record->name().c_str());
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index)
{
    // 256 (by layer) passes, 257 is refused.
    if (index > AcDb::kColorByLayer)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_colorIndex = index;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setTrueColor(std::optional<std::uint32_t> rgb)
{
    if (rgb && *rgb > 0xFFFFFFu)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // The flag is what separates black, stored as 0, from no true colour, which also stores 0.
    m_hasTrueColor = rgb.has_value();
    m_trueColor = rgb.value_or(0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_visibility = static_cast<std::uint8_t>(visibility);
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
    if (links.empty())
        m_hyperlinks.reset();
    else
        m_hyperlinks = std::make_unique<std::vector<AcDbHyperlink>>(std::move(links));
    return Acad::eOk;
}

const std::vector<AcDbHyperlink>& AcDbEntity::hyperlinks() const
{
    // Static, so the returned reference outlives the call.
    static const std::vector<AcDbHyperlink> none;
    return m_hyperlinks != nullptr ? *m_hyperlinks : none;
}
