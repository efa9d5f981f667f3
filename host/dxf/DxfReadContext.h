#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/dxf/DxfIssues.h"
#include "host/dxf/DxfTag.h"
#include "host/dxf/DxfTextDecoder.h"

// What the readers of a drawing's sections share: the issues of the source, the decoder of its
// text (known once the header is read) and the values of tags read with their faults reported.
//
// Every value helper reports a value it had to repair or could not read at the value's line and
// returns what it could make of it (zero for an unreadable number), so that one bad value costs
// one message, never the record.
class DxfReadContext
{
  public:
    explicit DxfReadContext(DxfIssues& issues);
    ~DxfReadContext();
    DxfReadContext(const DxfReadContext&) = delete;
    DxfReadContext& operator=(const DxfReadContext&) = delete;

    DxfIssues& issues() { return m_issues; }

    // Chooses the text encoding from the header's $ACADVER and $DWGCODEPAGE (either may be empty);
    // a code page that cannot be used is reported at `where`. Until it is called, text is read as
    // a file without header would be.
    void setEncoding(std::string_view acadVersion, std::string_view codePage, DxfPosition where);
    const DxfTextDecoder& decoder() const { return *m_decoder; }

    // The tag's text as written: a text value may begin or end with blanks.
    std::wstring text(const DxfTag& tag) const;
    // A name (of a layer, block, application): the text without padding blanks, which some
    // writers add to every value and no name may carry.
    std::wstring name(const DxfTag& tag) const { return text(tag.trimmed()); }
    // The name in a buffer of the context's, valid until the next call: for names that are copied
    // on at once (an entity's layer), without a string made per entity.
    const std::wstring& scratchName(const DxfTag& tag);
    // Text from raw bytes in the drawing's encoding, escapes resolved.
    std::wstring text(std::string_view raw) const;
    double real(const DxfTag& tag);
    std::int64_t integer(const DxfTag& tag);
    // An integer limited to [low, high]: a value outside is reported and clamped.
    std::int64_t integerIn(const DxfTag& tag, std::int64_t low, std::int64_t high);
    // A handle; 0 (with a report) when the value is no handle.
    std::uint64_t handle(const DxfTag& tag);

    void warning(const DxfTag& tag, std::string message)
    {
        m_issues.warning(tag.position(), std::move(message));
    }
    void error(const DxfTag& tag, std::string message)
    {
        m_issues.error(tag.position(), std::move(message));
    }

  private:
    DxfIssues& m_issues;
    std::unique_ptr<DxfTextDecoder> m_decoder;
    std::wstring m_scratch;
};
