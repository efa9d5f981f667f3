/*
 * Loads menu resources into private copies and shows them through the backend. LoadMenuW copies a
 * template into a tree of HMENU__ nodes, and CMenu holds the root handle and hands out wrappers
 * for its popups. Destroying a CMenu object does not free the menu: DestroyMenu must be called,
 * which also keeps the live count right.
 */
#include "host/ui/CMenu.h"

#include "host/ui/AfxResources.h"
#include "host/ui/UiBackend.h"

namespace
{
int g_liveMenus = 0;

// Recurses once per popup level. A null entry is kept for a plain item so that popups and
// item.items share the same positions, which GetSubMenu relies on.
std::unique_ptr<HMENU__> copyMenu(const MenuTemplate::Item& item)
{
    auto menu = std::make_unique<HMENU__>();
    menu->item = item;
    for (const MenuTemplate::Item& child : item.items)
        menu->popups.push_back(child.items.empty() ? nullptr : copyMenu(child));
    return menu;
}
} // namespace

HMENU LoadMenuW(HINSTANCE module, UINT id)
{
    const MenuTemplate* menu = findMenuTemplateIn(module, id);
    if (!menu)
        return nullptr;
    // The template is only a list of items, so a root item is made to hold them and the whole menu
    // copies like any popup.
    MenuTemplate::Item root;
    root.items = menu->items;
    ++g_liveMenus;
    return copyMenu(root).release();
}

BOOL DestroyMenu(HMENU menu)
{
    if (!menu)
        return FALSE;
    delete menu;
    --g_liveMenus;
    return TRUE;
}

int liveMenuCount()
{
    return g_liveMenus;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

// Wrappers from GetSubMenu are deleted here, while the popups themselves stay with the returned
// menu.
HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    m_subMenus.clear();
    return menu;
}

BOOL CMenu::LoadMenu(UINT id)
{
    return Attach(LoadMenuW(AfxFindResourceHandle(id, RT_MENU), id));
}

BOOL CMenu::DestroyMenu()
{
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? static_cast<int>(m_hMenu->item.items.size()) : -1;
}

// Gives 0 for a bad position and -1, as a UINT, for an item that opens a popup.
UINT CMenu::GetMenuItemID(int position) const
{
    if (!m_hMenu || position < 0 || position >= GetMenuItemCount())
        return 0;
    const MenuTemplate::Item& item = m_hMenu->item.items[static_cast<std::size_t>(position)];
    return item.items.empty() ? item.id : static_cast<UINT>(-1);
}

CMenu* CMenu::GetSubMenu(int position)
{
    if (!m_hMenu || position < 0 || position >= GetMenuItemCount())
        return nullptr;
    HMENU popup = m_hMenu->popups[static_cast<std::size_t>(position)].get();
    if (!popup)
        return nullptr;
    auto wrapper = std::make_unique<CMenu>();
    // The wrapper only borrows the popup, which the loaded menu owns, so it must not be destroyed
    // through the wrapper.
    wrapper->m_hMenu = popup;
    m_subMenus.push_back(std::move(wrapper));
    return m_subMenus.back().get();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    if (!m_hMenu)
        return FALSE;
    const UINT command = AfxGetUiBackend().trackPopupMenu(m_hMenu->item, x, y,
                                                          owner ? owner->GetSafeHwnd() : nullptr);
    // The caller gets the command itself and no WM_COMMAND is sent, even with an owner.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command && owner && !(flags & TPM_NONOTIFY))
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return TRUE;
}
