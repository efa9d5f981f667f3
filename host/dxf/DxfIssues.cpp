/*
 * Collects the problems of a DXF source and formats them as lines of text. Both warning and error
 * go through add, which keeps the totals and the list in step; report prints the kept issues with
 * DxfIssue::text and works out how many were dropped.
 */
#include "host/dxf/DxfIssues.h"

#include <algorithm>

#include "host/win/QuotedText.h"

std::string DxfIssue::text(std::string_view sourceName) const
{
    std::string out;
    if (!sourceName.empty())
    {
        out += sourceName;
        out += ", ";
    }
    out += position.text();
    out += ": ";
    if (severity == kWarning)
        out += "warning: ";
    out += message;
    return out;
}

void DxfIssues::add(DxfIssue::Severity severity, DxfPosition position, std::string message)
{
    ++m_count;
    if (severity == DxfIssue::kError)
        ++m_errorCount;
    // Errors and warnings share this limit, and the totals above rise regardless. After 250 issues
    // the list holds 200 and report ends with "... and 50 more".
    if (m_list.size() < kMaxKept)
        m_list.push_back({severity, position, std::move(message)});
}

void DxfIssues::warning(DxfPosition position, std::string message)
{
    add(DxfIssue::kWarning, position, std::move(message));
}

void DxfIssues::error(DxfPosition position, std::string message)
{
    add(DxfIssue::kError, position, std::move(message));
}

bool DxfIssues::contains(std::string_view part) const
{
    return std::any_of(m_list.begin(), m_list.end(),
                       [part](const DxfIssue& issue)
                       { return issue.message.find(part) != std::string::npos; });
}

std::string DxfIssues::report(std::string_view sourceName) const
{
    std::string out;
    for (const DxfIssue& issue : m_list)
        out += issue.text(sourceName) + "\n";
    if (m_count > m_list.size())
        out += "... and " + std::to_string(m_count - m_list.size()) + " more\n";
    return out;
}

void DxfIssues::clear()
{
    m_list.clear();
    m_count = 0;
    m_errorCount = 0;
}

std::string DxfIssues::quote(std::string_view value)
{
    return quotedText(value);
}
