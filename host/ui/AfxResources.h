#pragma once
#include <memory>

#include "host/ui/UiResourceText.h"

// The resource chain of the dialog framework. A resource module carries its dialogs, menus and
// bitmaps as data resources in their text form (host/win/ResourceModule.h: types "DIALOG" and
// "MENU" by number, all bitmaps in "BITMAP" 19100); a program may also register resources under an
// instance handle of its own. Lookups search the current resource module first, then every
// registered one in the order of registration.

enum class ResourceType
{
    kDialog,
    kMenu,
    kBitmap,
};
inline constexpr ResourceType RT_DIALOG = ResourceType::kDialog;
inline constexpr ResourceType RT_MENU = ResourceType::kMenu;
inline constexpr ResourceType RT_BITMAP = ResourceType::kBitmap;

// Makes the resources of `module` known (replacing what it had); null resources forget it.
void AfxRegisterUiResources(HINSTANCE module, std::shared_ptr<const UiResources> resources);

// The module searched first: the one the host's resource-handle stack made current
// (AcApDocManager::pushResourceHandle), else the one set here; null when neither is.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The module that holds the resource `id` of `type`, searched as above; null when none does.
HINSTANCE AfxFindResourceHandle(UINT id, ResourceType type);
// The resources `module` registered; null when it registered none.
const UiResources* AfxUiResourcesOf(HINSTANCE module);
// The dialog template or menu `id` of `module` alone (registered or carried as data); null when
// it has none.
const DialogTemplate* findDialogTemplateIn(HINSTANCE module, UINT id);
const MenuTemplate* findMenuTemplateIn(HINSTANCE module, UINT id);

// The dialog template `id` (or menu, or bitmap by name) along the chain; null when missing.
const DialogTemplate* AfxFindDialogTemplate(UINT id);
const MenuTemplate* AfxFindMenuTemplate(UINT id);
const BitmapTemplate* AfxFindBitmap(std::wstring_view name);
