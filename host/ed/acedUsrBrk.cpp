#include "host/ed/acedUsrBrk.h"

#include <csignal>

namespace
{
// Written by the interrupt handler, read by the command: plain flags a signal may set.
volatile std::sig_atomic_t g_pending = 0;
volatile std::sig_atomic_t g_requests = 0;
} // namespace

int acedUsrBrk()
{
    if (g_pending == 0)
        return 0;
    g_pending = 0;
    return 1;
}

int AcEdUserBreak::request() noexcept
{
    g_pending = 1;
    g_requests = g_requests + 1;
    return g_requests;
}

void AcEdUserBreak::clear() noexcept
{
    g_pending = 0;
    g_requests = 0;
}
