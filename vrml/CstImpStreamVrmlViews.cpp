// The optional nodes before the model: the viewpoint of the current view, one viewpoint per named
// view, and the background. Viewpoints are made in the frame the model is written in: the
// geometry's transform (the driver's scaling and coordinate system) moves the cameras as it moves
// the points, and Y and Z are exchanged when the settings ask for it.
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
#include "host/ed/acgsViewCamera.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/ViewpointCamera.h"

namespace
{
// A view whose name is empty (a damaged drawing) still needs a name after DEF.
constexpr const wchar_t* kEmptyViewName = L"View";

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kEighthTurn = 0.7853981633974483;
// The ground reaches up to the horizon; a quarter turn rounded up would pass it, which the
// format forbids.
constexpr double kGroundToHorizon = 1.5707;

// The point as the model's vertices are written with Y and Z exchanged.
AcGePoint3d flipped(const AcGePoint3d& p)
{
    return {p.x, p.z, -p.y};
}

// The same exchange for a direction; a zero stays a zero, not a negative one.
AcGeVector3d flipped(const AcGeVector3d& v)
{
    return {v.x, v.z, 0.0 - v.y};
}

// The camera from eye to target, both in world coordinates, in the frame of the written model:
// moved by the geometry's transform, the drawing's Z axis up; with Y and Z exchanged, all three
// mapped as the vertices are.
void cameraInModelFrame(const AcGeMatrix3d& geometry, const AcGePoint3d& eye,
                        const AcGePoint3d& target, bool flipYZ, Viewpoint& viewpoint)
{
    const AcGePoint3d movedEye = geometry * eye;
    const AcGePoint3d movedTarget = geometry * target;
    const AcGeVector3d up = geometry * AcGeVector3d::kZAxis;
    if (flipYZ)
        CstImpStreamVrml::computeViewpoint(flipped(movedEye), flipped(movedTarget), flipped(up),
                                           viewpoint);
    else
        CstImpStreamVrml::computeViewpoint(movedEye, movedTarget, up, viewpoint);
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
    if (database() == nullptr || database()->getViewTable(table, AcDb::kForRead) != Acad::eOk)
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
        // The named view's camera as the host shows it: its centre, height and lens place the
        // eye, as for the current viewport.
        AcGsView camera;
        acgsLoadSavedView(*record, database(), camera);
        record->close();

        Viewpoint viewpoint;
        cameraInModelFrame(m_geometryTransform, camera.position(), camera.target(),
                           m_settings.flipYZ, viewpoint);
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

    using Utf16 = CVrmlLineWriter::Utf16;
    CVrmlNumbers& n = numbers();
    out().line("DEF ", Utf16{identifier}, " Viewpoint {");
    out().line("position ", n.value(position.x), " ", n.value(position.y), " ",
               n.value(position.z));
    out().line("orientation ", n.direction(axis.x, axis.y, axis.z, angle));
    // A view name is the user's text: a quotation mark in it must not end the string.
    if (description != nullptr)
        out().line("description \"", Utf16{escapeQuoted(description)}, "\"");
    // The node ends at the margin, with an empty line after it, whatever the depth.
    out().lineAtMargin("}");
    out().line();
}

void CstImpStreamVrml::writeBackground()
{
    const CVrmlNumbers& n = numbers();
    const CVrmlNumbers::List sky = n.color(m_settings.skyColor);
    const CVrmlNumbers::List ground = n.color(m_settings.groundColor);
    // A colour list needs one angle fewer than colours, or browsers refuse the node and draw no
    // ground. Each colour stands three times, so two angles: the sky is one colour down to the
    // horizon, and the ground one colour from below up to the horizon.
    const CVrmlNumbers::List eighth = n.direction(kEighthTurn);
    const CVrmlNumbers::List quarter = n.direction(kQuarterTurn);
    const CVrmlNumbers::List horizon = n.direction(kGroundToHorizon);

    noteNodeName(L"Background01");
    // The model keeps Z up unless Y and Z are exchanged: then the background's sky, which VRML
    // puts above +Y, is turned up onto +Z.
    const bool turned = !m_settings.flipYZ;
    if (turned)
    {
        out().line("Transform {");
        out().line("rotation 1 0 0 ", quarter);
        out().line("children [");
    }
    out().line("DEF Background01 Background {");
    out().line("skyColor [ ", sky, ", ", sky, ", ", sky, "]");
    out().line("skyAngle [ ", eighth, ", ", quarter, "]");
    out().line("groundColor [ ", ground, ", ", ground, ", ", ground, "]");
    out().line("groundAngle [ ", eighth, ", ", horizon, "]");
    out().line("}");
    if (turned)
    {
        out().line("]");
        out().line("}");
    }
    out().line();
}

bool CstImpStreamVrml::getCurrentViewpoint(Viewpoint& viewpoint)
{
    // A query of its own, also outside a write: it reads the setting when it runs.
    const bool flipYZ = LumoraPreferences::getInstance()->flipYZ();
    int viewportNumber = 0;
    if (!currentViewportNumber(viewportNumber))
        return false;
    if (AcGsView* view = acgsGetGsView(viewportNumber, false))
    {
        cameraInModelFrame(m_geometryTransform, view->position(), view->target(), flipYZ,
                           viewpoint);
        return true;
    }
    AcGsManager* manager = acgsGetGsManager(nullptr);
    if (manager == nullptr)
        return false;
    const TemporaryGsView temporary(*manager, viewportNumber);
    if (temporary.view() == nullptr)
        return false;
    cameraInModelFrame(m_geometryTransform, temporary.view()->position(),
                       temporary.view()->target(), flipYZ, viewpoint);
    return true;
}

void CstImpStreamVrml::computeViewpoint(const AcGePoint3d& eye, const AcGePoint3d& target,
                                        const AcGeVector3d& up, Viewpoint& viewpoint)
{
    viewpoint.setPosition(eye);
    viewpoint.setOrientation(viewpointOrientation(eye, target, up));
}
