#pragma once
#include <string>

#include "export/ConversionReport.h"

// When an export wrote no faces, wires or texts but the selection holds 2D content that a setting
// left out: one line saying what it holds and naming the settings that export it, such as
// "No faces were exported; the selection holds 12 lines or curves and 3 texts: the settings
// exportLines and exportText export them". Empty otherwise.
inline std::wstring flatContentHint(const ConversionReport& report)
{
    if (report.faces > 0 || report.wires > 0 || report.texts > 0)
        return std::wstring();
    struct Part
    {
        unsigned long count;
        const wchar_t* one;
        const wchar_t* many;
        const wchar_t* setting;
    };
    const Part parts[] = {
        {report.withheld.wires, L"line or curve", L"lines or curves", L"exportLines"},
        {report.withheld.fills, L"filled area", L"filled areas", L"exportFills"},
        {report.withheld.text, L"text", L"texts", L"exportText"},
    };
    std::wstring holds, settings;
    int listed = 0, total = 0;
    for (const Part& part : parts)
        total += part.count > 0 ? 1 : 0;
    if (total == 0)
        return std::wstring();
    for (const Part& part : parts)
    {
        if (part.count == 0)
            continue;
        ++listed;
        const wchar_t* joint = listed == 1 ? L"" : listed == total ? L" and " : L", ";
        holds +=
            joint + std::to_wstring(part.count) + L" " + (part.count == 1 ? part.one : part.many);
        settings += joint + std::wstring(part.setting);
    }
    return L"No faces were exported; the selection holds " + holds + L": the setting" +
           (total > 1 ? L"s " : L" ") + settings + (total > 1 ? L" export them" : L" exports them");
}
