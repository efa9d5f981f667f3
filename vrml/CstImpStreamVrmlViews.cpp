// The optional nodes before the model: the viewpoint of the current view, one viewpoint per named
// view, and the background. Viewpoints are made in the frame the model is written in: the
// drawing's world coordinates, with Y and Z exchanged when the settings ask for it (the scaling
// and the coordinate system the driver applies to the geometry are not applied to cameras).
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"
#include "host/ed/AcGsManager.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acgsGetGsView.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/ViewpointCamera.h"

namespace
{
// A view whose name is empty (a damaged drawing) still needs a name after DEF.
constexpr const wchar_t* kEmptyViewName = L"View";

// Directions and angles have no drawing unit: the decimal places chosen for coordinates (0 for a
// drawing in millimetres, say) would turn a quarter turn of 1.5708 into 2 and swing the camera off
// its target. They keep at least this many places.
constexpr int kMinDirectionPlaces = 4;

std::wstring directionText(std::initializer_list<double> values)
{
    const int places = std::max(CVrmlTextOutput::currentDecimalPlaces(), kMinDirectionPlaces);
    return CVrmlTextOutput::formatNumberList(values.begin(), static_cast<int>(values.size()),
                                             places);
}

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kEighthTurn = 0.7853981633974483;
// The ground reaches up to the horizon; a quarter turn rounded up would pass it, which the
// format forbids.
constexpr double kGroundToHorizon = 1.5707;

bool flipYZ()
{
    return LumoraPreferences::getInstance()->flipYZ();
}

// The point as the model's vertices are written with Y and Z exchanged.
AcGePoint3d flipped(const AcGePoint3d& p)
{
    return {p.x, p.z, -p.y};
}

// The camera from eye to target in the frame of the written model: Z up as drawn, or, with Y and
// Z exchanged, both points mapped as the vertices are and Y up.
void cameraInModelFrame(const AcGePoint3d& eye, const AcGePoint3d& target, Viewpoint& viewpoint)
{
    if (flipYZ())
        CstImpStreamVrml::computeViewpoint(flipped(eye), flipped(target), AcGeVector3d::kYAxis,
                                           viewpoint);
    else
        CstImpStreamVrml::computeViewpoint(eye, target, AcGeVector3d::kZAxis, viewpoint);
}

// The number of the current viewport ("cvport"); false when it cannot be read.
bool currentViewportNumber(int& number)
{
    resbuf value{};
    if (acedGetVar(L"cvport", &value) != RTNORM)
        return false;
    if (value.restype == RTSTR)
        acutDelString(value.resval.rstring);
    if (value.restype != RTSHORT)
        return false;
    number = value.resval.rint;
    return true;
}

// A graphics view made for one reading of a viewport's camera and removed again with the owner.
class TemporaryGsView
{
  public:
    TemporaryGsView(AcGsManager& manager, int viewportNumber) : m_manager(manager)
    {
        AcGsClassFactory* factory = m_manager.getGSClassFactory();
        m_view = factory != nullptr ? factory->createView() : nullptr;
        // A view whose parameters did not load would hand out a made-up camera.
        m_loaded = m_view != nullptr && acgsGetViewParameters(viewportNumber, m_view);
    }
    ~TemporaryGsView()
    {
        if (m_view == nullptr)
            return;
        if (AcGsDevice* device = m_manager.getGsDevice())
            device->erase(m_view);
        m_manager.getGSClassFactory()->deleteView(m_view);
    }
    TemporaryGsView(const TemporaryGsView&) = delete;
    TemporaryGsView& operator=(const TemporaryGsView&) = delete;

    // The loaded view, or null.
    AcGsView* view() const { return m_loaded ? m_view : nullptr; }

  private:
    AcGsManager& m_manager;
    AcGsView* m_view = nullptr;
    bool m_loaded = false;
};
} // namespace

void CstImpStreamVrml::writeDefaultViewpoint()
{
    // Without a current view the node keeps VRML's own default camera.
    Viewpoint viewpoint;
    getCurrentViewpoint(viewpoint);
    writeViewpoint(viewpoint, L"Default", L"Default");
}

void CstImpStreamVrml::writeStandardViewpoints() {}

void CstImpStreamVrml::writeViews()
{
    AcDbViewTable* table = nullptr;
    if (m_database == nullptr || m_database->getViewTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbViewTableIterator* iterator = nullptr;
    table->newIterator(iterator, true, true);
    const std::unique_ptr<AcDbViewTableIterator> owner(iterator);
    for (; iterator != nullptr && !iterator->done(); iterator->step(true, true))
    {
        AcDbViewTableRecord* record = nullptr;
        if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk || record == nullptr)
            continue;
        const wchar_t* name = nullptr;
        record->getName(name);
        const std::wstring viewName = name != nullptr ? name : L"";
        const AcGePoint3d target = record->target();
        // The view direction points from the target toward the viewer.
        const AcGePoint3d eye = target + record->viewDirection();
        record->close();

        Viewpoint viewpoint;
        cameraInModelFrame(eye, target, viewpoint);
        writeViewpoint(viewpoint, viewName.c_str(), viewName.c_str());
    }
    table->close();
}

void CstImpStreamVrml::writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                                      const wchar_t* description)
{
    std::wstring identifier = name != nullptr ? name : L"";
    makeIdentifier(identifier);
    if (identifier.empty())
        identifier = kEmptyViewName;
    noteNodeName(identifier);

    const AcGePoint3d position = viewpoint.position();
    AcGeVector3d axis;
    double angle = 0.0;
    viewpoint.orientation().toAxisAngle(axis, angle);

    const int d = m_depth;
    line(d, L"DEF " + identifier + L" Viewpoint {\n");
    line(d + 1, L"position " + numberText(position.x) + L" " + numberText(position.y) + L" " +
                    numberText(position.z) + L"\n");
    line(d + 1, L"orientation " + directionText({axis.x, axis.y, axis.z, angle}) + L"\n");
    // A view name is the user's text: a quotation mark in it must not end the string.
    if (description != nullptr)
        line(d + 1, L"description \"" + escapeQuoted(description) + L"\"\n");
    writeText(L"}\n\n");
}

void CstImpStreamVrml::writeBackground()
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    double r = 0.0, g = 0.0, b = 0.0;
    colorToRgb(static_cast<int>(settings.skyColor()), r, g, b);
    const std::wstring sky = formatNumbers(3, r, g, b);
    colorToRgb(static_cast<int>(settings.groundColor()), r, g, b);
    const std::wstring ground = formatNumbers(3, r, g, b);
    // A colour list needs one angle fewer than colours, or browsers refuse the node and draw no
    // ground. Each colour stands three times, so two angles: the sky is one colour down to the
    // horizon, and the ground one colour from below up to the horizon.
    const std::wstring eighth = directionText({kEighthTurn});
    const std::wstring skyLine = L"skyColor [ " + sky + L", " + sky + L", " + sky + L"]\n";
    const std::wstring skyAngleLine =
        L"skyAngle [ " + eighth + L", " + directionText({kQuarterTurn}) + L"]\n";
    const std::wstring groundLine =
        L"groundColor [ " + ground + L", " + ground + L", " + ground + L"]\n";
    const std::wstring groundAngleLine =
        L"groundAngle [ " + eighth + L", " + directionText({kGroundToHorizon}) + L"]\n";

    const int d = m_depth;
    noteNodeName(L"Background01");
    if (settings.flipYZ())
    {
        line(d, L"DEF Background01 Background {\n");
        line(d + 1, skyLine);
        line(d + 1, skyAngleLine);
        line(d + 1, groundLine);
        line(d + 1, groundAngleLine);
        line(d, L"}\n");
        writeText(L"\n");
        return;
    }
    // The model keeps Z up: the background's sky, which VRML puts above +Y, is turned up onto +Z.
    line(d, L"Transform {\n");
    line(d + 1, L"rotation 1 0 0 " + directionText({kQuarterTurn}) + L"\n");
    line(d + 1, L"children [\n");
    line(d + 2, L"DEF Background01 Background {\n");
    line(d + 3, skyLine);
    line(d + 3, skyAngleLine);
    line(d + 3, groundLine);
    line(d + 3, groundAngleLine);
    line(d + 2, L"}\n");
    line(d + 1, L"]\n");
    line(d, L"}\n");
    writeText(L"\n");
}

bool CstImpStreamVrml::getCurrentViewpoint(Viewpoint& viewpoint)
{
    int viewportNumber = 0;
    if (!currentViewportNumber(viewportNumber))
        return false;
    if (AcGsView* view = acgsGetGsView(viewportNumber, false))
    {
        cameraInModelFrame(view->position(), view->target(), viewpoint);
        return true;
    }
    AcGsManager* manager = acgsGetGsManager(nullptr);
    if (manager == nullptr)
        return false;
    const TemporaryGsView temporary(*manager, viewportNumber);
    if (temporary.view() == nullptr)
        return false;
    cameraInModelFrame(temporary.view()->position(), temporary.view()->target(), viewpoint);
    return true;
}

void CstImpStreamVrml::computeViewpoint(const AcGePoint3d& eye, const AcGePoint3d& target,
                                        const AcGeVector3d& up, Viewpoint& viewpoint)
{
    viewpoint.setPosition(eye);
    viewpoint.setOrientation(viewpointOrientation(eye, target, up));
}
