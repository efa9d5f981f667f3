/*
 * Shows a message box through the handler, if one is set, and otherwise through the current
 * backend. Null text becomes empty and a null caption "Error" beforehand, so both receive real
 * strings.
 */
#include "host/ui/MessageBoxW.h"

#include "host/ui/UiBackend.h"

namespace
{
MessageBoxHandler& messageBoxHandler()
{
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

void setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    const wchar_t* shownText = text ? text : L"";
    const wchar_t* shownCaption = caption ? caption : L"Error";
    if (messageBoxHandler())
        return messageBoxHandler()(shownText, shownCaption, type);
    return AfxGetUiBackend().messageBox(owner, shownText, shownCaption, type);
}

HWND adsw_acadMainWnd()
{
    return nullptr;
}
