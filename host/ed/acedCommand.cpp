/*
 * Runs commands and asks for texts on behalf of a program, both through the shared
 * AcEdCommandLine. acedCommand turns its variable arguments into UTF-8 texts, queues all but the
 * first as answers and gives the first to AcEdCommandProcessor as the command's name.
 * acedGetString asks one question and copies the answer into the caller's buffer.
 */
#include "host/ed/acedCommand.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/win/WideText.h"

int acedCommand(int type, ...)
{
    std::vector<std::string> items;
    va_list arguments;
    va_start(arguments, type);
    bool valid = true;
    for (int item = type; item != 0 && item != RTNONE; item = va_arg(arguments, int))
    {
        if (item == RTSTR)
        {
            const wchar_t* text = va_arg(arguments, const wchar_t*);
            items.push_back(wideToUtf8(text ? text : L""));
        }
        else if (item == RTSHORT)
            items.push_back(std::to_string(va_arg(arguments, int)));
        else
        {
            // The size of an unknown item's value is not known, so the list cannot be read any
            // further. No command has run yet.
            valid = false;
            break;
        }
    }
    va_end(arguments);
    if (!valid || items.empty() || items.front().empty())
        return RTERROR;
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // The answers are queued before the command starts because it prompts while runCommand is
    // running. For the texts "LINE", "0,0" and "" the queue gets "0,0" and an empty text.
    commandLine.pushAnswers(std::vector<std::string>(items.begin() + 1, items.end()));
    const int result = AcEdCommandProcessor::instance().runCommand(utf8ToWide(items.front()));
    // A program's answers never reach the user's next prompt.
    commandLine.dropProgramAnswers();
    return result;
}

int acedGetString(int allowBlanks, const wchar_t* prompt, wchar_t* result, unsigned size)
{
    if (result == nullptr || size == 0)
        return RTERROR;
    std::string answer;
    const AcEdCommandLine::Result asked = AcEdCommandLine::instance().ask(
        wideToUtf8(prompt ? prompt : L""), answer,
        allowBlanks ? AcEdCommandLine::Mode::kLine : AcEdCommandLine::Mode::kWord);
    if (asked != AcEdCommandLine::Result::kAnswer)
        return RTCAN;
    const std::wstring wide = utf8ToWide(answer);
    // One place is kept for the zero: with size 4, "LAYER" is cut to "LAY".
    const std::size_t length = std::min<std::size_t>(wide.size(), size - 1);
    std::wmemcpy(result, wide.c_str(), length);
    result[length] = L'\0';
    return RTNORM;
}
