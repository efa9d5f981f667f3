#pragma once
#include <span>
#include <string_view>

// The control ids of the module's dialogs, by name: the templates
// (res/dialogs/*.dlg, which name their controls with these constants), the dialog classes,
// `lumora options` and the tests use them. Ids are per template: the same number is another
// control on another page. The numbers never change, since stored scripts give them.
//
// Each namespace is one template: kTemplate is its resource id, then one line per control in the
// form `inline constexpr int kName = NUMBER;`, which the resource compiler reads.

struct NamedControl
{
    std::string_view name; // the constant's name without its k, first letter small: "creaseAngle"
    int id;
};

namespace OptionsDialogIds
{
inline constexpr int kTemplate = 19000;
inline constexpr int kTabs = 19004;
} // namespace OptionsDialogIds

namespace FormatPageIds
{
inline constexpr int kTemplate = 19001;
inline constexpr int kEntityPrefix = 19005;
inline constexpr int kLayerPrefix = 19007;
inline constexpr int kNameClass = 19029;
inline constexpr int kNameHandle = 19030;
inline constexpr int kNameLayer = 19031;
inline constexpr int kNameBlock = 19032;
inline constexpr int kIndentType = 19020;
inline constexpr int kIndentSize = 19021;
inline constexpr int kCompression = 19022;
inline constexpr int kModelFromDrawing = 19037;
inline constexpr int kModelCustom = 19038;
inline constexpr int kCustomModelName = 19009;
} // namespace FormatPageIds

namespace GeometryPageIds
{
inline constexpr int kTemplate = 19002;
inline constexpr int kCreaseAngle = 19023;
inline constexpr int kCreaseSpin = 19025;
inline constexpr int kScaleFactor = 19032;
inline constexpr int kPresets = 19040;
inline constexpr int kDecimalPlaces = 19033;
inline constexpr int kFlipYZ = 19030;
inline constexpr int kWorldCoordinates = 19035;
inline constexpr int kUcsCoordinates = 19036;
inline constexpr int kExtentsCoordinates = 19037;
inline constexpr int kExportLines = 19041;
inline constexpr int kExportFills = 19042;
inline constexpr int kExportText = 19043;
} // namespace GeometryPageIds

namespace AdvancedPageIds
{
inline constexpr int kTemplate = 19009;
inline constexpr int kBackground = 19028;
inline constexpr int kSkySwatch = 19035;
inline constexpr int kGroundSwatch = 19036;
inline constexpr int kReuseMaterial = 19029;
inline constexpr int kDefaultViewpoint = 19030;
inline constexpr int kHyperlinks = 19008;
} // namespace AdvancedPageIds

namespace AboutDialogIds
{
inline constexpr int kTemplate = 19003;
inline constexpr int kTitle = 19009;
inline constexpr int kVersion = 19010;
inline constexpr int kLink = 19008;
} // namespace AboutDialogIds

namespace MaterialDialogIds
{
inline constexpr int kTemplate = 19005;
inline constexpr int kEmissiveSwatch = 19016;
inline constexpr int kSpecularSwatch = 19015;
inline constexpr int kAmbientEdit = 19014;
inline constexpr int kAmbientSlider = 19011;
inline constexpr int kShininessEdit = 19017;
inline constexpr int kShininessSlider = 19013;
inline constexpr int kTransparencyEdit = 19018;
inline constexpr int kTransparencySlider = 19012;
} // namespace MaterialDialogIds

// The export file dialog's extension below the platform's save dialog.
namespace FileOptionsIds
{
inline constexpr int kTemplate = 19008;
inline constexpr int kOptionsButton = 19031;
} // namespace FileOptionsIds

// The named controls of the options dialog's page `tab` (0 Geometry, 1 Format, 2 Advanced);
// empty for another tab.
std::span<const NamedControl> optionsPageControls(int tab);
// The id of the control `name` on page `tab`; 0 when there is none.
int optionsPageControlId(int tab, std::string_view name);
