/*
 * Shows a box as text on standard error and turns the reply into a button id. A handler that has
 * been set takes the whole call, and nothing is printed. Otherwise the style bits choose a button
 * list; one button is answered at once, while several go through a prompt on the command line.
 */
#include "host/win/MessageBox.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdConsole.h"
#include "host/win/WideText.h"

namespace
{
struct Button
{
    const char* name;
    int id;
};

// The low four bits hold the button set, and icon and default bits lie above them: 0x124 gives 4,
// Yes and No. The order counts, since the default is chosen by position.
std::vector<Button> buttonsOf(UINT type)
{
    switch (type & 0xF)
    {
    case MB_OKCANCEL:
        return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL:
        return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default:
        return {{"OK", IDOK}};
    }
}

std::size_t defaultIndex(UINT type, std::size_t count)
{
    const std::size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the list falls back to the first button: index 2 with Yes and No becomes 0.
    return index < count ? index : 0;
}

// Compares without case, so "y" and "YE" both match "Yes". The check for the name's end keeps a
// longer answer from reading past it.
bool startsLike(const std::string& answer, const char* name)
{
    if (answer.empty())
        return false;
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (name[i] == '\0' || std::tolower(static_cast<unsigned char>(answer[i])) !=
                                   std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

int ask(const std::vector<Button>& buttons, std::size_t byDefault)
{
    std::string prompt = "[";
    for (std::size_t i = 0; i < buttons.size(); ++i)
        prompt += std::string(i ? "/" : "") + buttons[i].name;
    prompt += std::string("] <") + buttons[byDefault].name + ">: ";
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // An answer that fits no button asks again; the first button in list order that fits wins.
    for (;;)
    {
        std::string answer;
        if (commandLine.ask(prompt, answer) != AcEdCommandLine::Result::kAnswer || answer.empty())
            return buttons[byDefault].id;
        for (const Button& button : buttons)
            if (startsLike(answer, button.name))
                return button.id;
    }
}

MessageBoxHandler& messageBoxHandler()
{
    // Built on first use, so a handler can be set even while other statics are being initialized.
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

void setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

int MessageBoxW(HWND, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (messageBoxHandler())
        return messageBoxHandler()(text ? text : L"", caption ? caption : L"Error", type);
    AcEdConsole::instance().endLine();
    std::fprintf(stderr, "[%s] %s\n", wideToUtf8(caption ? caption : L"Error").c_str(),
                 wideToUtf8(text ? text : L"").c_str());
    std::fflush(stderr);
    const std::vector<Button> buttons = buttonsOf(type);
    const std::size_t byDefault = defaultIndex(type, buttons.size());
    return buttons.size() == 1 ? buttons.front().id : ask(buttons, byDefault);
}

int AfxMessageBox(const wchar_t* text, UINT type)
{
    return MessageBoxW(nullptr, text, L"Lumora", type);
}

HWND adsw_acadMainWnd()
{
    return nullptr;
}
