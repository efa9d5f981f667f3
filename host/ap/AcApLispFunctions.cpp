#include "host/ap/AcApLispFunctions.h"

#include <algorithm>

#include "host/db/AcDbCaseFold.h"

bool AcApLispFunctions::define(const std::wstring& name, int code, const void* appId)
{
    for (Function& function : m_functions)
        if (acdbNamesEqual(function.name, name))
        {
            if (function.appId != appId)
                return false;
            function.code = code;
            return true;
        }
    Function function{.name = name, .code = code, .appId = appId, .handler = nullptr};
    for (const Registered& registered : m_handlers)
        if (registered.code == code && registered.appId == appId)
            function.handler = registered.handler;
    m_functions.push_back(function);
    return true;
}

bool AcApLispFunctions::undefine(const std::wstring& name, int code, const void* appId)
{
    const auto found =
        std::find_if(m_functions.begin(), m_functions.end(),
                     [&](const Function& f) {
                         return acdbNamesEqual(f.name, name) && f.code == code && f.appId == appId;
                     });
    if (found == m_functions.end())
        return false;
    m_functions.erase(found);
    return true;
}

void AcApLispFunctions::setHandler(int code, const void* appId, int (*handler)())
{
    std::erase_if(m_handlers,
                  [&](const Registered& r) { return r.code == code && r.appId == appId; });
    if (handler != nullptr)
        m_handlers.push_back({code, appId, handler});
    for (Function& function : m_functions)
        if (function.code == code && function.appId == appId)
            function.handler = handler;
}

void AcApLispFunctions::forgetApplication(const void* appId)
{
    std::erase_if(m_functions, [&](const Function& f) { return f.appId == appId; });
    std::erase_if(m_handlers, [&](const Registered& r) { return r.appId == appId; });
}

const AcApLispFunctions::Function* AcApLispFunctions::find(const std::wstring& name) const
{
    for (const Function& function : m_functions)
        if (acdbNamesEqual(function.name, name))
            return &function;
    return nullptr;
}
