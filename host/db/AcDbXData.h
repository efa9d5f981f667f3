#pragma once
#include <string>
#include <vector>

#include "host/db/resbuf.h"
#include "host/rx/AcadStatus.h"
#include "host/rx/Adesk.h"

// One value of extended entity data (group codes 1000 to 1071, without the 1001 that starts an
// application's group). Which fields are in use follows from `code`: text for 1000, 1002, 1003 and
// 1005 (a handle as hexadecimal text); binary for 1004; point for 1010 to 1013; point[0] for 1040
// to 1042; integer for 1070 and 1071.
struct AcDbXDataItem
{
    Adesk::Int16 code = 0;
    std::wstring text;
    std::vector<unsigned char> binary;
    double point[3] = {0.0, 0.0, 0.0};
    Adesk::Int32 integer = 0;
};

// The extended data of one registered application, in its stored order.
struct AcDbXDataGroup
{
    std::wstring appName;
    std::vector<AcDbXDataItem> items;
};

// The extended data of one object: a group per application, in the order the applications first
// stored data. Application names compare without regard to case, as symbol names do.
class AcDbXData
{
  public:
    // A new chain (the caller releases it with acutRelRb): every group when `appName` is null, else
    // that application's group, each starting with its 1001 item. Null when there is nothing.
    resbuf* chain(const wchar_t* appName) const;

    // Reads a chain into groups, checking it whole: it starts with 1001, every 1001 names an
    // application, every other code is an extended-data code, strings are present, control strings
    // are "{" or "}" and balanced within their group. eInvalidInput or eInvalidDxfCode otherwise.
    static Acad::ErrorStatus parse(const resbuf* chain, std::vector<AcDbXDataGroup>& groups);
    // Replaces the named applications' groups with the given ones (a group without items removes
    // that application's data); the others stay as they are and where they are.
    void replace(std::vector<AcDbXDataGroup> groups);

    const std::vector<AcDbXDataGroup>& groups() const { return m_groups; }
    bool empty() const { return m_groups.empty(); }

  private:
    std::vector<AcDbXDataGroup> m_groups;
};
