/*
 * Turns the records of the TABLES section into objects and appends them to the load plan, in the
 * order they are read. The record's type decides the path: a TABLE gives an empty table object, a
 * UCS a plain named coordinate system, and a record of a known kind an object filled from its
 * groups. Tables and records are not joined here; each goes into the plan with its kind and
 * handle, and a record also with its owner. Views and viewports share one camera reader, steered
 * by a small table of group codes.
 */
#include "host/dxf/DxfTableReader.h"

#include <numbers>
#include <optional>

#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"
#include "host/dxf/DxfEntityProperties.h"
#include "host/dxf/DxfGeometryGroups.h"
#include "host/dxf/DxfNearestColor.h"

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Serves both the name in a TABLE's group 2 and the type of a single record, since the file uses
// the same words for both. Anything else, UCS included, gives no kind and so no table.
std::optional<DxfTableKind> kindOf(std::string_view type)
{
    if (type == "LAYER")
        return DxfTableKind::kLayer;
    if (type == "BLOCK_RECORD")
        return DxfTableKind::kBlockRecord;
    if (type == "VIEW")
        return DxfTableKind::kView;
    if (type == "VPORT")
        return DxfTableKind::kViewport;
    if (type == "APPID")
        return DxfTableKind::kRegApp;
    return std::nullopt;
}

std::unique_ptr<AcDbObject> newTable(DxfTableKind kind)
{
    // The last kind leaves the switch for the return below, which gives every path a result. A new
    // kind without a case would therefore come out as an APPID table; newRecord is built the same
    // way.
    switch (kind)
    {
    case DxfTableKind::kBlockRecord:
        return std::make_unique<AcDbBlockTable>();
    case DxfTableKind::kLayer:
        return std::make_unique<AcDbLayerTable>();
    case DxfTableKind::kView:
        return std::make_unique<AcDbViewTable>();
    case DxfTableKind::kViewport:
        return std::make_unique<AcDbViewportTable>();
    case DxfTableKind::kRegApp:
        break;
    }
    return std::make_unique<AcDbRegAppTable>();
}

void readLayer(const DxfRecord& record, DxfReadContext& context, AcDbLayerTableRecord& layer)
{
    for (const DxfTag& tag : record.tags)
    {
        if (tag.code == 62)
        {
            const std::int64_t colour = context.integer(tag);
            // The sign only says whether the layer is off: -3 is colour 3 on a layer that is off.
            // For 0 or 256 the index is not touched, but the on/off state is still set.
            const std::int64_t magnitude = colour < 0 ? -colour : colour;
            if (magnitude >= 1 && magnitude <= 255)
                layer.setColorIndex(static_cast<Adesk::UInt16>(magnitude));
            else
                context.warning(tag, "layer colour " + std::to_string(colour) +
                                         " is no palette colour; 7 used");
            layer.setIsOff(colour < 0);
        }
        else if (tag.code == 70)
        {
            // Bit 1 is frozen and bit 4 is locked, so 5 sets both; other bits are passed over.
            const std::int64_t flags = context.integer(tag);
            layer.setIsFrozen((flags & 1) != 0);
            layer.setIsLocked((flags & 4) != 0);
        }
        else if (tag.code == 420)
        {
            // The mask keeps the three colour bytes, so 16711680 is 0xFF0000, pure red. The index
            // is set to the nearest palette colour as well, which replaces one read earlier from
            // group 62.
            const auto rgb = static_cast<std::uint32_t>(context.integer(tag)) & 0xFFFFFF;
            layer.setTrueColor(rgb);
            layer.setColorIndex(dxfNearestColorIndex(rgb));
        }
    }
}

// The groups of a camera: a VIEW and a VPORT number them differently.
struct CameraCodes
{
    // For the three points only the code of x is kept; y is that code plus 10 and z plus 20.
    int center;    // x of the 2D centre
    int direction; // x of the view direction
    int target;    // x of the target
    int twist;
    bool aspect; // 41 is the width-to-height ratio, not the width
};
constexpr CameraCodes kViewCodes{10, 11, 12, 50, false};
// In a VPORT 10 and 11 are the corners that readViewport takes, so its camera groups lie
// elsewhere.
constexpr CameraCodes kViewportCodes{12, 16, 17, 51, true};

void readCamera(const DxfRecord& record, DxfReadContext& context, const CameraCodes& codes,
                AcDbAbstractViewTableRecord& view)
{
    AcGePoint2d center;
    // Without direction groups the view looks along the Z axis, as a plan view does.
    AcGeVector3d direction = AcGeVector3d::kZAxis;
    AcGePoint3d target;
    // A record without a view height saved no view: the host shows the extents instead.
    double height = 0.0;
    double widthGroup = 1.0;
    for (const DxfTag& tag : record.tags)
    {
        // Subtracting the code of x and dividing by 10 gives the axis: for a VPORT direction, code
        // 36 gives (36 - 16) / 10 = 2, the z component.
        const int code = tag.code;
        if (code == codes.center || code == codes.center + 10)
            (code == codes.center ? center.x : center.y) = context.real(tag);
        else if (code == codes.direction || code == codes.direction + 10 ||
                 code == codes.direction + 20)
            direction[static_cast<unsigned>((code - codes.direction) / 10)] = context.real(tag);
        else if (code == codes.target || code == codes.target + 10 || code == codes.target + 20)
            target[static_cast<unsigned>((code - codes.target) / 10)] = context.real(tag);
        else if (code == codes.twist)
            view.setViewTwist(context.real(tag) * kRadiansPerDegree);
        else if (code == 40)
            height = context.real(tag);
        else if (code == 41)
            widthGroup = context.real(tag);
        else if (code == 42)
            view.setLensLength(context.real(tag));
        else if (code == 43)
            view.setFrontClipDistance(context.real(tag));
        else if (code == 44)
            view.setBackClipDistance(context.real(tag));
        else if (code == 71)
        {
            // The mode is a set of bits: 3 turns on perspective and front clipping and leaves back
            // clipping off.
            const std::int64_t mode = context.integer(tag);
            view.setPerspectiveEnabled((mode & 1) != 0);
            view.setFrontClipEnabled((mode & 2) != 0);
            view.setBackClipEnabled((mode & 4) != 0);
            // This bit is inverted: when set, the front clip is not at the eye but at its own
            // distance.
            view.setFrontClipAtEye((mode & 16) == 0);
        }
    }
    // The points arrive one component per group, so they can be set only after the loop.
    view.setCenterPoint(center);
    view.setViewDirection(direction);
    view.setTarget(target);
    view.setHeight(height);
    // Worked out last, because the height may come after group 41. With 40 = 10 and 41 = 1.5 a
    // VPORT is 15 wide and a VIEW 1.5. A VPORT without 41 is as wide as it is high.
    view.setWidth(codes.aspect ? height * widthGroup : widthGroup);
}

void readViewport(const DxfRecord& record, DxfReadContext& context,
                  AcDbViewportTableRecord& viewport)
{
    readCamera(record, context, kViewportCodes, viewport);
    // Without corner groups the viewport fills the whole display, whose corners are (0,0) and
    // (1,1).
    AcGePoint2d corners[2] = {{0.0, 0.0}, {1.0, 1.0}};
    // The last digit picks the corner and the tens pick the axis: 21 is y of corners[1]. The test
    // lets just these four codes through, which keeps the index at 0 or 1.
    for (const DxfTag& tag : record.tags)
        if (tag.code == 10 || tag.code == 20 || tag.code == 11 || tag.code == 21)
            (tag.code >= 20 ? corners[tag.code - 20].y : corners[tag.code - 10].x) =
                context.real(tag);
    viewport.setLowerLeftCorner(corners[0]);
    viewport.setUpperRightCorner(corners[1]);
}

// Fills in what is particular to the kind; the name and extended data are left to readRecord.
// Block records and APPID records have no other groups read here.
std::unique_ptr<AcDbSymbolTableRecord> newRecord(DxfTableKind kind, const DxfRecord& record,
                                                 DxfReadContext& context)
{
    switch (kind)
    {
    case DxfTableKind::kLayer:
    {
        auto layer = std::make_unique<AcDbLayerTableRecord>();
        readLayer(record, context, *layer);
        return layer;
    }
    case DxfTableKind::kView:
    {
        auto view = std::make_unique<AcDbViewTableRecord>();
        readCamera(record, context, kViewCodes, *view);
        if (const DxfTag* flags = record.find(70))
            view->setIsPaperspaceView((context.integer(*flags) & 1) != 0);
        return view;
    }
    case DxfTableKind::kViewport:
    {
        auto viewport = std::make_unique<AcDbViewportTableRecord>();
        readViewport(record, context, *viewport);
        return viewport;
    }
    case DxfTableKind::kBlockRecord:
        return std::make_unique<AcDbBlockTableRecord>();
    case DxfTableKind::kRegApp:
        break;
    }
    return std::make_unique<AcDbRegAppTableRecord>();
}
} // namespace

// Both references are kept, so the context and the plan must outlive the reader.
DxfTableReader::DxfTableReader(DxfReadContext& context, DxfLoadPlan& plan)
    : m_context(context), m_plan(plan)
{
}

// A type that matches nothing here, such as ENDTAB or LTYPE, is dropped without a message.
void DxfTableReader::read(const DxfRecord& record)
{
    if (record.type == "TABLE")
        readTable(record);
    else if (record.type == "UCS")
        readUcs(record);
    else if (const std::optional<DxfTableKind> kind = kindOf(record.type))
        readRecord(record, *kind);
}

void DxfTableReader::readTable(const DxfRecord& record)
{
    const DxfTag* nameTag = record.find(2);
    // The name is compared without padding blanks, which an ASCII value keeps. A TABLE that has no
    // name or an unlisted one adds nothing to the plan.
    const std::optional<DxfTableKind> kind = nameTag ? kindOf(nameTag->trimmed()) : std::nullopt;
    if (!kind)
        return;
    DxfPendingTable table;
    table.kind = *kind;
    table.pending.object = newTable(*kind);
    const DxfRecordIdentity identity = readDxfRecordIdentity(record, m_context);
    readDxfObjectXData(record, identity, m_context, *table.pending.object);
    table.pending.handle = identity.handle;
    table.pending.position = record.position();
    table.pending.recordBegin = record.span().begin;
    m_plan.tables.push_back(std::move(table));
}

void DxfTableReader::readRecord(const DxfRecord& record, DxfTableKind kind)
{
    const DxfTag* nameTag = record.find(2);
    const std::wstring name = nameTag ? m_context.name(*nameTag) : std::wstring();
    // Covers both a missing group 2 and an empty one. Leaving before newRecord means that a
    // skipped record reports this error alone and puts nothing into the plan.
    if (name.empty())
    {
        m_context.issues().error(record.position(),
                                 std::string(record.type) + " record without a name; skipped");
        return;
    }
    std::unique_ptr<AcDbSymbolTableRecord> object = newRecord(kind, record, m_context);
    object->setName(name.c_str());
    const DxfRecordIdentity identity = readDxfRecordIdentity(record, m_context);
    // Has to come before the object is moved into the entry, since the pointer is null afterwards.
    readDxfObjectXData(record, identity, m_context, *object);
    DxfPendingRecord entry;
    entry.kind = kind;
    entry.pending.object = std::move(object);
    entry.pending.handle = identity.handle;
    entry.pending.owner = identity.owner;
    entry.pending.position = record.position();
    entry.pending.recordBegin = record.span().begin;
    m_plan.records.push_back(std::move(entry));
}

void DxfTableReader::readUcs(const DxfRecord& record)
{
    DxfNamedUcs ucs;
    // The defaults are the world origin and axes, which stand for whatever groups the record
    // leaves out.
    AcGePoint3d points[3] = {AcGePoint3d::kOrigin, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (tag.code == 2)
            ucs.name = m_context.name(tag);
        else
            takeDxfCoordinate(tag, m_context, points, 3, seen);
    }
    ucs.origin = points[0];
    // The axes were read as points only to share the coordinate reader; they are directions, so
    // they are stored as vectors.
    ucs.xAxis = points[1].asVector();
    ucs.yAxis = points[2].asVector();
    m_plan.ucs.push_back(std::move(ucs));
}
