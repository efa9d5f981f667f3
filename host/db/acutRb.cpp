/*
 * Creates, copies and frees linked chains of result buffers, where the type of an item decides
 * which value member is in use. acutRbValueKind makes that decision for both acutRelRb and
 * acutRbDup, so moving a type to another kind changes what is freed and what is copied deeply.
 * Strings and binary chunks belong to their item and come from new[], as acutRelRb frees them with
 * delete[].
 */
#include "host/db/acutRb.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "host/db/AdsCodes.h"

namespace
{
bool inRange(int code, int low, int high)
{
    return code >= low && code <= high;
}

// Both ends of a range count. Code 1004 is left out between the string ranges 1000 to 1003 and
// 1005 to 1009 because it holds a binary chunk. A code in no range gives kNone, and then nothing
// beyond the item itself is freed.
AcutRbValue groupCodeKind(int code)
{
    if (inRange(code, 0, 9) || inRange(code, 100, 109) || inRange(code, 300, 309) ||
        inRange(code, 320, 369) || inRange(code, 390, 399) || inRange(code, 410, 419) ||
        inRange(code, 430, 439) || inRange(code, 470, 481) || code == 999 ||
        inRange(code, 1000, 1003) || inRange(code, 1005, 1009))
        return AcutRbValue::kString;
    if (inRange(code, 310, 319) || code == 1004)
        return AcutRbValue::kBinary;
    if (inRange(code, 10, 39) || inRange(code, 110, 139) || inRange(code, 210, 239) ||
        inRange(code, 1010, 1039))
        return AcutRbValue::kPoint;
    if (inRange(code, 40, 59) || inRange(code, 140, 149) || inRange(code, 460, 469) ||
        inRange(code, 1040, 1059))
        return AcutRbValue::kReal;
    if (inRange(code, 60, 79) || inRange(code, 170, 179) || inRange(code, 270, 299) ||
        inRange(code, 370, 389) || inRange(code, 400, 409) || inRange(code, 1060, 1070))
        return AcutRbValue::kShort;
    if (inRange(code, 90, 99) || inRange(code, 420, 429) || inRange(code, 440, 459) || code == 1071)
        return AcutRbValue::kLong;
    if (inRange(code, 160, 169))
        return AcutRbValue::kInt64;
    if (code == -1 || code == -2)
        return AcutRbValue::kName;
    return AcutRbValue::kNone;
}
} // namespace

AcutRbValue acutRbValueKind(int restype)
{
    switch (restype)
    {
    case RTREAL:
    case RTANG:
    case RTORINT:
        return AcutRbValue::kReal;
    case RTPOINT:
    case RT3DPOINT:
        return AcutRbValue::kPoint;
    case RTSHORT:
        return AcutRbValue::kShort;
    case RTLONG:
        return AcutRbValue::kLong;
    case RTSTR:
        return AcutRbValue::kString;
    case RTENAME:
    case RTPICKS:
        return AcutRbValue::kName;
    // These types carry no value. They are named here so that the group-code ranges are not asked
    // about them.
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTRESBUF:
        return AcutRbValue::kNone;
    default:
        return groupCodeKind(restype);
    }
}

resbuf* acutNewRb(int restype)
{
    auto* item = new (std::nothrow) resbuf;
    if (item == nullptr)
        return nullptr;
    // Zeroing also clears the successor and the pointers, so an item released before it is filled
    // frees no stray memory.
    std::memset(item, 0, sizeof(resbuf));
    item->restype = static_cast<short>(restype);
    return item;
}

int acutRelRb(resbuf* chain)
{
    while (chain != nullptr)
    {
        // Read before the item is deleted. The loop also keeps a long chain from using up the
        // stack, as recursion could.
        resbuf* next = chain->rbnext;
        switch (acutRbValueKind(chain->restype))
        {
        // Only strings and chunks own memory of their own; the other values go with the item.
        case AcutRbValue::kString:
            delete[] chain->resval.rstring;
            break;
        case AcutRbValue::kBinary:
            delete[] chain->resval.rbinary.buf;
            break;
        default:
            break;
        }
        delete chain;
        chain = next;
    }
    return RTNORM;
}

Acad::ErrorStatus acutNewString(const wchar_t* text, wchar_t*& copy)
{
    copy = nullptr;
    // Null text counts as success, so acutRbDup can take any other status than eOk as a lack of
    // memory.
    if (text == nullptr)
        return Acad::eOk;
    const std::size_t length = std::wcslen(text);
    copy = new (std::nothrow) wchar_t[length + 1];
    if (copy == nullptr)
        return Acad::eOutOfMemory;
    // The extra character is the terminator.
    std::wmemcpy(copy, text, length + 1);
    return Acad::eOk;
}

void acutDelString(wchar_t*& text)
{
    delete[] text;
    text = nullptr;
}

resbuf* acutRbDup(const resbuf* chain)
{
    resbuf* head = nullptr;
    // Points at the link that the next copy goes into, first `head` and then the rbnext of the
    // last copy, so the first item needs no special case.
    resbuf** tail = &head;
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext)
    {
        resbuf* copy = acutNewRb(item->restype);
        if (copy == nullptr)
        {
            acutRelRb(head);
            return nullptr;
        }
        // Copies plain values completely, but strings and chunks only as pointers that the source
        // still owns. Those are cleared below before anything can fail; otherwise releasing the
        // partial copy would free the source's memory.
        copy->resval = item->resval;
        // Link first, so that a failure below releases the copy with the rest.
        *tail = copy;
        tail = &copy->rbnext;
        switch (acutRbValueKind(item->restype))
        {
        case AcutRbValue::kString:
            copy->resval.rstring = nullptr;
            if (acutNewString(item->resval.rstring, copy->resval.rstring) != Acad::eOk)
            {
                acutRelRb(head);
                return nullptr;
            }
            break;
        case AcutRbValue::kBinary:
        {
            const short length = item->resval.rbinary.clen;
            copy->resval.rbinary.buf = nullptr;
            // The length is set again only after the bytes are copied. A chunk without a buffer or
            // with a length of zero or less therefore becomes an empty chunk.
            copy->resval.rbinary.clen = 0;
            if (length > 0 && item->resval.rbinary.buf != nullptr)
            {
                copy->resval.rbinary.buf =
                    new (std::nothrow) char[static_cast<std::size_t>(length)];
                if (copy->resval.rbinary.buf == nullptr)
                {
                    acutRelRb(head);
                    return nullptr;
                }
                std::memcpy(copy->resval.rbinary.buf, item->resval.rbinary.buf,
                            static_cast<std::size_t>(length));
                copy->resval.rbinary.clen = length;
            }
            break;
        }
        default:
            break;
        }
    }
    return head;
}
