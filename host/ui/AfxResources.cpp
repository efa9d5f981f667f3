#include "host/ui/AfxResources.h"

#include <vector>

#include "host/ap/AcApDocManager.h"

namespace
{
struct Registered
{
    HINSTANCE module;
    std::shared_ptr<const UiResources> resources;
};

std::vector<Registered>& registry()
{
    static std::vector<Registered> modules;
    return modules;
}

HINSTANCE& setHandle()
{
    static HINSTANCE handle = nullptr;
    return handle;
}

// The module the host's resource-handle stack made current, else the one set here.
HINSTANCE currentHandle()
{
    HINSTANCE pushed = AcApDocManager::instance().curResourceHandle();
    return pushed ? pushed : setHandle();
}

bool holds(const UiResources& resources, UINT id, ResourceType type)
{
    switch (type)
    {
    case ResourceType::kDialog:
        return resources.dialog(id) != nullptr;
    case ResourceType::kMenu:
        return resources.menu(id) != nullptr;
    case ResourceType::kBitmap:
        return false;
    }
    return false;
}

// The registered modules in search order: the current one first.
template <typename Visit> const void* searchChain(Visit visit)
{
    if (const UiResources* current = AfxUiResourcesOf(currentHandle()))
        if (const void* found = visit(*current, currentHandle()))
            return found;
    for (const Registered& entry : registry())
        if (entry.module != currentHandle())
            if (const void* found = visit(*entry.resources, entry.module))
                return found;
    return nullptr;
}
} // namespace

void AfxRegisterUiResources(HINSTANCE module, std::shared_ptr<const UiResources> resources)
{
    auto& modules = registry();
    for (auto it = modules.begin(); it != modules.end(); ++it)
        if (it->module == module)
        {
            if (resources)
                it->resources = std::move(resources);
            else
                modules.erase(it);
            return;
        }
    if (resources)
        modules.push_back({module, std::move(resources)});
}

HINSTANCE AfxGetResourceHandle()
{
    return currentHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    setHandle() = module;
}

const UiResources* AfxUiResourcesOf(HINSTANCE module)
{
    for (const Registered& entry : registry())
        if (entry.module == module)
            return entry.resources.get();
    return nullptr;
}

HINSTANCE AfxFindResourceHandle(UINT id, ResourceType type)
{
    HINSTANCE found = nullptr;
    searchChain(
        [&](const UiResources& resources, HINSTANCE module) -> const void*
        {
            if (!holds(resources, id, type))
                return nullptr;
            found = module;
            return &resources;
        });
    return found;
}

const DialogTemplate* AfxFindDialogTemplate(UINT id)
{
    return static_cast<const DialogTemplate*>(
        searchChain([id](const UiResources& resources, HINSTANCE) -> const void*
                    { return resources.dialog(id); }));
}

const MenuTemplate* AfxFindMenuTemplate(UINT id)
{
    return static_cast<const MenuTemplate*>(
        searchChain([id](const UiResources& resources, HINSTANCE) -> const void*
                    { return resources.menu(id); }));
}

const BitmapTemplate* AfxFindBitmap(std::wstring_view name)
{
    return static_cast<const BitmapTemplate*>(
        searchChain([name](const UiResources& resources, HINSTANCE) -> const void*
                    { return resources.bitmap(name); }));
}
