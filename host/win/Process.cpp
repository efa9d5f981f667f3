/*
 * Answers questions about the calling process and thread through POSIX calls, keeping the stack
 * bounds in a thread-local object.
 */
#include "host/win/Process.h"

#include <pthread.h>
#include <unistd.h>

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

void GetCurrentThreadStackLimits(ULONG_PTR* low, ULONG_PTR* high)
{
    // Asked once per thread: the bounds of a thread's stack do not change while it runs.
    struct Limits
    {
        ULONG_PTR low = 0;
        ULONG_PTR high = 0;
        Limits()
        {
            // Destroyed only after pthread_getattr_np has filled it, hence the early return on
            // failure.
            pthread_attr_t attributes;
            if (pthread_getattr_np(pthread_self(), &attributes) != 0)
                return;
            void* base = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attributes, &base, &size) == 0)
            {
                low = reinterpret_cast<ULONG_PTR>(base);
                // The base is the lowest address, so this is one past the stack's last byte.
                high = low + size;
            }
            pthread_attr_destroy(&attributes);
        }
    };
    thread_local const Limits limits;
    if (low != nullptr)
        *low = limits.low;
    if (high != nullptr)
        *high = limits.high;
}
