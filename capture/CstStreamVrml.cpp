/*
 * Passes each entity's tessellated pieces to a scene writer that the stream owns, and finally has
 * that writer produce the file. stream() reads the material, pushes it and runs the base
 * tessellation, which calls back into the emit methods; these add shells, grids, wires and texts
 * under a pushed colour. Material and colour thus reach the writer through its stacks, not as
 * arguments of the add calls, and scope objects keep pushes and pops paired. Without a writer the
 * emit methods return at once.
 */
#include "capture/CstStreamVrml.h"

#include "base/CModuleRxClass.h"
#include "model/CFlatContent.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/MaterialXData.h"

AcRxClass* CstStreamVrml::gpDesc = nullptr;

namespace
{
// Pops the material pushed for one entity on every way out of stream().
class MaterialScope
{
  public:
    // Keeps the pointer it pushed to, so the pop reaches the same writer. The writer must
    // therefore not be replaced while an entity is being streamed.
    MaterialScope(CstImpStreamVrml* writer, const MaterialData& material) : m_writer(writer)
    {
        if (m_writer != nullptr)
            m_writer->pushMaterial(material);
    }
    ~MaterialScope()
    {
        if (m_writer != nullptr)
            m_writer->popMaterial();
    }
    // A copy would pop a second time for one push and take the material of an enclosing entity off
    // the stack.
    MaterialScope(const MaterialScope&) = delete;
    MaterialScope& operator=(const MaterialScope&) = delete;

  private:
    CstImpStreamVrml* m_writer;
};

// The same for the colour of one piece of geometry.
class ColorScope
{
  public:
    // Takes a reference, unlike MaterialScope, because each emit method has already returned when
    // there is no writer.
    ColorScope(CstImpStreamVrml& writer, int color) : m_writer(writer)
    {
        m_writer.pushColor(color);
    }
    ~ColorScope() { m_writer.popColor(); }
    ColorScope(const ColorScope&) = delete;
    ColorScope& operator=(const ColorScope&) = delete;

  private:
    CstImpStreamVrml& m_writer;
};

CModuleRxClass g_class(L"CstStreamVrml", L"CstStreamAcad", 0, nullptr);
} // namespace

AcRxClass* CstStreamVrml::desc()
{
    return g_class.desc(gpDesc);
}

CstStreamVrml* CstStreamVrml::cast(const AcRxObject* object)
{
    return g_class.cast<CstStreamVrml>(object, gpDesc);
}

void CstStreamVrml::rxInit()
{
    g_class.init(gpDesc);
}

void CstStreamVrml::rxUninit()
{
    g_class.uninit(gpDesc);
}

AcRxClass* CstStreamVrml::isA() const
{
    return desc();
}

CstStreamVrml::CstStreamVrml(AcDbDatabase* database) : CstStreamAcad(database), m_database(database)
{
    setWriter(new CstImpStreamVrml);
}

// Defined here, where the writer's type is complete; the header only declares it, and deleting it
// through the unique_ptr needs the full definition.
CstStreamVrml::~CstStreamVrml()
{
    m_writer.reset();
}

void CstStreamVrml::setWriter(CstImpStreamVrml* writer)
{
    // The argument must not be the writer already held: reset() deletes the old object after
    // storing the new pointer, which would then dangle.
    m_writer.reset(writer);
}

std::unique_ptr<CstStreamVrml> CstStreamVrml::newPartStream() const
{
    auto part = std::make_unique<CstStreamVrml>(m_database);
    part->setUpLike(*this);
    return part;
}

void CstStreamVrml::setModelName(const wchar_t* name)
{
    if (m_writer != nullptr)
        m_writer->setModelName(name);
}

// The transform is read now, not while streaming, so the one the entities were streamed under must
// still be in force at this call.
bool CstStreamVrml::write(const wchar_t* fileName)
{
    if (m_writer == nullptr)
        return false;
    // The writer gets the points already transformed; its cameras need the same transform.
    m_writer->setGeometryTransform(xform());
    return m_writer->write(fileName);
}

bool CstStreamVrml::stream(AcDbEntity* entity, int mode)
{
    // The result of the read does not matter: an entity without material data streams with the
    // defaults, one with damaged data with the values read before the damage.
    MaterialData material;
    readMaterialData(entity, material);
    // Pushed before beginEntity(), so the entity's material is already on top when the writer
    // begins it, and held until the base has emitted the last piece.
    MaterialScope scope(m_writer.get(), material);
    if (m_writer != nullptr)
        m_writer->beginEntity(entity, mode);
    return CstStreamAcad::stream(entity, mode);
}

void CstStreamVrml::emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                              Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                              const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                              const AcGiVertexData* vertexData, const resbuf* xdata, bool)
{
    if (m_writer == nullptr)
        return;
    ColorScope scope(*m_writer, color());
    m_writer->addShell(vertexCount, vertices, faceListSize, faceList, edgeData, faceData,
                       vertexData, xdata, true);
}

void CstStreamVrml::emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                             const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                             const AcGiVertexData* vertexData, bool)
{
    if (m_writer == nullptr)
        return;
    ColorScope scope(*m_writer, color());
    m_writer->addMesh(rows, columns, vertices, edgeData, faceData, vertexData, true);
}

void CstStreamVrml::emitPolyline(Adesk::UInt32 pointCount, const AcGePoint3d* points)
{
    if (m_writer == nullptr)
        return;
    ColorScope scope(*m_writer, color());
    m_writer->addWire(pointCount, points);
}

void CstStreamVrml::emitText(const CFacetText& text)
{
    if (m_writer == nullptr)
        return;
    ColorScope scope(*m_writer, color());
    CTextBlock block;
    block.position = text.position;
    block.direction = text.direction;
    block.up = text.up;
    block.height = text.height;
    block.lineSpacing = text.lineSpacing;
    // The cast checks nothing: both alignment enumerations must number their values alike, here
    // and for the vertical one.
    block.horizontal = static_cast<CTextBlock::Horizontal>(text.horizontal);
    block.vertical = static_cast<CTextBlock::Vertical>(text.vertical);
    block.text = text.text;
    m_writer->addText(std::move(block));
}

void CstStreamVrml::emitMarker(Adesk::Int32, Adesk::Int32) {}
