// The memory a load may take: half of the physical memory, unless an address-space limit
// leaves the program less. Each limit is tried in a child process of its own, so that this
// one keeps the address space it has.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "base/SystemMemory.h"

namespace {

// The address space in use now, in bytes.
std::uint64_t AddressSpaceUsed() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(SystemMemory, WithoutLimitsALoadMayTakeHalfOfTheMemory) {
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY || CgroupMemoryLeft() != 0)
        GTEST_SKIP() << "this process runs under a memory limit";
    const MemoryLimit memory = MemoryLimitForTables();
    EXPECT_EQ(memory.bytes, PhysicalMemoryBytes() / 2);
    EXPECT_STREQ(memory.source, "half of its memory");
}

// Under ulimit -v the limit is what the address space leaves, less the stacks of the pool's
// threads: a load that counted on half of the physical memory would end the program.
TEST(SystemMemory, AnAddressSpaceLimitLowersTheLimitToWhatItLeaves) {
    for (const std::uint64_t spare : {std::uint64_t{400} << 20, std::uint64_t{2} << 30}) {
        SCOPED_TRACE(spare);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const struct rlimit limit {AddressSpaceUsed() + spare, RLIM_INFINITY};
            const MemoryLimit memory = ::setrlimit(RLIMIT_AS, &limit) == 0 ? MemoryLimitForTables()
                                                                            : MemoryLimit{};
            const std::string answer = std::to_string(memory.bytes) + " " + memory.source;
            (void)!::write(pipeFds[1], answer.data(), answer.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        char answer[256] = {};
        const ssize_t got = ::read(pipeFds[0], answer, sizeof answer - 1);
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_GT(got, 0);
        const std::uint64_t bytes = std::stoull(answer);
        EXPECT_GT(bytes, 0u);
        EXPECT_LT(bytes, spare) << answer;
        EXPECT_NE(std::strstr(answer, "what the address-space limit leaves the program"), nullptr)
            << answer;
    }
}

}  // namespace
