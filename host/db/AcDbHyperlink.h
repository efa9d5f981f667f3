#pragma once
#include <string>

// One hyperlink of an entity: an address (a URL or a file), a description to show instead of it,
// and a place inside the target (a named view, a bookmark). Empty texts mean "none".
class AcDbHyperlink
{
  public:
    AcDbHyperlink() = default;
    AcDbHyperlink(std::wstring name, std::wstring description, std::wstring subLocation = {})
        : m_name(std::move(name)), m_description(std::move(description)),
          m_subLocation(std::move(subLocation))
    {
    }

    // The address.
    const wchar_t* name() const { return m_name.c_str(); }
    void setName(const wchar_t* name) { m_name = name ? name : L""; }
    const wchar_t* description() const { return m_description.c_str(); }
    void setDescription(const wchar_t* description)
    {
        m_description = description ? description : L"";
    }
    const wchar_t* subLocation() const { return m_subLocation.c_str(); }
    void setSubLocation(const wchar_t* subLocation)
    {
        m_subLocation = subLocation ? subLocation : L"";
    }
    // The description when there is one, else the address.
    const wchar_t* getDisplayString() const
    {
        return m_description.empty() ? name() : description();
    }

    bool operator==(const AcDbHyperlink&) const = default;

  private:
    std::wstring m_name;
    std::wstring m_description;
    std::wstring m_subLocation;
};
