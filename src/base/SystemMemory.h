// How much memory this computer has, and how much a load may take of it.
#pragma once

#include <cstdint>
#include <string>

// The physical memory, in bytes; 0 when the system does not tell.
std::uint64_t PhysicalMemoryBytes();

// The memory one table of a log may take, and what sets it: the least of half of the
// physical memory, what the address-space limit (ulimit -v) leaves this process, and what
// the memory limit of its control group (a container, a systemd unit) leaves it.
struct MemoryLimit {
    std::uint64_t bytes = 0;  // 0: the system tells nothing
    const char* source = "";  // "half of its memory", ... for a person
};
MemoryLimit MemoryLimitForTables();

// The memory limit of this process's control group less what the group uses, from
// /sys/fs/cgroup (version 2, or version 1's memory controller); 0 when there is no limit.
std::uint64_t CgroupMemoryLeft();
// RLIMIT_AS less the address space in use now and the stacks of the pool threads still to
// come (ParallelFor); 0 when there is no such limit.
std::uint64_t AddressSpaceLeft();

// Under an address-space limit (ulimit -v) every thread that allocates would reserve a malloc
// arena of 64 MB of it: the program then keeps to one. Called first in main(), before any
// thread starts.
void FitMallocToAddressSpaceLimit();

// A number of bytes for a person: "800 KB", "1.6 GB" (units of 1024).
std::string MemoryText(std::uint64_t bytes);
