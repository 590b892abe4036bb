/*
 * Works out how many bytes one table may take by asking the kernel's several sources and keeping
 * the smallest answer. MemoryLimitForTables joins them: half of the physical memory, the rest
 * under RLIMIT_AS and the rest under the control group's limit. The sources share one convention:
 * 0 means "no limit or not known", so a limit that is already used up is given as 1 byte instead.
 * The figures are read afresh at each call and hold for that moment, as the use they subtract goes
 * on changing.
 */
#include "base/SystemMemory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ParallelFor.h"

namespace {

// A number in a small file of /proc or /sys; false when it is not there or reads "max".
bool ReadNumber(const std::string& path, std::uint64_t& value) {
    // On false, `value` keeps what it held, so callers set it beforehand.
    std::ifstream file(path);
    std::string text;
    if (!(file >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

// "0::/user.slice/..." (version 2) or "N:memory:/..." (version 1's memory controller).
std::string CgroupPath(bool& version2) {
    std::ifstream file("/proc/self/cgroup");
    std::string line, unified;
    while (std::getline(file, line)) {
        // The "0::" path is only noted here: on a system that mounts both versions, a line naming
        // the memory controller decides, wherever it stands in the file.
        if (line.rfind("0::", 0) == 0) unified = line.substr(3);
        const std::size_t colon = line.find(':');
        const std::size_t second = line.find(':', colon + 1);
        if (colon != std::string::npos && second != std::string::npos) {
            const std::string controllers = line.substr(colon + 1, second - colon - 1);
            if (controllers == "memory" || controllers.find("memory,") == 0 ||
                controllers.find(",memory") != std::string::npos) {
                version2 = false;
                return line.substr(second + 1);
            }
        }
    }
    version2 = true;
    return unified;
}

}  // namespace

std::uint64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string MemoryText(std::uint64_t bytes) {
    static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // The loop stops at EB, the last unit. For 1638400 bytes it divides twice, to 1.5625, and the
    // text is "1.6 MB"; from 10 upwards the decimal is dropped.
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else
        std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
    return text;
}

std::uint64_t CgroupMemoryLeft() {
    bool version2 = true;
    const std::string path = CgroupPath(version2);
    std::uint64_t limit = 0, used = 0;
    if (version2) {
        // A group's limit holds for those below it too: the smallest one left counts.
        std::uint64_t least = 0;
        // Climbs from the process's own group to the root: "/a/b", then "/a", then the empty text,
        // which stands for the mount folder itself and ends the loop. A folder without a numeric
        // memory.max sets no limit and is passed over.
        for (std::string group = path;; group = group.substr(0, group.rfind('/'))) {
            const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
            if (ReadNumber(folder + "/memory.max", limit)) {
                ReadNumber(folder + "/memory.current", used);
                // A group at or above its limit gives 1, since 0 would read as "no limit" both in
                // `least` and in the caller.
                const std::uint64_t left = limit > used ? limit - used : 1;
                if (least == 0 || left < least) least = left;
            }
            if (group.empty() || group == "/") break;
        }
        return least;
    }
    // Inside a container the group is often mounted as the root of the controller.
    std::string folder = "/sys/fs/cgroup/memory" + path;
    // When the group's own folder cannot be read, the controller's root is tried; the second read
    // below then reports whether either exists.
    if (!ReadNumber(folder + "/memory.limit_in_bytes", limit)) folder = "/sys/fs/cgroup/memory";
    if (!ReadNumber(folder + "/memory.limit_in_bytes", limit) || limit >= (std::uint64_t{1} << 62))
        return 0;  // version 1 tells "no limit" by a number near 2^63
    ReadNumber(folder + "/memory.usage_in_bytes", used);
    return limit > used ? limit - used : 1;
}

std::uint64_t AddressSpaceLeft() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    struct rlimit stack {};
    // Without a finite stack limit, 8 MB per thread is assumed.
    const std::uint64_t stackBytes =
        ::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY ? stack.rlim_cur : 8u << 20;
    // The first number of statm is the address space in use, in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Stacks are counted for the full thread limit, whether or not the threads run yet: with 8
    // threads and stacks of 8 MB, 64 MB are set aside on top of the pages in use.
    const std::uint64_t used = pages * static_cast<std::uint64_t>(pageSize > 0 ? pageSize : 4096) +
                               ParallelThreadLimit() * stackBytes;
    const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
    return cap > used ? cap - used : 1;
}

void FitMallocToAddressSpaceLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) ::mallopt(M_ARENA_MAX, 1);
}

MemoryLimit MemoryLimitForTables() {
    // `bytes` may start as 0 when the physical memory is unknown; the first source that has a
    // limit then replaces it. If none has, the result keeps 0 bytes beside this text, so look at
    // `bytes` before showing `source`.
    MemoryLimit least{PhysicalMemoryBytes() / 2, "half of its memory"};
    const auto consider = [&least](std::uint64_t bytes, const char* source) {
        // With 16 GB of memory the start is 8 GB; 3 GB of address space left replaces it, and 5 GB
        // left in the control group then changes nothing. On a tie the earlier source stays named.
        if (bytes > 0 && (least.bytes == 0 || bytes < least.bytes)) least = {bytes, source};
    };
    consider(AddressSpaceLeft(), "what the address-space limit leaves the program");
    consider(CgroupMemoryLeft(), "what the memory limit of its control group leaves the program");
    return least;
}
