#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/dxf/DxfPosition.h"

// One problem found while reading a DXF source.
struct DxfIssue
{
    enum Severity
    {
        kWarning = 0, // read anyway, perhaps with a repaired value
        kError = 1,   // something was skipped or could not be read
    };
    Severity severity = kError;
    DxfPosition position;
    std::string message;

    // "<sourceName>, line 12: <message>" (the name and its comma are left out when it is empty).
    std::string text(std::string_view sourceName = {}) const;
};

// The problems of one source, in the order found. A damaged file can hold millions of them, so
// only the first kMaxKept are kept; the rest are counted.
class DxfIssues
{
  public:
    static constexpr std::size_t kMaxKept = 200;

    void add(DxfIssue::Severity severity, DxfPosition position, std::string message);
    void warning(DxfPosition position, std::string message);
    void error(DxfPosition position, std::string message);

    // The kept issues.
    const std::vector<DxfIssue>& list() const { return m_list; }
    // All issues found, kept or not.
    std::size_t count() const { return m_count; }
    std::size_t errorCount() const { return m_errorCount; }
    bool empty() const { return m_count == 0; }
    // True when some kept issue's message contains `part`.
    bool contains(std::string_view part) const;
    // One line per kept issue, then "... and N more" when some were not kept.
    std::string report(std::string_view sourceName = {}) const;
    void clear();

    // A value quoted for a message (quotedText): at most 40 characters, control bytes and bytes
    // that are no UTF-8 shown as \xNN, so that junk never floods or garbles a message.
    static std::string quote(std::string_view value);

  private:
    std::vector<DxfIssue> m_list;
    std::size_t m_count = 0;
    std::size_t m_errorCount = 0;
};
