#include "host/win/HtmlHelp.h"

#include <cstdint>
#include <filesystem>

#include "host/win/ShellOpen.h"
#include "host/win/WidePath.h"

extern "C" HWND HtmlHelpW(HWND caller, const wchar_t* file, UINT command, unsigned long)
{
    std::error_code error;
    if (command != HH_DISPLAY_TOPIC || file == nullptr ||
        !std::filesystem::is_regular_file(widePath(file), error))
        return nullptr;
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(caller, L"open", file, nullptr, nullptr, SW_SHOWNORMAL));
    // The viewer has no window of its own here: the browser's stands for it.
    return result > 32 ? reinterpret_cast<HWND>(result) : nullptr;
}
