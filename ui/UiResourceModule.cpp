/*
 * Parses the built-in resource texts into one shared object and registers it with the host under
 * this module's handle, all on the first call; later calls return the stored handle.
 */
#include "ui/UiResourceModule.h"

#include <memory>
#include <string>

#include "base/ModuleFile.h"
#include "host/ui/AfxResources.h"
#include "ui/UiResourceTexts.h"

HINSTANCE lumoraResourceInstance()
{
    static const HINSTANCE instance = []
    {
        // The function's own address identifies the module that contains it.
        const HINSTANCE module =
            moduleInstanceOf(reinterpret_cast<const void*>(&lumoraResourceInstance));
        auto resources = std::make_shared<UiResources>();
        std::string error;
        for (const char* text : kUiResourceTexts)
            parseUiResources(text, *resources, error);
        AfxRegisterUiResources(module, resources);
        return module;
    }();
    return instance;
}
