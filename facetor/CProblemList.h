#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The problems met while streaming: the first kMaxKept messages in full, the rest counted by
// kind, so that a drawing that makes the same fault at every one of a million nested copies
// costs a few kilobytes, not hundreds of megabytes.
class CProblemList
{
  public:
    static constexpr std::size_t kMaxKept = 100;

    void add(const std::wstring& message);
    // Adds the problems of `later` after these, as if each had been added here in its turn.
    void append(const CProblemList& later);

    // The first messages, in order; at most kMaxKept.
    const std::vector<std::wstring>& kept() const { return m_kept; }
    // Messages not kept, per kind (kindOf), in kind order.
    const std::map<std::wstring, unsigned long>& omittedByKind() const { return m_omitted; }
    // All problems added, kept or not.
    unsigned long count() const { return m_count; }

    // What a message says without the entity it names and the values it quotes or counts:
    // "entity 1F (AcDbBlockReference): block "Door" contains itself" is the kind
    // "AcDbBlockReference: block "…" contains itself"; numbers become "#".
    static std::wstring kindOf(const std::wstring& message);

  private:
    std::vector<std::wstring> m_kept;
    std::map<std::wstring, unsigned long> m_omitted;
    unsigned long m_count = 0;
};
