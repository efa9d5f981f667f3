/*
 * Works out the name an export gives its model: the custom name from the settings, or the current
 * drawing's file name cut at its last dot.
 */
#include "export/ModelName.h"

#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"
#include "host/ed/acedGetVar.h"
#include "prefs/LumoraPreferences.h"

std::wstring drawingStem(const wchar_t* drawingFileName)
{
    std::wstring name = drawingFileName ? drawingFileName : L"";
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::wstring currentDrawingStem()
{
    resbuf value{};
    if (acedGetVar(L"dwgname", &value) != RTNORM || value.restype != RTSTR)
        return std::wstring();
    std::wstring stem = drawingStem(value.resval.rstring);
    // The string was allocated for the caller, so it is released here, after the stem has been
    // copied out of it.
    acutDelString(value.resval.rstring);
    return stem;
}

std::wstring exportModelName()
{
    const LumoraPreferences* preferences = LumoraPreferences::getInstance();
    if (preferences->modelNameType() != LumoraPreferences::kModelNameFromDrawing)
        return preferences->customModelName();
    return currentDrawingStem();
}
