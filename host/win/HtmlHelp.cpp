/*
 * Checks that the named help page exists on disk, then hands its path, or an address with the
 * section appended, to ShellExecuteW.
 */
#include "host/win/HtmlHelp.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/win/ShellOpen.h"
#include "host/win/WidePath.h"

extern "C" HWND HtmlHelpW(HWND caller, const wchar_t* file, UINT command, unsigned long)
{
    std::error_code error;
    if (command != HH_DISPLAY_TOPIC || file == nullptr)
        return nullptr;
    // "PAGE::#SECTION" opens the page at its section.
    const std::wstring_view named(file);
    // For "a.html::#s" split is 6: the page is "a.html", and split + 2 later keeps "#s". Without a
    // section, npos makes substr take the whole name.
    const std::size_t split = named.rfind(L"::#");
    const std::wstring page(named.substr(0, split));
    if (!std::filesystem::is_regular_file(widePath(page), error))
        return nullptr;
    std::wstring address = page;
    if (split != std::wstring_view::npos)
    {
        LONG refused = 0;
        address =
            pathBytesToWide(openableAddress(page, refused)) + std::wstring(named.substr(split + 2));
        if (refused != 0)
            return nullptr;
    }
    // ShellExecuteW reports success as a value above 32.
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(caller, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The viewer has no window of its own here: the browser's stands for it.
    return result > 32 ? reinterpret_cast<HWND>(result) : nullptr;
}
