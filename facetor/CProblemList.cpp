#include "facetor/CProblemList.h"

#include <cwctype>

void CProblemList::add(const std::wstring& message)
{
    ++m_count;
    if (m_kept.size() < kMaxKept)
        m_kept.push_back(message);
    else
        ++m_omitted[kindOf(message)];
}

void CProblemList::append(const CProblemList& later)
{
    for (const std::wstring& message : later.m_kept)
        add(message);
    // What `later` did not keep came after its kMaxKept kept ones, so here too it comes after
    // at least that many: counted by kind.
    for (const auto& [kind, count] : later.m_omitted)
        m_omitted[kind] += count;
    m_count += later.m_count - static_cast<unsigned long>(later.m_kept.size());
}

std::wstring CProblemList::kindOf(const std::wstring& message)
{
    // Messages about an entity begin "entity <handle> (<class>): "; the class stays, it is part
    // of what went wrong.
    std::size_t start = 0;
    std::wstring kind;
    if (message.starts_with(L"entity "))
    {
        const std::size_t open = message.find(L" (");
        const std::size_t close = message.find(L"): ");
        if (open != std::wstring::npos && close != std::wstring::npos && open < close)
        {
            kind = message.substr(open + 2, close - open - 2) + L": ";
            start = close + 3;
        }
    }
    bool inQuotes = false;
    for (std::size_t i = start; i < message.size(); ++i)
    {
        const wchar_t c = message[i];
        if (inQuotes)
        {
            // Quoted values are escaped (quotedWide): a backslash takes the next character along.
            if (c == L'\\')
                ++i;
            else if (c == L'"')
            {
                inQuotes = false;
                kind += L'"';
            }
            continue;
        }
        if (c == L'"')
        {
            inQuotes = true;
            kind += L"\"\u2026";
        }
        else if (c >= L'0' && c <= L'9' && !(i > 0 && std::iswalpha(message[i - 1])))
        {
            if (kind.empty() || kind.back() != L'#')
                kind += L'#';
        }
        else
            kind += c;
    }
    return kind;
}
