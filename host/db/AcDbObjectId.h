#pragma once
#include <compare>
#include <cstddef>
#include <functional>

#include "host/db/AcDbHandle.h"

class AcDbDatabase;
struct AcDbStub;

// Names one object of one database for as long as that database exists. The null id names nothing.
// Ids are cheap to copy and compare; two ids are equal exactly when they name the same object.
class AcDbObjectId
{
  public:
    constexpr AcDbObjectId() = default;
    // Host-internal: the id of a database's entry for one handle.
    explicit constexpr AcDbObjectId(AcDbStub* stub) : m_stub(stub) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    // Not null, and the database holds an object under it (erased or not).
    bool isValid() const;
    // The object exists and is erased.
    bool isErased() const;
    // The object's handle; the null handle for the null id.
    AcDbHandle handle() const;
    // The database the id belongs to; null for the null id.
    AcDbDatabase* database() const;

    AcDbStub* stub() const { return m_stub; }

    bool operator==(const AcDbObjectId& other) const { return m_stub == other.m_stub; }
    std::strong_ordering operator<=>(const AcDbObjectId& other) const
    {
        return std::compare_three_way()(m_stub, other.m_stub);
    }

  private:
    AcDbStub* m_stub = nullptr;
};

template <> struct std::hash<AcDbObjectId>
{
    std::size_t operator()(const AcDbObjectId& id) const noexcept
    {
        return std::hash<const void*>()(id.stub());
    }
};
