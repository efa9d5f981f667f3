#pragma once
#include <map>

#include <QWidget>

#include "host/ui/HWND.h"

// Keeps Qt widgets in step with a tree of model windows: one widget per window, made when the
// mirror is made and for windows created later, changed whenever the model says a window changed
// (text, state, geometry, font, style, enabled, visible, painting), and the user's actions on them
// turned into the messages of host/ui/UserInput.h. The root widget stands for `root` itself and
// paints what its WM_PAINT fills.
class QtWindowMirror : public WindowObserver
{
  public:
    QtWindowMirror(HWND root, QWidget* rootWidget);
    ~QtWindowMirror() override;
    QtWindowMirror(const QtWindowMirror&) = delete;
    QtWindowMirror& operator=(const QtWindowMirror&) = delete;

    void windowChanged(HWND window, WindowChange change) override;

    // A widget for a window that paints through WM_PAINT (a dialog's client area), to be the root
    // widget of a mirror.
    static QWidget* paintedWidget(HWND window, QWidget* parent);

    // The widget of `window`; null for none.
    QWidget* widgetOf(HWND window) const;
    // The widget of `window` in any mirror alive; null for none.
    static QWidget* widgetShowing(HWND window);
    HWND root() const { return m_root; }

  private:
    void build(HWND window, QWidget* parent);
    QWidget* makeWidget(HWND window, QWidget* parent);
    void refresh(HWND window, WindowChange change);
    void refreshState(HWND window, QWidget* widget);
    void refreshLinkColour(HWND window, QWidget* widget);
    bool contains(HWND window) const;

    HWND m_root;
    std::map<HWND, QWidget*> m_widgets;
    bool m_updating = false;
};
