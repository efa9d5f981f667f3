#pragma once
#include <memory>

#include "host/ui/UiResourceText.h"

// The resource chain of the dialog framework: every module that holds dialogs, menus and bitmaps
// registers them under its instance handle; lookups search the current resource module first, then
// every registered one in the order of registration.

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

// The dialog template `id` (or menu, or bitmap by name) along the chain; null when missing.
const DialogTemplate* AfxFindDialogTemplate(UINT id);
const MenuTemplate* AfxFindMenuTemplate(UINT id);
const BitmapTemplate* AfxFindBitmap(std::wstring_view name);
