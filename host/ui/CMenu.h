#pragma once
#include <memory>
#include <vector>

#include "host/ui/CWnd.h"

// A loaded menu: a copy of a menu resource, its popups as menus of their own owned by it.
struct HMENU__
{
    MenuTemplate::Item item;
    std::vector<std::unique_ptr<HMENU__>> popups; // one per item, null for a plain item
};
using HMENU = HMENU__*;

// Loads menu `id` of `module`'s resources; null when it has none. Destroy it with DestroyMenu.
HMENU LoadMenuW(HINSTANCE module, UINT id);
BOOL DestroyMenu(HMENU menu);
// Menus loaded and not yet destroyed, in this process.
int liveMenuCount();

class CMenu
{
  public:
    CMenu() = default;
    ~CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    // The popup at `position`; a wrapper valid as long as this menu, null when none is there.
    CMenu* GetSubMenu(int position);
    // Shows the menu at the screen point. With TPM_RETURNCMD returns the chosen command (0 when
    // dismissed); otherwise sends it to `owner` as WM_COMMAND unless TPM_NONOTIFY.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

  private:
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
