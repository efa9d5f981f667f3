#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A text that many objects hold alike, such as the layer name of every entity on one layer: each
// distinct text is stored once for the whole process (acdbSharedText, where the host keeps the
// entities' layer names) and every holder keeps a pointer to it. A million entities on twenty
// layers then hold twenty texts, not a million. Stored texts stay for the life of the process (a
// drawing has few distinct ones), so a reference taken from one never dangles. Safe to assign
// from several threads.
class CSharedText
{
  public:
    // The empty text.
    CSharedText();
    CSharedText& operator=(std::wstring_view text);

    const std::wstring& str() const { return *m_text; }
    operator const std::wstring&() const { return *m_text; }
    const wchar_t* c_str() const { return m_text->c_str(); }
    bool empty() const { return m_text->empty(); }
    std::size_t size() const { return m_text->size(); }

    friend bool operator==(const CSharedText& a, const CSharedText& b)
    {
        return *a.m_text == *b.m_text;
    }
    friend bool operator==(const CSharedText& a, std::wstring_view b) { return *a.m_text == b; }
    friend bool operator==(const CSharedText& a, const wchar_t* b) { return *a.m_text == b; }

  private:
    const std::wstring* m_text;
};
