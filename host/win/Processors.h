#pragma once

// The number of processors this process may run on (its affinity, as `taskset` or a container
// sets it), at least 1: how many threads keep the machine busy without crowding one another.
unsigned processorsForThisProcess();
