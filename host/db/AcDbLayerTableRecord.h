#pragma once
#include <cstdint>
#include <optional>

#include "host/db/AcDbSymbolTableRecord.h"
#include "host/rx/Adesk.h"

// A layer: its colour and its visibility states.
class AcDbLayerTableRecord : public AcDbSymbolTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbLayerTableRecord)

  public:
    // A palette colour 1 to 255 (a file's negative colour means "off": the reader sets isOff and
    // stores the magnitude). Other values give eInvalidInput.
    Adesk::UInt16 colorIndex() const { return m_colorIndex; }
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
    // A true colour as the file's group 420 holds it (0x00RRGGBB), if the layer has one.
    std::optional<std::uint32_t> trueColor() const { return m_trueColor; }
    Acad::ErrorStatus setTrueColor(std::optional<std::uint32_t> rgb);

    bool isOff() const { return m_off; }
    Acad::ErrorStatus setIsOff(bool off);
    bool isFrozen() const { return m_frozen; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return m_locked; }
    Acad::ErrorStatus setIsLocked(bool locked);

  private:
    Adesk::UInt16 m_colorIndex = 7;
    std::optional<std::uint32_t> m_trueColor;
    bool m_off = false;
    bool m_frozen = false;
    bool m_locked = false;
};
