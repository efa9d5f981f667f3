/*
 * Assignment looks a text up in the shared store only when it differs from the one already held.
 */
#include "model/CSharedText.h"

#include "host/db/acdbSharedText.h"

namespace
{
const std::wstring* emptyText()
{
    static const std::wstring* const empty = &acdbSharedText({});
    return empty;
}
} // namespace

CSharedText::CSharedText() : m_text(emptyText()) {}

CSharedText& CSharedText::operator=(std::wstring_view text)
{
    if (*m_text != text)
        m_text = &acdbSharedText(text);
    return *this;
}
