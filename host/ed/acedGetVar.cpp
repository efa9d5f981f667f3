/*
 * Reads and writes system variables through the entries that AcEdSystemVariable::find gives by
 * name. A read turns the variable's value into a result buffer, and a write turns the buffer back
 * into a value before the variable's own write function judges it. Type mismatches are caught
 * here, while range rules belong to that function.
 */
#include "host/ed/acedGetVar.h"

#include <climits>

#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"
#include "host/ed/AcEdSystemVariable.h"

int acedGetVar(const wchar_t* name, resbuf* result)
{
    if (name == nullptr || result == nullptr)
        return RTERROR;
    const AcEdSystemVariable* variable = AcEdSystemVariable::find(name);
    if (variable == nullptr)
        return RTERROR;
    const std::optional<AcEdSystemValue> value = variable->read();
    if (!value)
        return RTERROR;
    if (const auto* text = std::get_if<std::wstring>(&*value))
    {
        wchar_t* copy = nullptr;
        // The copy is made before the result is touched, so a failed allocation leaves the
        // caller's buffer as it was.
        if (acutNewString(text->c_str(), copy) != Acad::eOk)
            return RTERROR;
        result->restype = RTSTR;
        result->resval.rstring = copy;
        return RTNORM;
    }
    result->restype = RTSHORT;
    result->resval.rint = std::get<short>(*value);
    return RTNORM;
}

namespace
{
// The value a buffer carries for a variable of the given kind; nothing for a mismatch.
std::optional<AcEdSystemValue> valueOf(const resbuf& value, bool isText)
{
    if (isText)
    {
        if (value.restype != RTSTR || value.resval.rstring == nullptr)
            return std::nullopt;
        return AcEdSystemValue(std::wstring(value.resval.rstring));
    }
    if (value.restype == RTSHORT)
        return AcEdSystemValue(value.resval.rint);
    // The range is checked before narrowing: 40000 is refused here, where a bare cast to short
    // would turn it into -25536.
    if (value.restype == RTLONG && value.resval.rlong >= SHRT_MIN && value.resval.rlong <= SHRT_MAX)
        return AcEdSystemValue(static_cast<short>(value.resval.rlong));
    return std::nullopt;
}
} // namespace

int acedSetVar(const wchar_t* name, const resbuf* value)
{
    if (name == nullptr || value == nullptr)
        return RTERROR;
    const AcEdSystemVariable* variable = AcEdSystemVariable::find(name);
    // A variable without a write function is read-only.
    if (variable == nullptr || variable->write == nullptr)
        return RTERROR;
    const std::optional<AcEdSystemValue> accepted = valueOf(*value, variable->isText);
    if (!accepted || !variable->write(*accepted))
        return RTERROR;
    return RTNORM;
}
