// Large blocks straight from the system: zero until written, and no memory until then.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/PageMemory.h"

namespace {

// The resident memory of this process, in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * 4096 : -1;
}

}  // namespace

TEST(PageMemory, ABlockReadsAsZeroAndTakesMemoryOnlyWhereWritten) {
    for (const size_t bytes : {size_t(1) << 20, (size_t(3) << 20) + 5, size_t(256) << 20}) {
        const long before = ResidentBytes();
        auto* block = static_cast<uint8_t*>(platform::MapMemory(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_LT(ResidentBytes() - before, 4L << 20) << bytes;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[bytes / 2], 0);
        EXPECT_EQ(block[bytes - 1], 0);
        std::memset(block + bytes - 4096, 0xAB, 4096);  // its last bytes are its own
        EXPECT_EQ(block[bytes - 1], 0xAB);
        platform::UnmapMemory(block, bytes);
    }
}

TEST(PageMemory, NothingOrMoreThanCanBeAddressedGivesNull) {
    EXPECT_EQ(platform::MapMemory(0), nullptr);
    EXPECT_EQ(platform::MapMemory(std::numeric_limits<size_t>::max()), nullptr);
    platform::UnmapMemory(nullptr, 100);
}
