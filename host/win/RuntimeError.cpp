#include "host/win/RuntimeError.h"

#include <cerrno>

#include "host/win/SystemError.h"

namespace
{
thread_local unsigned long t_setValue = 0;
} // namespace

int _get_doserrno(unsigned long* value)
{
    if (value == nullptr)
        return EINVAL;
    // The run-time of this platform records only errno; a failure since the last
    // _set_doserrno shows as an errno that is no longer 0.
    *value = errno != 0 ? systemErrorFromErrno(errno, {}, true) : t_setValue;
    return 0;
}

int _set_doserrno(unsigned long value)
{
    errno = 0;
    t_setValue = value;
    return 0;
}
