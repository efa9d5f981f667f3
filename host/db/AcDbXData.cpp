/*
 * Converts extended data between linked chains of result buffers and groups held per application.
 * parse() copies a chain into groups and checks it without touching stored data, so a caller can
 * refuse bad input before replace() merges the groups into an object's own. chain() goes the other
 * way and builds new buffers. In both directions the group code decides which field is in use, so
 * readItem() and newItem() must treat each code alike.
 */
#include "host/db/AcDbXData.h"

#include <cstring>
#include <new>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"

namespace
{
// Far beyond what one object may carry; only a chain that loops back on itself gets here.
constexpr int kMaxItems = 65536;

bool isTextCode(int code)
{
    return code == AcDb::kDxfXdAsciiString || code == AcDb::kDxfXdControlString ||
           code == AcDb::kDxfXdLayerName || code == AcDb::kDxfXdHandle;
}

bool isPointCode(int code)
{
    return code >= AcDb::kDxfXdXCoord && code <= AcDb::kDxfXdWorldXDir;
}

bool isRealCode(int code)
{
    return code >= AcDb::kDxfXdReal && code <= AcDb::kDxfXdScale;
}

Acad::ErrorStatus readItem(const resbuf& rb, AcDbXDataItem& item)
{
    item.code = rb.restype;
    if (isTextCode(rb.restype))
    {
        if (rb.resval.rstring == nullptr)
            return Acad::eInvalidInput;
        item.text = rb.resval.rstring;
    }
    else if (rb.restype == AcDb::kDxfXdBinaryChunk)
    {
        const short length = rb.resval.rbinary.clen;
        // The length is a signed short, so a negative one is refused before it serves as a size. A
        // null buffer passes only with length 0.
        if (length < 0 || (length > 0 && rb.resval.rbinary.buf == nullptr))
            return Acad::eInvalidInput;
        const auto* bytes = reinterpret_cast<const unsigned char*>(rb.resval.rbinary.buf);
        item.binary.assign(bytes, bytes + length);
    }
    else if (isPointCode(rb.restype))
        std::memcpy(item.point, rb.resval.rpoint, sizeof item.point);
    else if (isRealCode(rb.restype))
        item.point[0] = rb.resval.rreal;
    else if (rb.restype == AcDb::kDxfXdInteger16)
        item.integer = rb.resval.rint;
    else if (rb.restype == AcDb::kDxfXdInteger32)
        item.integer = rb.resval.rlong;
    else
        return Acad::eInvalidDxfCode;
    return Acad::eOk;
}

// Control strings open and close nested lists; a group whose braces do not pair up would make a
// drawing file that readers reject.
Acad::ErrorStatus checkBraces(const AcDbXDataGroup& group)
{
    int depth = 0;
    for (const AcDbXDataItem& item : group.items)
    {
        if (item.code != AcDb::kDxfXdControlString)
            continue;
        // A closing brace at depth 0 falls through to the error, so "}" followed by "{" is refused
        // although the counts match.
        if (item.text == L"{")
            ++depth;
        else if (item.text == L"}" && depth > 0)
            --depth;
        else
            return Acad::eInvalidInput;
    }
    return depth == 0 ? Acad::eOk : Acad::eInvalidInput;
}

// Reverses readItem(). The last branch takes whatever code is left, so it relies on items having
// only the codes that parse() lets through.
resbuf* newItem(const AcDbXDataItem& item)
{
    resbuf* rb = acutNewRb(item.code);
    if (rb == nullptr)
        return nullptr;
    if (isTextCode(item.code))
    {
        if (acutNewString(item.text.c_str(), rb->resval.rstring) != Acad::eOk)
        {
            acutRelRb(rb);
            return nullptr;
        }
    }
    else if (item.code == AcDb::kDxfXdBinaryChunk)
    {
        if (!item.binary.empty())
        {
            rb->resval.rbinary.buf = new (std::nothrow) char[item.binary.size()];
            if (rb->resval.rbinary.buf == nullptr)
            {
                acutRelRb(rb);
                return nullptr;
            }
            std::memcpy(rb->resval.rbinary.buf, item.binary.data(), item.binary.size());
        }
        // A length that came in through readItem() was a short to begin with, so it comes through
        // this cast unchanged.
        rb->resval.rbinary.clen = static_cast<short>(item.binary.size());
    }
    else if (isPointCode(item.code))
        std::memcpy(rb->resval.rpoint, item.point, sizeof item.point);
    else if (isRealCode(item.code))
        rb->resval.rreal = item.point[0];
    else if (item.code == AcDb::kDxfXdInteger16)
        rb->resval.rint = static_cast<short>(item.integer);
    else
        rb->resval.rlong = item.integer;
    return rb;
}

// `tail` points at the link to fill next: first the caller's head, then the last buffer's rbnext.
// Each buffer is linked as soon as it is complete, so after a failure the caller can release
// everything from the head.
bool appendGroup(const AcDbXDataGroup& group, resbuf**& tail)
{
    resbuf* rb = acutNewRb(AcDb::kDxfRegAppName);
    if (rb == nullptr || acutNewString(group.appName.c_str(), rb->resval.rstring) != Acad::eOk)
    {
        // This buffer is not linked yet, so the caller's release of the chain would miss it.
        acutRelRb(rb);
        return false;
    }
    *tail = rb;
    tail = &rb->rbnext;
    for (const AcDbXDataItem& item : group.items)
    {
        rb = newItem(item);
        if (rb == nullptr)
            return false;
        *tail = rb;
        tail = &rb->rbnext;
    }
    return true;
}
} // namespace

resbuf* AcDbXData::chain(const wchar_t* appName) const
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const AcDbXDataGroup& group : m_groups)
    {
        if (appName != nullptr && !acdbNamesEqual(group.appName, appName))
            continue;
        if (!appendGroup(group, tail))
        {
            // Half a chain is not handed out: the caller gets null, the same result as for no
            // data.
            acutRelRb(head);
            return nullptr;
        }
    }
    return head;
}

Acad::ErrorStatus AcDbXData::parse(const resbuf* chain, std::vector<AcDbXDataGroup>& groups)
{
    groups.clear();
    if (chain == nullptr || chain->restype != AcDb::kDxfRegAppName)
        return Acad::eInvalidInput;
    int count = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
    {
        // Counts the 1001 items too: 65536 buffers pass and the next one is refused.
        if (++count > kMaxItems)
            return Acad::eInvalidInput;
        if (rb->restype == AcDb::kDxfRegAppName)
        {
            if (rb->resval.rstring == nullptr || rb->resval.rstring[0] == L'\0')
                return Acad::eInvalidInput;
            groups.push_back({rb->resval.rstring, {}});
            continue;
        }
        AcDbXDataItem item;
        if (Acad::ErrorStatus status = readItem(*rb, item); status != Acad::eOk)
            return status;
        // There is a group to add to because the chain was checked to start with 1001.
        groups.back().items.push_back(std::move(item));
    }
    // Braces are checked last, when each group is complete. On any error `groups` may hold part of
    // the chain, so use it only after eOk.
    for (const AcDbXDataGroup& group : groups)
        if (Acad::ErrorStatus status = checkBraces(group); status != Acad::eOk)
            return status;
    return Acad::eOk;
}

void AcDbXData::replace(std::vector<AcDbXDataGroup> groups)
{
    // Groups apply in turn, so a later one for the same application wins. With APP1 and APP2
    // stored, giving an empty APP1 and a filled APP3 leaves APP2, APP3. A match keeps its place
    // and its stored spelling of the name.
    for (AcDbXDataGroup& group : groups)
    {
        auto existing = m_groups.begin();
        while (existing != m_groups.end() && !acdbNamesEqual(existing->appName, group.appName))
            ++existing;
        if (group.items.empty())
        {
            if (existing != m_groups.end())
                m_groups.erase(existing);
        }
        else if (existing != m_groups.end())
            existing->items = std::move(group.items);
        else
            m_groups.push_back(std::move(group));
    }
}
