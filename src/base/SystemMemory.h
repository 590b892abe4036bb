// How much memory this computer has.
#pragma once

#include <cstdint>
#include <string>

// The physical memory, in bytes; 0 when the system does not tell.
std::uint64_t PhysicalMemoryBytes();

// A number of bytes for a person: "800 KB", "1.6 GB" (units of 1024).
std::string MemoryText(std::uint64_t bytes);
