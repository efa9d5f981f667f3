/*
 * Builds one database object from one DXF record, for text, attributes, points, modeller bodies
 * and types kept only by name. Each function makes an empty object, fills it from the record's
 * tags and hands its ownership to the caller; nothing is kept between calls. Text and attributes
 * share one group reader, and the attribute adds a second pass for what only it has. Layer, handle
 * and owner are not read here.
 */
#include "host/dxf/DxfSurfacelessEntities.h"

#include <numbers>

#include "host/db/AcDb3dSolid.h"
#include "host/db/AcDbBody.h"
#include "host/db/AcDbPoint.h"
#include "host/db/AcDbRegion.h"
#include "host/db/AcDbText.h"
#include "host/db/AcDbUnknownEntity.h"
#include "host/dxf/DxfEntityClassNames.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

template <typename Body> std::unique_ptr<AcDbEntity> readBody(const DxfRecord& record)
{
    auto body = std::make_unique<Body>();
    std::string& sat = body->dataForWrite()->satText;
    for (std::size_t i = 1; i < record.tags.size(); ++i)
    {
        const DxfTag& tag = record.tags[i];
        // Extended data starts at a 1001 group, so nothing from there on joins the text.
        if (tag.code == 1001)
            break;
        if (tag.code == 1 || tag.code == 3)
        {
            // The value goes in as written, without the text conversion other readers ask of the
            // context, and each group ends its own line.
            sat += tag.value;
            sat += '\n';
        }
    }
    return body;
}
} // namespace

namespace
{
// The groups of a line of text, into `d`; `verticalCode` is 73 for TEXT and 74 for ATTRIB.
void readTextGroups(const DxfRecord& record, DxfReadContext& context, AcDbTextData& d,
                    int verticalCode)
{
    AcGePoint3d points[2];
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, points, 2, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        switch (tag.code)
        {
        case 1:
            d.textString = context.text(tag);
            break;
        case 39:
            d.thickness = context.real(tag);
            break;
        case 40:
            d.height = context.real(tag);
            break;
        case 41:
            d.widthFactor = context.real(tag);
            break;
        case 50:
            d.rotation = context.real(tag) * kRadiansPerDegree;
            break;
        case 51:
            d.oblique = context.real(tag) * kRadiansPerDegree;
            break;
        case 72:
            d.horizontalMode = static_cast<int>(context.integer(tag));
            break;
        default:
            // The code is a parameter, so it cannot be a case label. In an ATTRIB 73 is the field
            // length and must not be taken for a justification.
            if (tag.code == verticalCode)
                d.verticalMode = static_cast<int>(context.integer(tag));
            break;
        }
    }
    // The turn waits until all tags are read, because the 210 group may follow the points. With
    // normal (0,0,-1) the arbitrary axis rule makes object point (5,2,0) the world point (-5,2,0).
    const AcGeMatrix3d toWorld = dxfObjectToWorld(d.normal);
    d.position = toWorld * points[0];
    d.alignmentPoint = toWorld * points[1];
}
} // namespace

std::unique_ptr<AcDbEntity> readDxfText(const DxfRecord& record, DxfReadContext& context)
{
    auto text = std::make_unique<AcDbText>();
    readTextGroups(record, context, *text->dataForWrite(), 73);
    return text;
}

std::unique_ptr<AcDbAttribute> readDxfAttribute(const DxfRecord& record, DxfReadContext& context)
{
    auto attribute = std::make_unique<AcDbAttribute>();
    readTextGroups(record, context, *attribute->dataForWrite(), 74);
    // readTextGroups passes over 2 and 70, so they are read here. Only bit 1 of the flags counts:
    // 9 hides the attribute, 8 does not.
    for (const DxfTag& tag : record.tags)
    {
        if (tag.code == 2)
            attribute->setTag(context.text(tag));
        else if (tag.code == 70)
            attribute->setInvisible((context.integer(tag) & 1) != 0);
    }
    return attribute;
}

std::unique_ptr<AcDbEntity> readDxfPoint(const DxfRecord& record, DxfReadContext& context)
{
    auto point = std::make_unique<AcDbPoint>();
    AcDbPointData& d = *point->dataForWrite();
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        // The coordinates go straight into the object; unlike a text's, they are not turned by the
        // normal.
        if (takeDxfCoordinate(tag, context, &d.position, 1, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        if (tag.code == 39)
            d.thickness = context.real(tag);
    }
    return point;
}

std::unique_ptr<AcDbEntity> readDxfModellerBody(const DxfRecord& record)
{
    if (record.type == "REGION")
        return readBody<AcDbRegion>(record);
    if (record.type == "BODY")
        return readBody<AcDbBody>(record);
    // 3DSOLID has no test of its own: any type but the two above becomes a solid.
    return readBody<AcDb3dSolid>(record);
}

std::unique_ptr<AcDbEntity>
readDxfUnknownEntity(const DxfRecord& record, DxfReadContext& context,
                     const std::map<std::string, std::wstring>& classNames)
{
    int dimensionType = 0;
    if (record.type == "DIMENSION")
        if (const DxfTag* kind = record.find(70))
            dimensionType = static_cast<int>(context.integer(*kind));
    std::wstring className;
    // The host's own name wins over one from the CLASSES section; the generic name is used when
    // neither knows the type.
    if (const wchar_t* known = dxfEntityClassName(record.type, dimensionType))
        className = known;
    else if (auto found = classNames.find(std::string(record.type)); found != classNames.end())
        className = found->second;
    else
        className = L"AcDbUnknownEntity";
    const std::wstring type = context.text(record.type);
    return std::make_unique<AcDbUnknownEntity>(className.c_str(), type.c_str());
}
