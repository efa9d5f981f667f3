/*
 * Maps readable control names to the numeric ids of the three option pages, for callers that
 * address a control by page and name. Each page has its own constant table, optionsPageControls
 * picks one by tab index, and optionsPageControlId searches it. The page must be part of every
 * lookup because the same number means different controls on different pages.
 */
#include "ui/DialogControlIds.h"

namespace
{
// clang-format off
constexpr NamedControl kFormat[] = {
    {"entityPrefix", FormatPageIds::kEntityPrefix}, {"layerPrefix", FormatPageIds::kLayerPrefix},
    {"nameClass", FormatPageIds::kNameClass}, {"nameHandle", FormatPageIds::kNameHandle},
    {"nameLayer", FormatPageIds::kNameLayer}, {"nameBlock", FormatPageIds::kNameBlock},
    {"indentType", FormatPageIds::kIndentType}, {"indentSize", FormatPageIds::kIndentSize},
    {"compression", FormatPageIds::kCompression},
    {"modelFromDrawing", FormatPageIds::kModelFromDrawing},
    {"modelCustom", FormatPageIds::kModelCustom},
    {"customModelName", FormatPageIds::kCustomModelName},
};
// Here 19030 is flipYZ, whereas the Format table uses it for nameHandle and the Advanced table for
// defaultViewpoint.
constexpr NamedControl kGeometry[] = {
    {"creaseAngle", GeometryPageIds::kCreaseAngle}, {"creaseSpin", GeometryPageIds::kCreaseSpin},
    {"scaleFactor", GeometryPageIds::kScaleFactor}, {"presets", GeometryPageIds::kPresets},
    {"decimalPlaces", GeometryPageIds::kDecimalPlaces}, {"flipYZ", GeometryPageIds::kFlipYZ},
    {"worldCoordinates", GeometryPageIds::kWorldCoordinates},
    {"ucsCoordinates", GeometryPageIds::kUcsCoordinates},
    {"extentsCoordinates", GeometryPageIds::kExtentsCoordinates},
    {"exportLines", GeometryPageIds::kExportLines}, {"exportFills", GeometryPageIds::kExportFills},
    {"exportText", GeometryPageIds::kExportText},
};
constexpr NamedControl kAdvanced[] = {
    {"background", AdvancedPageIds::kBackground}, {"skySwatch", AdvancedPageIds::kSkySwatch},
    {"groundSwatch", AdvancedPageIds::kGroundSwatch},
    {"reuseMaterial", AdvancedPageIds::kReuseMaterial},
    {"defaultViewpoint", AdvancedPageIds::kDefaultViewpoint},
    {"hyperlinks", AdvancedPageIds::kHyperlinks},
};
// clang-format on
} // namespace

// The spans point into constant tables that live as long as the program, so callers may keep them.
// The case numbers follow the order in which CDlgOptions adds its tabs.
std::span<const NamedControl> optionsPageControls(int tab)
{
    switch (tab)
    {
    case 0:
        return kGeometry;
    case 1:
        return kFormat;
    case 2:
        return kAdvanced;
    default:
        return {};
    }
}

// The comparison is exact, including case. Tab 0 with "creaseAngle" gives 19023; tab 1 with the
// same name gives 0, as does a tab outside 0 to 2, whose table is empty.
int optionsPageControlId(int tab, std::string_view name)
{
    for (const NamedControl& control : optionsPageControls(tab))
        if (control.name == name)
            return control.id;
    return 0;
}
