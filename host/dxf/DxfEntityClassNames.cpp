/*
 * Translates between DXF entity type names and run-time class names. One function goes from a type
 * to a class name through fixed tables, with DIMENSION decided by its kind, and the other asks an
 * entity for its type name. Neither keeps any state.
 */
#include "host/dxf/DxfEntityClassNames.h"

#include "host/db/AcDbUnknownEntity.h"
#include "host/rx/AcRxClass.h"

namespace
{
struct ClassName
{
    std::string_view type;
    const wchar_t* className;
};

// Names are matched exactly, including case. Two types may share a class, as MULTILEADER and
// MLEADER do, so the table cannot be read backwards to a single type.
constexpr ClassName kClassNames[] = {
    {"ATTDEF", L"AcDbAttributeDefinition"},
    {"MPOLYGON", L"AcDbMPolygon"},
    {"VIEWPORT", L"AcDbViewport"},
    {"RAY", L"AcDbRay"},
    {"XLINE", L"AcDbXline"},
    {"LEADER", L"AcDbLeader"},
    {"MULTILEADER", L"AcDbMLeader"},
    {"MLEADER", L"AcDbMLeader"},
    {"MLINE", L"AcDbMline"},
    {"TOLERANCE", L"AcDbFcf"},
    {"SHAPE", L"AcDbShape"},
    {"IMAGE", L"AcDbRasterImage"},
    {"WIPEOUT", L"AcDbWipeout"},
    {"OLEFRAME", L"AcDbOleFrame"},
    {"OLE2FRAME", L"AcDbOle2Frame"},
    {"ACAD_PROXY_ENTITY", L"AcDbProxyEntity"},
    {"ACAD_TABLE", L"AcDbTable"},
    {"LIGHT", L"AcDbLight"},
    {"SUN", L"AcDbSun"},
    {"HELIX", L"AcDbHelix"},
    {"SECTIONOBJECT", L"AcDbSection"},
    {"SURFACE", L"AcDbSurface"},
    {"EXTRUDEDSURFACE", L"AcDbExtrudedSurface"},
    {"LOFTEDSURFACE", L"AcDbLoftedSurface"},
    {"REVOLVEDSURFACE", L"AcDbRevolvedSurface"},
    {"SWEPTSURFACE", L"AcDbSweptSurface"},
    {"PLANESURFACE", L"AcDbPlaneSurface"},
    {"NURBSURFACE", L"AcDbNurbSurface"},
    {"ARC_DIMENSION", L"AcDbArcDimension"},
    {"LARGE_RADIAL_DIMENSION", L"AcDbRadialDimensionLarge"},
    {"PDFUNDERLAY", L"AcDbPdfReference"},
    {"DWFUNDERLAY", L"AcDbDwfReference"},
    {"DGNUNDERLAY", L"AcDbDgnReference"},
    {"GEOPOSITIONMARKER", L"AcDbGeoPositionMarker"},
    {"POINTCLOUD", L"AcDbPointCloud"},
    {"CAMERA", L"AcDbCamera"},
    {"ARCALIGNEDTEXT", L"AcDbArcAlignedText"},
    {"RTEXT", L"RText"},
};

// A DIMENSION's class follows from the low bits of its group 70.
constexpr const wchar_t* kDimensionClasses[] = {
    L"AcDbRotatedDimension",   L"AcDbAlignedDimension", L"AcDb2LineAngularDimension",
    L"AcDbDiametricDimension", L"AcDbRadialDimension",  L"AcDb3PointAngularDimension",
    L"AcDbOrdinateDimension",
};
} // namespace

// The result points to a string literal, so it stays valid and must not be freed.
const wchar_t* dxfEntityClassName(std::string_view type, int dimensionType)
{
    if (type == "DIMENSION")
    {
        // Higher bits are flags and are masked off: 163 is 128 + 32 + 3, which leaves 3,
        // AcDbDiametricDimension. The mask can also leave 7, one past the table's end, and that
        // gives the general AcDbDimension.
        const int kind = dimensionType & 7;
        return kind < 7 ? kDimensionClasses[kind] : L"AcDbDimension";
    }
    for (const ClassName& entry : kClassNames)
        if (entry.type == type)
            return entry.className;
    return nullptr;
}

std::wstring dxfEntityType(const AcDbEntity& entity)
{
    // Asked first, because one class stands for many file types here: the type name is kept in the
    // entity itself, not in its class.
    if (const AcDbUnknownEntity* unknown = AcDbUnknownEntity::cast(&entity))
        return unknown->dxfName();
    const AcRxClass* kind = entity.isA();
    return kind ? kind->dxfName() : std::wstring();
}
