#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "vrml/NumberFormat.h"

// The numbers of one scene file as pieces of a CVrmlLineWriter line, formatted in place in the
// number format (vrml/NumberFormat.h) with the file's decimal places. A value a VRML file cannot
// hold (see isWritable) is written as 0; value(), unit() and point() also count it
// (unwritableCount()), so that the file can say so at its end. Directions and colours are never
// out of range and are not counted.
//
// Point coordinates are mostly repeated (faces share corners, a grid its rows and columns): the
// texts of recent ones are kept by value and decimal places, so most are copied, not formatted.
//
// A piece keeps a pointer to its CVrmlNumbers and is written at once; one thread per object.
class CVrmlNumbers
{
  public:
    // One number: counted and written as 0 when not writable, clamped to 0..1 when `unit`.
    struct Value
    {
        CVrmlNumbers* numbers;
        double value;
        bool unit;
        static constexpr bool kPlain = true; // digits, a point and a minus only
        std::size_t maxSize() const { return kMaxFixedLength; }
        char* writeTo(char* out) const { return numbers->writeValue(out, value, unit); }
    };
    // A point's three coordinates, separated by blanks; (x, z, -y) when `flipYZ`.
    struct Point
    {
        CVrmlNumbers* numbers;
        const AcGePoint3d* point;
        bool flipYZ;
        static constexpr bool kPlain = true;
        std::size_t maxSize() const { return 3 * kMaxFixedLength + 2; }
        char* writeTo(char* out) const { return numbers->writePoint(out, *point, flipYZ); }
    };
    // Up to four numbers with the decimal places given, separated by blanks; not counted.
    struct List
    {
        double values[4];
        int count;
        int decimalPlaces;
        std::size_t maxSize() const { return 4 * kMaxFixedLength + 3; }
        char* writeTo(char* out) const;
    };

    CVrmlNumbers();

    void setDecimalPlaces(int decimalPlaces) { m_decimalPlaces = decimalPlaces; }
    int decimalPlaces() const { return m_decimalPlaces; }

    Value value(double number) { return {this, number, false}; }
    Value unit(double number) { return {this, number, true}; }
    Point point(const AcGePoint3d& point, bool flipYZ) { return {this, &point, flipYZ}; }
    // The red, green and blue fractions of a colour packed with red in the low byte.
    List color(unsigned color) const;
    // A direction or an angle: at least kMinDirectionPlaces decimal places, since the places
    // chosen for coordinates (0 for a drawing in millimetres, say) would turn a quarter turn of
    // 1.5708 into 2 and swing a camera off its target.
    List direction(double x) const { return {{x, 0, 0, 0}, 1, directionPlaces()}; }
    List direction(double x, double y, double z, double angle) const
    {
        return {{x, y, z, angle}, 4, directionPlaces()};
    }
    static constexpr int kMinDirectionPlaces = 4;

    // The text of a piece appended to `out`.
    template <typename Piece> static void appendTo(std::string& out, const Piece& piece)
    {
        const std::size_t at = out.size();
        out.resize(at + piece.maxSize());
        out.resize(static_cast<std::size_t>(piece.writeTo(out.data() + at) - out.data()));
    }

    // Values written as 0 since the last reset.
    unsigned long unwritableCount() const { return m_unwritable; }
    void resetUnwritableCount() { m_unwritable = 0; }
    void setUnwritableCount(unsigned long count) { m_unwritable = count; }

  private:
    struct CoordinateText
    {
        std::uint64_t bits = 0;
        int decimalPlaces = 0;
        unsigned char length = 0; // 0: empty
        char text[24];
    };
    static constexpr std::size_t kCoordinateTexts = 512; // a power of two

    int directionPlaces() const { return std::max(m_decimalPlaces, kMinDirectionPlaces); }
    char* writeValue(char* out, double value, bool unit);
    char* writePoint(char* out, const AcGePoint3d& point, bool flipYZ);
    char* writeCoordinate(char* out, double value);

    int m_decimalPlaces = 6;
    unsigned long m_unwritable = 0;
    std::vector<CoordinateText> m_coordinateTexts;
};
