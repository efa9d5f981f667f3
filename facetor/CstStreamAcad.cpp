#include "facetor/CstStreamAcad.h"

#include <cwchar>

#include "facetor/CstStreamAcadSink.h"
#include "facetor/EntityPlace.h"
#include "facetor/FacetEntity.h"
#include "host/db/AcDbAttribute.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbLayerTable.h"
#include "host/rx/AcRxClass.h"

namespace
{
// The colour of an entity whose colour cannot be resolved (BYBLOCK outside a block, a layer the
// drawing lacks): the drawing's foreground colour.
constexpr int kForegroundColor = 7;

bool onLayerZero(const AcDbEntity* entity)
{
    return std::wcscmp(entity->layer(), L"0") == 0;
}
} // namespace

CstStreamAcad::CstStreamAcad(const AcDbDatabase* database) : m_database(database) {}

CstStreamAcad::~CstStreamAcad() = default;

void CstStreamAcad::pushXform(const AcGeMatrix3d& matrix)
{
    // The matrix pushed last acts first on the points: it goes on the right of the product.
    m_xform.postMultBy(matrix);
    m_xformMirrors = m_xform.det() < 0.0;
}

void CstStreamAcad::setUpLike(const CstStreamAcad& other)
{
    m_xform = other.m_xform;
    m_xformMirrors = other.m_xformMirrors;
    m_flat = other.m_flat;
}

bool CstStreamAcad::stream(AcDbEntity* entity, int mode)
{
    if (m_streaming)
        return entity != nullptr && streamEntity(entity, mode);
    m_lastFaces = 0;
    m_lastSkipped = 0;
    if (entity == nullptr)
        return false;
    // The per-call state goes back to rest however the call ends, an exception from a callback
    // included, so that the next call starts at the top level again.
    struct Rest
    {
        CstStreamAcad& stream;
        ~Rest()
        {
            stream.m_streaming = false;
            stream.m_levels.clear();
            stream.m_color = kForegroundColor;
        }
    } rest{*this};
    m_streaming = true;
    m_pieces = 0;
    m_nestedVisits = 0;
    m_budgetReported = false;
    const bool streamed = streamEntity(entity, mode);
    tally(entity);
    return streamed;
}

bool CstStreamAcad::streamEntity(AcDbEntity* entity, int mode)
{
    if (entity->visibility() == AcDb::kInvisible)
        return true;
    const std::wstring_view layer = effectiveLayer(entity);
    const LayerLook look = lookUpLayer(entity, layer);
    // Inside a block the host shows nothing of an entity on a layer that is off or frozen; an
    // entity given directly was chosen by the caller and is streamed whatever its layer.
    if (!m_levels.empty() && look.hidden)
        return true;
    const int color = resolveColor(entity->colorIndex(), look.color);
    const FacetFunction facet = facetFunctionFor(*entity);
    if (facet == nullptr)
    {
        if (auto* reference = dynamic_cast<AcDbBlockReference*>(entity))
        {
            const bool streamed = streamBlockReference(reference, color, layer, mode);
            return streamAttributes(*reference, mode) && streamed;
        }
        return true;
    }
    return streamFacets(entity, facet, color, look.color);
}

bool CstStreamAcad::streamAttributes(const AcDbBlockReference& reference, int mode)
{
    // Attribute values stand where the file puts them, at the reference's own level: the
    // reference's transform has placed them already.
    bool streamed = true;
    for (const std::shared_ptr<AcDbAttribute>& attribute : reference.attributes())
        if (attribute != nullptr && !attribute->isInvisible())
            streamed = stream(attribute.get(), mode) && streamed;
    return streamed;
}

bool CstStreamAcad::streamFacets(AcDbEntity* entity, FacetFunction facet, int color, int layerColor)
{
    Sink sink(*this, *entity, color, layerColor);
    facet(*entity, sink);
    if (sink.skippedFaces() > 0)
    {
        m_lastSkipped += sink.skippedFaces();
        reportProblem(entityPlace(*entity) + L": " + std::to_wstring(sink.skippedFaces()) +
                      (sink.skippedFaces() == 1 ? L" face" : L" faces") +
                      L" with a non-finite coordinate left out");
        return false;
    }
    return !sink.hadProblems();
}

int CstStreamAcad::resolveColor(Adesk::UInt16 colorIndex, int layerColor) const
{
    if (colorIndex == AcDb::kColorByLayer)
        return layerColor;
    if (colorIndex == AcDb::kColorByBlock)
        return m_levels.empty() ? kForegroundColor : m_levels.back().color;
    return colorIndex < 256 ? colorIndex : kForegroundColor;
}

std::wstring_view CstStreamAcad::effectiveLayer(const AcDbEntity* entity) const
{
    // Inside a block, layer "0" stands for the layer of the reference that shows the block.
    if (!m_levels.empty() && onLayerZero(entity))
        return m_levels.back().layer;
    return entity->layer();
}

CstStreamAcad::LayerLook CstStreamAcad::lookUpLayer(const AcDbEntity* entity,
                                                    std::wstring_view layerName) const
{
    // The host opens tables through non-const members even for reading; nothing is changed here.
    AcDbDatabase* db =
        entity->database() ? entity->database() : const_cast<AcDbDatabase*>(m_database);
    LayerCache& cache = m_layerCache;
    const std::int64_t serial = db ? db->serial() : 0;
    const std::uint64_t changes = db ? db->changeCount() : 0;
    if (cache.database != db || cache.serial != serial || cache.changes != changes)
    {
        cache.looks.clear();
        cache.last = nullptr;
        cache.database = db;
        cache.serial = serial;
        cache.changes = changes;
    }
    if (cache.last != nullptr && cache.last->first == layerName)
        return cache.last->second;
    auto found = cache.looks.find(layerName);
    if (found == cache.looks.end())
    {
        std::wstring name(layerName);
        const LayerLook look = readLayer(db, name);
        found = cache.looks.emplace(std::move(name), look).first;
    }
    cache.last = &*found;
    return found->second;
}

CstStreamAcad::LayerLook CstStreamAcad::readLayer(AcDbDatabase* db, const std::wstring& layerName)
{
    LayerLook look;
    AcDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return look;
    AcDbLayerTableRecord* record = nullptr;
    const Acad::ErrorStatus found = table->getAt(layerName.c_str(), record, AcDb::kForRead);
    table->close();
    if (found != Acad::eOk)
        return look;
    const int color = record->colorIndex();
    look.color = color >= 1 && color <= 255 ? color : kForegroundColor;
    look.hidden = record->isOff() || record->isFrozen();
    record->close();
    return look;
}

void CstStreamAcad::tally(const AcDbEntity* entity)
{
    const AcRxClass* kind = entity->isA();
    const wchar_t* name = kind ? kind->name() : L"AcDbEntity";
    // The name is compared as well: a class object may have been replaced by another at the same
    // address since.
    if (m_lastTally == nullptr || kind != m_lastTallyClass || m_lastTally->first != name)
    {
        m_lastTally = &*m_tally.try_emplace(name).first;
        m_lastTallyClass = kind;
    }
    ClassTally& counts = m_lastTally->second;
    ++counts.entities;
    if (m_lastFaces == 0)
        ++counts.entitiesWithoutFaces;
    counts.faces += m_lastFaces;
    counts.skippedFaces += m_lastSkipped;
}

void CstStreamAcad::addCountsOf(const CstStreamAcad& other)
{
    for (const auto& [name, counts] : other.m_tally)
    {
        ClassTally& sum = m_tally[name];
        sum.entities += counts.entities;
        sum.entitiesWithoutFaces += counts.entitiesWithoutFaces;
        sum.faces += counts.faces;
        sum.skippedFaces += counts.skippedFaces;
    }
    m_withheld.wires += other.m_withheld.wires;
    m_withheld.fills += other.m_withheld.fills;
    m_withheld.text += other.m_withheld.text;
    m_problems.append(other.m_problems);
}

void CstStreamAcad::emitShell(Adesk::UInt32, const AcGePoint3d*, Adesk::UInt32, const Adesk::Int32*,
                              const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                              const resbuf*, bool)
{
}

void CstStreamAcad::emitMesh(Adesk::UInt32, Adesk::UInt32, const AcGePoint3d*, const AcGiEdgeData*,
                             const AcGiFaceData*, const AcGiVertexData*, bool)
{
}

void CstStreamAcad::emitPolyline(Adesk::UInt32, const AcGePoint3d*) {}

void CstStreamAcad::emitText(const CFacetText&) {}

void CstStreamAcad::emitMarker(Adesk::Int32, Adesk::Int32) {}

void CstStreamAcad::reportProblem(const std::wstring& message)
{
    m_problems.add(message);
}
