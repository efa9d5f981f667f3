// A client of the installed package: uses the settings service as another module would.
#include <cstdio>
#include <cwchar>

#include <lumora/prefs/LumoraPreferences.h>

int main()
{
    if (LumoraPreferences::registerService() != Acad::eOk)
        return 1;
    LumoraPreferences* preferences = LumoraPreferences::getInstance();
    preferences->setDecimalPlaces(6);
    preferences->setEntityPrefix(L"CLIENT");
    const bool ok = preferences->decimalPlaces() == 6 &&
                    std::wcscmp(preferences->entityPrefix(), L"CLIENT") == 0 &&
                    preferences->entityNameFlags() == 7;
    LumoraPreferences::unregisterService();
    std::printf("consumer: %s\n", ok ? "ok" : "wrong settings");
    return ok ? 0 : 1;
}
