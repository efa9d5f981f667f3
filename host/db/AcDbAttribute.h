#pragma once
#include <string>

#include "host/db/AcDbText.h"

// The value of a block attribute, carried by a block reference: a line of text with its tag and
// whether it is shown. Its geometry is in world coordinates, as the reference's own, and is not
// moved by the reference's transform. `data().verticalMode` comes from the file's group 74.
class AcDbAttribute : public AcDbText
{
    ACDB_DECLARE_MEMBERS(AcDbAttribute)

  public:
    const std::wstring& tag() const { return m_tag; }
    void setTag(std::wstring tag) { m_tag = std::move(tag); }
    bool isInvisible() const { return m_invisible; }
    void setInvisible(bool invisible) { m_invisible = invisible; }

  private:
    std::wstring m_tag;
    bool m_invisible = false;
};
