/*
 * Keeps the last item at hand, so appending walks only the new chain and not the items already
 * held; the destructor releases everything from the head.
 */
#include "vrml/CRbList.h"

#include "host/db/acutRb.h"

CRbList::~CRbList()
{
    if (m_head != nullptr)
        acutRelRb(m_head);
}

void CRbList::append(resbuf* chain)
{
    if (chain == nullptr)
        return;
    if (m_head == nullptr)
        m_head = chain;
    else
        m_last->rbnext = chain;
    m_last = chain;
    while (m_last->rbnext != nullptr)
        m_last = m_last->rbnext;
}

int CRbList::itemCount() const
{
    int count = 0;
    for (const resbuf* item = m_head; item != nullptr; item = item->rbnext)
        ++count;
    return count;
}
