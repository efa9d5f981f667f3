/*
 * Turns the entity records of a drawing into host entities one at a time and appends them to the
 * load plan. Most records become a finished plan entry at once. A POLYLINE is held back until its
 * vertices are complete, and an INSERT stays open for attributes, which go to the last entry of
 * the plan. At most one of the two is open at a time, since each record that starts an entity
 * first closes what is open. The caller must therefore also call finish() after the last record,
 * or an open polyline never reaches the plan.
 */
#include "host/dxf/DxfEntityReader.h"

#include "host/db/AcDbBlockReference.h"
#include "host/dxf/DxfCurveEntities.h"
#include "host/dxf/DxfEntityProperties.h"
#include "host/dxf/DxfFlatEntities.h"
#include "host/dxf/DxfInsertEntity.h"
#include "host/dxf/DxfMeshEntity.h"
#include "host/dxf/DxfPlanarEntities.h"
#include "host/dxf/DxfSurfacelessEntities.h"

namespace
{
using SimpleReader = std::unique_ptr<AcDbEntity> (*)(const DxfRecord&, DxfReadContext&);

struct SimpleKind
{
    std::string_view type;
    SimpleReader read;
};

// Types that need nothing but the record and the context. INSERT, POLYLINE and the modeller bodies
// are absent because they need the plan, later records or another signature. Each function must
// return an entity, since readEntity dereferences the result untested.
constexpr SimpleKind kSimpleKinds[] = {
    {"3DFACE", readDxfFace},     {"LINE", readDxfLine},
    {"SOLID", readDxfSolid},     {"LWPOLYLINE", readDxfLightweightPolyline},
    {"CIRCLE", readDxfCircle},   {"ARC", readDxfArc},
    {"TRACE", readDxfTrace},     {"POINT", readDxfPoint},
    {"TEXT", readDxfText},       {"MESH", readDxfMesh},
    {"ELLIPSE", readDxfEllipse}, {"SPLINE", readDxfSpline},
    {"HATCH", readDxfHatch},     {"MTEXT", readDxfMText},
};
} // namespace

// Context, plan and class names are held by reference and must outlive the reader.
DxfEntityReader::DxfEntityReader(DxfReadContext& context, DxfLoadPlan& plan,
                                 const std::map<std::string, std::wstring>& classNames)
    : m_context(context), m_plan(plan), m_classNames(classNames), m_polyline(context)
{
}

void DxfEntityReader::read(const DxfRecord& record, DxfContainer container)
{
    const std::string_view type = record.type;
    if (type == "VERTEX")
    {
        // An ATTRIB or SEQEND may not match what is open either: a stray record is only reported,
        // and the open sequence goes on.
        if (m_polyline.active())
            m_polyline.addVertex(record);
        else
            reportStray(record);
        return;
    }
    if (type == "ATTRIB")
    {
        if (!m_inAttributes)
            reportStray(record);
        else
            readAttribute(record);
        return;
    }
    if (type == "SEQEND")
    {
        if (m_polyline.active())
            finishPolyline();
        else if (m_inAttributes)
            m_inAttributes = false;
        else
            reportStray(record);
        return;
    }
    finish();
    readEntity(record, container);
}

// Adds an ATTRIB to the INSERT before it. That INSERT is still the last plan entry, because a
// further entity would have cleared m_inAttributes through finish().
void DxfEntityReader::readAttribute(const DxfRecord& record)
{
    if (m_plan.entities.empty())
        return;
    auto* reference =
        dynamic_cast<AcDbBlockReference*>(m_plan.entities.back().pending.object.get());
    if (reference == nullptr)
        return;
    std::shared_ptr<AcDbAttribute> attribute = readDxfAttribute(record, m_context);
    // Read only because the call needs it: an attribute lies wherever its reference lies.
    bool paperSpace = false;
    readDxfEntityProperties(record, m_context, *attribute, paperSpace);
    reference->appendAttribute(std::move(attribute));
}

void DxfEntityReader::reportStray(const DxfRecord& record)
{
    m_context.issues().warning(record.position(),
                               std::string(record.type) + " outside a POLYLINE or INSERT; skipped");
}

// Closes an unfinished sequence with a warning placed at the record that opened it. The polyline
// is kept with the vertices read so far.
void DxfEntityReader::finish()
{
    if (m_polyline.active())
    {
        m_context.issues().warning(m_openPosition, "POLYLINE without SEQEND");
        finishPolyline();
    }
    if (m_inAttributes)
    {
        m_context.issues().warning(m_openPosition,
                                   "the attributes of an INSERT end without SEQEND");
        m_inAttributes = false;
    }
}

void DxfEntityReader::finishPolyline()
{
    m_polylineEntry.pending.object = m_polyline.finish();
    // Appending this late still keeps the file order, as no other entity can be added while the
    // polyline is open.
    m_plan.entities.push_back(std::move(m_polylineEntry));
    m_polylineEntry = {};
}

std::unique_ptr<AcDbEntity> DxfEntityReader::makeEntity(const DxfRecord& record, int& insertName,
                                                        bool& attributesFollow)
{
    for (const SimpleKind& kind : kSimpleKinds)
        if (kind.type == record.type)
            return kind.read(record, m_context);
    if (record.type == "INSERT")
    {
        std::wstring name;
        std::unique_ptr<AcDbEntity> reference =
            readDxfInsert(record, m_context, name, attributesFollow);
        // The index is taken before the name is appended: with two names stored, this INSERT gets
        // 2.
        insertName = static_cast<int>(m_plan.insertNames.size());
        m_plan.insertNames.push_back(std::move(name));
        return reference;
    }
    if (record.type == "3DSOLID" || record.type == "REGION" || record.type == "BODY")
        return readDxfModellerBody(record);
    return readDxfUnknownEntity(record, m_context, m_classNames);
}

void DxfEntityReader::readEntity(const DxfRecord& record, DxfContainer container)
{
    DxfPendingEntity entry;
    std::unique_ptr<AcDbEntity> made;
    AcDbEntity* entity = nullptr;
    bool attributesFollow = false;
    const bool polyline = record.type == "POLYLINE";
    if (polyline)
    {
        // begin() must come first: it makes the entity that the shared properties are read into,
        // and the builder keeps it until finishPolyline.
        m_polyline.begin(record);
        entity = m_polyline.entity();
    }
    else
    {
        made = makeEntity(record, entry.insertName, attributesFollow);
        entity = made.get();
    }
    bool paperSpace = false;
    const DxfRecordIdentity identity =
        readDxfEntityProperties(record, m_context, *entity, paperSpace);
    entry.pending.handle = identity.handle;
    entry.pending.owner = identity.owner;
    entry.pending.position = record.position();
    entry.pending.recordBegin = record.span().begin;
    entry.container = container;
    // Group 67 moves only entities of the model space; inside a block definition it changes
    // nothing.
    if (paperSpace && container.index == DxfContainer::kModelSpace)
        entry.container.index = DxfContainer::kPaperSpace;
    m_openPosition = record.position();
    if (polyline)
    {
        // The entry waits here without its object, which finishPolyline fills in.
        m_polylineEntry = std::move(entry);
        return;
    }
    entry.pending.object = std::move(made);
    m_plan.entities.push_back(std::move(entry));
    m_inAttributes = attributesFollow;
}
