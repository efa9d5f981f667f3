#pragma once

// The user's request to break off the running command (Ctrl-C while no prompt waits for an
// answer). A command doing long work asks now and then and stops when the answer is 1.
//
//     for (const Item& item : items)
//     {
//         if (acedUsrBrk())
//             return RTCAN;
//         work(item);
//     }

// 1 when a break was requested since the last call or prompt (the request is then used up),
// else 0.
int acedUsrBrk();

// Host-internal: the program's interrupt handling. Safe to call from a signal handler.
namespace AcEdUserBreak
{
// Records a break request; returns how many requests the running command has had, this one
// included (1 for the first).
int request() noexcept;
// Forgets requests: a prompt was reached or a command ended.
void clear() noexcept;
} // namespace AcEdUserBreak
