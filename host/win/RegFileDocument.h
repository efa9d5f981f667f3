#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/win/RegFileParser.h"

struct RegFileNamedValue
{
    std::wstring name;
    RegFileValue value;
};

// A key's values by their compared (case-folded) names.
using RegFileKeyValues = std::map<std::wstring, RegFileNamedValue>;

// The registry file as a document: what the current user's keys hold, read the way a registry
// import reads it (keys and values in file order, later lines overriding earlier ones, [-key] and
// "name"=- deleting), and edits that change only the lines they must.
//
// Key paths are below HKEY_CURRENT_USER, parts separated by '\', the empty path being the root;
// they and value names compare without case.
class RegFileDocument
{
  public:
    explicit RegFileDocument(std::string bytes = {});

    // A sound file has no fault; a damaged one tells its first fault and how many there are.
    bool isDamaged() const { return m_parse.faultCount != 0; }
    const std::optional<RegFileFault>& firstFault() const { return m_parse.firstFault; }
    size_t faultCount() const { return m_parse.faultCount; }

    // The key's values, or nullopt when the key does not exist. The root always exists.
    std::optional<RegFileKeyValues> key(std::wstring_view path) const;

    // The file with the key created when it is missing and `values` set in it. A value that
    // exists is rewritten where it stands, a new one goes to the end of the key's last section
    // (or a new section at the end of the file); every other line stays byte for byte. Names and
    // the path must be quotable text (see isQuotableRegText).
    std::string withValues(std::wstring_view path,
                           const std::vector<RegFileNamedValue>& values) const;

    // The file with every unreadable line made a comment (dropped when it is not text at all) and
    // the first line in place, so that it reads without faults and keeps all it could read.
    std::string repaired() const;

    // The file as it was given.
    const std::string& bytes() const { return m_parse.bytes; }

  private:
    struct KeyScan
    {
        bool exists = false;
        size_t section = 0; // entry of the key's last line still in force, when hasSection
        bool hasSection = false;
        std::map<std::wstring, size_t> values; // folded name -> entry of the value in force
    };

    KeyScan scan(const std::wstring& foldedPath) const;
    size_t sectionEndLine(size_t section) const;
    std::string lineEnding() const;
    bool endsWithBlankLine() const;

    RegFileParse m_parse;
};
