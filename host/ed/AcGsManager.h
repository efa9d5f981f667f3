#pragma once
#include <memory>
#include <vector>

class AcGsView;

// Makes and destroys graphics views.
class AcGsClassFactory
{
  public:
    // A new plan view (see AcGsView), owned by the caller until given to deleteView.
    AcGsView* createView();
    // Destroys a view made by createView; null is ignored.
    void deleteView(AcGsView* view);
};

// The views a drawing window shows. The device does not own them: erase takes a view off without
// destroying it.
class AcGsDevice
{
  public:
    void add(AcGsView* view);
    // False when the device does not hold `view`.
    bool erase(AcGsView* view);
    bool contains(const AcGsView* view) const;
    int numViews() const { return static_cast<int>(m_views.size()); }

  private:
    std::vector<AcGsView*> m_views;
};

// The graphics system of the drawing window: its class factory, its device, and the views of the
// window's viewports (acgsGetGsView). Views of a drawing that stopped being the working one are
// dropped.
class AcGsManager
{
  public:
    AcGsManager();
    ~AcGsManager();
    AcGsManager(const AcGsManager&) = delete;
    AcGsManager& operator=(const AcGsManager&) = delete;

    AcGsClassFactory* getGSClassFactory() { return &m_factory; }
    AcGsDevice* getGsDevice() { return &m_device; }

    // Host-internal (acgsGetGsView): the view of a viewport, made when asked; null when there is
    // none and none is to be made, or the drawing has no such viewport.
    AcGsView* viewportView(int viewportNumber, bool create);

  private:
    struct ViewportView;

    void forgetViewsOfOtherDrawings();

    AcGsClassFactory m_factory;
    AcGsDevice m_device;
    std::vector<ViewportView> m_viewportViews;
    long long m_drawingSerial = -1;
};
