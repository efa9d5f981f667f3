/*
 * Adds constructors, comparison and simple arithmetic to the plain POINT, SIZE and RECT structs.
 * The classes hold no data of their own, so they can be passed wherever the plain struct is
 * expected. Rectangles are not normalised: Width and Height turn negative when the edges are
 * swapped.
 */
#pragma once
#include "host/ui/WinUser.h"

// The framework's value classes for points, sizes and rectangles (pixels).

class CPoint : public POINT
{
  public:
    CPoint() = default;
    CPoint(LONG px, LONG py)
    {
        x = px;
        y = py;
    }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

class CSize : public SIZE
{
  public:
    CSize() = default;
    CSize(LONG width, LONG height)
    {
        cx = width;
        cy = height;
    }
    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

class CRect : public RECT
{
  public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Deliberately not explicit, so a plain RECT converts wherever a CRect is wanted.
    CRect(const RECT& rect) : RECT(rect) {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CPoint TopLeft() const { return {left, top}; }
    bool PtInRect(POINT point) const
    {
        // The right and bottom edges lie outside: in a rectangle from 0 to 10, x = 9 is inside and
        // x = 10 is not.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void OffsetRect(LONG dx, LONG dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves every edge inwards, so the width shrinks by twice dx: 0 to 100 deflated by 10 becomes
    // 10 to 90. Negative values enlarge the rectangle.
    void DeflateRect(LONG dx, LONG dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }
    bool operator==(const CRect& other) const
    {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};
