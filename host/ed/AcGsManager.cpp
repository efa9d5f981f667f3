/*
 * Keeps at most one view per viewport number of the working drawing and lists the same views,
 * unowned, in the device. A lookup first compares the drawing's serial with the remembered one and
 * empties both lists on a mismatch. It then searches by number and builds a view only on request.
 */
#include "host/ed/AcGsManager.h"

#include <algorithm>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acgsGetGsView.h"

AcGsView* AcGsClassFactory::createView()
{
    return new AcGsView;
}

void AcGsClassFactory::deleteView(AcGsView* view)
{
    delete view;
}

void AcGsDevice::add(AcGsView* view)
{
    if (view != nullptr && !contains(view))
        m_views.push_back(view);
}

bool AcGsDevice::erase(AcGsView* view)
{
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return false;
    m_views.erase(found);
    return true;
}

bool AcGsDevice::contains(const AcGsView* view) const
{
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

struct AcGsManager::ViewportView
{
    int viewportNumber;
    std::unique_ptr<AcGsView> view;
};

AcGsManager::AcGsManager() = default;

AcGsManager::~AcGsManager()
{
    for (ViewportView& entry : m_viewportViews)
        m_device.erase(entry.view.get());
}

void AcGsManager::forgetViewsOfOtherDrawings()
{
    const AcDbDatabase* database = acdbCurDwg();
    // -1 means no working drawing and is also the starting value of m_drawingSerial, so a fresh
    // manager without a drawing has nothing to drop.
    const long long serial = database ? database->serial() : -1;
    if (serial == m_drawingSerial)
        return;
    for (ViewportView& entry : m_viewportViews)
        m_device.erase(entry.view.get());
    m_viewportViews.clear();
    m_drawingSerial = serial;
}

AcGsView* AcGsManager::viewportView(int viewportNumber, bool create)
{
    forgetViewsOfOtherDrawings();
    for (const ViewportView& entry : m_viewportViews)
        if (entry.viewportNumber == viewportNumber)
            return entry.view.get();
    if (!create)
        return nullptr;
    auto view = std::make_unique<AcGsView>();
    // The view joins the device and the cache after its camera is read; on failure the unique_ptr
    // frees it and both lists stay unchanged.
    if (!acgsGetViewParameters(viewportNumber, view.get()))
        return nullptr;
    m_device.add(view.get());
    m_viewportViews.push_back({viewportNumber, std::move(view)});
    return m_viewportViews.back().view.get();
}
