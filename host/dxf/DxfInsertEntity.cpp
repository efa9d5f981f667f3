/*
 * Turns one INSERT record into a block reference, or into an AcDbMInsertBlock when it stands for
 * several copies. First readDxfInsert gathers the groups into an InsertGroups, then boundCopies
 * limits the array, and makeReference builds the entity last. Building waits for the whole record
 * because the extrusion, which the position depends on, may follow the point.
 */
#include "host/dxf/DxfInsertEntity.h"

#include <algorithm>
#include <numbers>

#include "host/db/AcDbMInsertBlock.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// A count up to this limit fits the Adesk::UInt16 casts in makeReference.
constexpr std::int64_t kMaxCount = 32767;

struct InsertGroups
{
    AcGePoint3d position;
    AcGeScale3d scale;
    double rotation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::int64_t columns = 1;
    std::int64_t rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    // The last 70 or 71 group read, pointing into the record's tags, for the warning in
    // boundCopies. It is null only while both counts are still 1, and boundCopies then returns
    // before using it.
    const DxfTag* countTag = nullptr;
};

// A count below one (a file's 0 columns, say) stands for one copy.
std::int64_t count(const DxfTag& tag, DxfReadContext& context)
{
    const std::int64_t value = context.integerIn(tag, 0, kMaxCount);
    if (value >= 1)
        return value;
    context.warning(tag,
                    std::string("INSERT: 0 ") + (tag.code == 70 ? "columns" : "rows") + "; 1 used");
    return 1;
}

// Cuts an array larger than kDxfMaxArrayCopies, keeping as many columns as may be.
void boundCopies(InsertGroups& g, DxfReadContext& context)
{
    if (g.columns * g.rows <= kDxfMaxArrayCopies)
        return;
    // Taken before the counts change, since the warning gives both the old and the new size.
    const std::string was = std::to_string(g.columns) + " x " + std::to_string(g.rows);
    if (g.columns > kDxfMaxArrayCopies)
        g.columns = kDxfMaxArrayCopies;
    // Division rounds down, so the product stays within the limit: 30000 x 10 becomes 30000 x 3,
    // which is 90000 copies. At least one row is kept.
    g.rows = std::max<std::int64_t>(1, kDxfMaxArrayCopies / g.columns);
    context.warning(*g.countTag, "INSERT: an array of " + was + " copies exceeds " +
                                     std::to_string(kDxfMaxArrayCopies) + "; cut to " +
                                     std::to_string(g.columns) + " x " + std::to_string(g.rows));
}

std::unique_ptr<AcDbEntity> makeReference(const InsertGroups& g)
{
    std::unique_ptr<AcDbBlockReference> reference;
    if (g.columns > 1 || g.rows > 1)
    {
        auto array = std::make_unique<AcDbMInsertBlock>();
        array->setColumns(static_cast<Adesk::UInt16>(g.columns));
        array->setRows(static_cast<Adesk::UInt16>(g.rows));
        array->setColumnSpacing(g.columnSpacing);
        array->setRowSpacing(g.rowSpacing);
        // Ownership moves to the base pointer, so the setters below serve a single reference and
        // an array alike.
        reference = std::move(array);
    }
    else
        reference = std::make_unique<AcDbBlockReference>();
    reference->setPosition(dxfObjectToWorld(g.normal) * g.position);
    reference->setScaleFactors(g.scale);
    reference->setRotation(g.rotation);
    if (reference->setNormal(g.normal) != Acad::eOk)
        reference->setNormal(AcGeVector3d::kZAxis);
    return reference;
}
} // namespace

std::unique_ptr<AcDbEntity> readDxfInsert(const DxfRecord& record, DxfReadContext& context,
                                          std::wstring& blockName, bool& attributesFollow)
{
    InsertGroups g;
    // Both outputs are reset first, so a record without group 2 or 66 does not leave the caller
    // with values from an earlier INSERT.
    attributesFollow = false;
    blockName.clear();
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        // A count of 1 accepts only codes 10, 20 and 30. Codes from 40 up are refused there, so
        // scales, spacings and rotation reach the switch.
        if (takeDxfCoordinate(tag, context, &g.position, 1, seen) ||
            takeDxfNormal(tag, context, g.normal))
            continue;
        switch (tag.code)
        {
        case 2:
            blockName = context.name(tag);
            break;
        case 41:
            g.scale.sx = context.real(tag);
            break;
        case 42:
            g.scale.sy = context.real(tag);
            break;
        case 43:
            g.scale.sz = context.real(tag);
            break;
        case 50:
            g.rotation = context.real(tag) * kRadiansPerDegree;
            break;
        case 44:
            g.columnSpacing = context.real(tag);
            break;
        case 45:
            g.rowSpacing = context.real(tag);
            break;
        case 70:
            g.columns = count(tag, context);
            g.countTag = &tag;
            break;
        case 71:
            g.rows = count(tag, context);
            g.countTag = &tag;
            break;
        case 66:
            attributesFollow = context.integer(tag) != 0;
            break;
        default:
            break;
        }
    }
    boundCopies(g, context);
    return makeReference(g);
}
