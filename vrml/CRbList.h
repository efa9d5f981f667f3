#pragma once
#include "host/db/resbuf.h"

// Owner of one host result-buffer chain: whatever is appended belongs to the list and is released
// with acutRelRb when the list is destroyed, on every return path.
class CRbList
{
  public:
    CRbList() = default;
    virtual ~CRbList();
    CRbList(const CRbList&) = delete;
    CRbList& operator=(const CRbList&) = delete;

    // Links `chain` (with everything behind it) after the last item, or makes it the whole list
    // when the list is empty. Null changes nothing. The list owns the chain from then on; a chain
    // must not be appended twice.
    void append(resbuf* chain);
    // The first item, or null for an empty list. Stays the list's.
    resbuf* head() const { return m_head; }
    // Items from the first to the end of the chain.
    int itemCount() const;

  private:
    resbuf* m_head = nullptr;
    resbuf* m_last = nullptr;
};
