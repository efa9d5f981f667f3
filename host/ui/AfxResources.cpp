/*
 * Finds dialogs, menus and bitmaps by walking a chain of modules, the current one first, and
 * asking each in turn until one has the resource. A module answers from the resources registered
 * for it or, when it has none, from its data resources, which are parsed on first request and
 * cached. The registry, the set handle and the cache are static state shared by the lookups.
 */
#include "host/ui/AfxResources.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "host/ap/AcApDocManager.h"
#include "host/win/ResourceModule.h"

namespace
{
// All bitmaps of a resource module are one resource of this number.
constexpr int kBitmapsResource = 19100;

struct Registered
{
    HINSTANCE module;
    std::shared_ptr<const UiResources> resources;
};

// The vector keeps the order of registration, which is also the search order. As a function-local
// static it is built on first use, even when a module registers during static initialisation.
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

const char* typeName(ResourceType type)
{
    switch (type)
    {
    case ResourceType::kDialog:
        return "DIALOG";
    case ResourceType::kMenu:
        return "MENU";
    case ResourceType::kBitmap:
        return "BITMAP";
    }
    return "";
}

// The resource `type`/`id` that a resource module carries as data (host/win/ResourceModule.h),
// read once; null when it has none or its text cannot be read (said once on standard error).
const UiResources* dataResource(HINSTANCE module, ResourceType type, int id)
{
    static std::map<std::tuple<HINSTANCE, ResourceType, int>, std::unique_ptr<UiResources>> cache;
    const auto key = std::make_tuple(module, type, id);
    // A cached null also ends the search here, so a module that lacks the resource, or whose text
    // failed to parse, is not asked again.
    if (const auto found = cache.find(key); found != cache.end())
        return found->second.get();
    std::unique_ptr<UiResources> resources;
    std::string_view bytes;
    if (module && findResourceData(module, typeName(type), id, bytes))
    {
        resources = std::make_unique<UiResources>();
        std::string error;
        if (!parseUiResources(bytes, *resources, error))
        {
            std::fprintf(stderr, "lumora: resource %s %d: %s\n", typeName(type), id, error.c_str());
            // Drops whatever was parsed before the error, so callers never get half a resource
            // set.
            resources.reset();
        }
    }
    // The map owns the parsed resources and never drops an entry, so the returned pointer stays
    // valid while the program runs.
    return (cache[key] = std::move(resources)).get();
}

// The resources of `module` that hold `type`/`id`: those it registered, else its data resource.
const UiResources* resourcesHolding(HINSTANCE module, ResourceType type, UINT id)
{
    // A registered set hides the module's data resources completely: an id missing from it is not
    // looked for in the data.
    if (const UiResources* registered = AfxUiResourcesOf(module))
        return registered;
    // Bitmaps share one resource and are told apart by name later, so the caller's id is ignored
    // for them.
    return dataResource(module, type,
                        type == ResourceType::kBitmap ? kBitmapsResource : static_cast<int>(id));
}

// The modules in search order: the current one, then every registered one.
std::vector<HINSTANCE> chain()
{
    std::vector<HINSTANCE> modules;
    if (currentHandle())
        modules.push_back(currentHandle());
    // The current module may be registered as well and must not be searched twice. With B current
    // and A, B, C registered, the order is B, A, C.
    for (const Registered& entry : registry())
        if (entry.module != currentHandle())
            modules.push_back(entry.module);
    return modules;
}
} // namespace

void AfxRegisterUiResources(HINSTANCE module, std::shared_ptr<const UiResources> resources)
{
    auto& modules = registry();
    for (auto it = modules.begin(); it != modules.end(); ++it)
        if (it->module == module)
        {
            // Replacing in place keeps the module's position in the search order.
            if (resources)
                it->resources = std::move(resources);
            else
                modules.erase(it);
            // erase() has invalidated the iterator, so the loop must not go on.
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
    // The caller gets a plain pointer and no share in ownership: it lasts only while the
    // registration or another owner keeps the set.
    for (const Registered& entry : registry())
        if (entry.module == module)
            return entry.resources.get();
    return nullptr;
}

const DialogTemplate* findDialogTemplateIn(HINSTANCE module, UINT id)
{
    const UiResources* resources = resourcesHolding(module, ResourceType::kDialog, id);
    return resources ? resources->dialog(id) : nullptr;
}

const MenuTemplate* findMenuTemplateIn(HINSTANCE module, UINT id)
{
    const UiResources* resources = resourcesHolding(module, ResourceType::kMenu, id);
    return resources ? resources->menu(id) : nullptr;
}

HINSTANCE AfxFindResourceHandle(UINT id, ResourceType type)
{
    for (HINSTANCE module : chain())
    {
        const bool holds = type == ResourceType::kDialog
                               ? findDialogTemplateIn(module, id) != nullptr
                           : type == ResourceType::kMenu ? findMenuTemplateIn(module, id) != nullptr
                                                         : false;
        if (holds)
            return module;
    }
    return nullptr;
}

const DialogTemplate* AfxFindDialogTemplate(UINT id)
{
    for (HINSTANCE module : chain())
        if (const DialogTemplate* found = findDialogTemplateIn(module, id))
            return found;
    return nullptr;
}

const MenuTemplate* AfxFindMenuTemplate(UINT id)
{
    for (HINSTANCE module : chain())
        if (const MenuTemplate* found = findMenuTemplateIn(module, id))
            return found;
    return nullptr;
}

const BitmapTemplate* AfxFindBitmap(std::wstring_view name)
{
    for (HINSTANCE module : chain())
        if (const UiResources* resources = resourcesHolding(module, ResourceType::kBitmap, 0))
            if (const BitmapTemplate* found = resources->bitmap(name))
                return found;
    return nullptr;
}
